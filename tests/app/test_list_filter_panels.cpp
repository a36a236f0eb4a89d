// The filter panels of the list windows of every module read as each
// window's own panel: the captions over the value box and the dates, and the
// column's title only once a title was clicked.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "flights/widgets/z_let.h"
#include "flights/widgets/z_zapisnik.h"
#include "members/widgets/z_clenstvo.h"
#include "members/widgets/z_pokladna.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The texts of the panel's labels a user sees, sorted.
QStringList shown_captions(const ColumnFilterPanel *panel)
{
    QStringList out;
    for (const QLabel *l : panel->findChildren<QLabel *>())
        if (l->isVisibleTo(panel) && !l->text().isEmpty()) out << l->text();
    out.sort();
    return out;
}

// The list window of that name, on the club's database.
std::unique_ptr<ListWindow> open_list(const QString &window, const Db &db)
{
    const QHash<QString, std::function<std::unique_ptr<ListWindow>()>> open{
        {QStringLiteral("z_pokladna"), [&] { return std::make_unique<Tz_pokladna>(db, 0); }},
        {QStringLiteral("z_clenstvo"), [&] { return std::make_unique<Tz_clenstvo>(db, 0); }},
        {QStringLiteral("z_lietadlo"), [&] { return std::make_unique<Tz_lietadlo>(db); }},
        {QStringLiteral("z_PHM"), [&] { return std::make_unique<Tz_PHM>(db); }},
        {QStringLiteral("z_tankovania"), [&] { return std::make_unique<Tz_tankovania>(db); }},
        {QStringLiteral("z_zapisnik"), [&] { return std::make_unique<Tz_zapisnik>(db, 0, 2); }},
        {QStringLiteral("z_LET"), [&] { return std::make_unique<Tz_LET>(db); }},
    };
    return open.value(window)();
}

// The list window of that name opened and shown with its filter panel; null
// when its list does not open.
std::unique_ptr<ListWindow> shown_with_panel(const QString &window, const Db &db)
{
    std::unique_ptr<ListWindow> w = open_list(window, db);
    if (!w->reopen()) return nullptr;
    w->show();
    w->Filter();
    return w;
}

}  // namespace

class TestListFilterPanels : public QObject {
    Q_OBJECT
private slots:
    void eachListShowsItsOwnCaptions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("columnFilter");
        QTest::newRow("z_pokladna") << "z_pokladna" << QStringList{"do", "filtrované pole", "od"} << true;
        QTest::newRow("z_clenstvo") << "z_clenstvo" << QStringList{"Vybrať podľa dátumu", "do", "filtrované pole", "od"} << true;
        QTest::newRow("z_lietadlo") << "z_lietadlo" << QStringList{"filtrované pole"} << true;
        QTest::newRow("z_PHM") << "z_PHM" << QStringList{"Vybrať podľa dátumu od", "do", "výberové pole"} << true;
        QTest::newRow("z_tankovania") << "z_tankovania" << QStringList{"Vybrať podľa dátumu od", "do"} << false;
        QTest::newRow("z_zapisnik") << "z_zapisnik" << QStringList{"do", "od"} << true;
        QTest::newRow("z_LET") << "z_LET" << QStringList{"do", "od"} << true;
    }
    void eachListShowsItsOwnCaptions()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, captions);
        QFETCH(bool, columnFilter);
        test::TempClubDb club;
        test::Script script;
        const std::unique_ptr<ListWindow> w = open_list(window, club.db());
        QCOMPARE(w->objectName(), window);
        ColumnFilterPanel *panel = w->filterPanel();
        QVERIFY(panel);
        QCOMPARE(shown_captions(panel), captions);
        // The column's title shows only once a title is clicked.
        QCOMPARE(panel->captionLabel()->text(), QString());
        QCOMPARE(panel->valueBox()->isVisibleTo(panel), columnFilter);
        QCOMPARE(panel->criteriaList()->isVisibleTo(panel), columnFilter);
    }

    // "Aktivovať" and "Deaktivovať" of every list's panel hand the focus to
    // the grid, whether anything was chosen or not.
    void panelButtonsHandTheFocusToTheGrid_data() { eachListShowsItsOwnCaptions_data(); }
    void panelButtonsHandTheFocusToTheGrid()
    {
        QFETCH(QString, window);
        test::TempClubDb club;
        test::Script script;
        const std::unique_ptr<ListWindow> w = shown_with_panel(window, club.db());
        QVERIFY(w);
        ColumnFilterPanel *panel = w->filterPanel();
        for (QPushButton *button : {panel->activateButton(), panel->deactivateButton()}) {
            button->setFocus();
            QCOMPARE(w->focusWidget(), button);
            button->click();
            QCOMPARE(w->focusWidget(), w->grid());
        }
        QVERIFY(script.errors.isEmpty() && script.messages.isEmpty());
    }

    // The criteria's "Zmazať" follows each window's own rule: while a
    // criterion is selected, or while the list holds one. A criterion just
    // added is the selected one, so the button takes it back; after a
    // removal its neighbour is selected and goes next. A Ctrl+click that
    // deselects the criterion disables the button where it needs a
    // selection; where it does not, the button stays and removes nothing.
    void criteriaZmazatFollowsTheWindowsRule_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("needsSelection");
        for (const char *w : {"z_pokladna", "z_PHM", "z_LET"}) QTest::newRow(w) << w << true;
        for (const char *w : {"z_clenstvo", "z_lietadlo", "z_zapisnik"}) QTest::newRow(w) << w << false;
    }
    void criteriaZmazatFollowsTheWindowsRule()
    {
        QFETCH(QString, window);
        QFETCH(bool, needsSelection);
        test::TempClubDb club;
        test::Script script;
        const std::unique_ptr<ListWindow> w = shown_with_panel(window, club.db());
        QVERIFY(w);
        ColumnFilterPanel *panel = w->filterPanel();
        QPushButton *zmazat = panel->removeCriterionButton();
        QListWidget *criteria = panel->criteriaList();
        // The window's timer keeps the buttons.
        const auto tick = [&] {
            QTimerEvent event(w->timer()->timerId());
            QCoreApplication::sendEvent(w->timer(), &event);
        };
        const auto add = [&](const QString &value) {
            panel->valueBox()->setCurrentIndex(panel->valueBox()->findText(value));
            tick();
            panel->addCriterionButton()->click();
            tick();
        };
        const auto ctrlClick = [&](int row) {
            const QRect place = criteria->visualItemRect(criteria->item(row));
            QTest::mouseClick(criteria->viewport(), Qt::LeftButton, Qt::ControlModifier, place.center());
            tick();
        };
        QVERIFY(w->timer()->isActive());
        panel->setColumn(QStringLiteral("pole"), QStringLiteral("Pole"), ColumnKind::Text,
                         {{QStringLiteral("A"), QStringLiteral("A")}, {QStringLiteral("B"), QStringLiteral("B")}});
        tick();
        QVERIFY(!zmazat->isEnabled());
        add(QStringLiteral("A"));
        QVERIFY(zmazat->isEnabled());
        zmazat->click();
        QCOMPARE(criteria->count(), 0);
        tick();
        QVERIFY(!zmazat->isEnabled());

        add(QStringLiteral("A"));
        add(QStringLiteral("B"));
        QVERIFY(zmazat->isEnabled());
        zmazat->click();
        QCOMPARE(criteria->count(), 1);
        QCOMPARE(criteria->item(0)->text(), QStringLiteral("pole = 'A'"));
        tick();
        QVERIFY(zmazat->isEnabled());

        ctrlClick(0);
        QVERIFY(criteria->selectedItems().isEmpty());
        QCOMPARE(zmazat->isEnabled(), !needsSelection);
        zmazat->click();
        QCOMPARE(criteria->count(), 1);
        ctrlClick(0);
        QVERIFY(zmazat->isEnabled());
        zmazat->click();
        QCOMPARE(criteria->count(), 0);
        tick();
        QVERIFY(!zmazat->isEnabled());
        QVERIFY(script.errors.isEmpty() && script.messages.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestListFilterPanels)
#include "test_list_filter_panels.moc"
