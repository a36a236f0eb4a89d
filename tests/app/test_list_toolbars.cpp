// The grid toolbar of every list window shows its four buttons, the exports
// enabled with rows. A list without a CSV file keeps its CSV button as the
// others draw it, without an action: a click writes nothing and leaves the
// focus where it was.
#include <QDir>
#include <QToolButton>

#include "core/settings/settings.h"
#include "support/list_windows.h"
#include "support/test_support.h"

using namespace velmora;

class TestListToolbars : public QObject {
    Q_OBJECT
private slots:
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void eachListShowsTheFourButtons_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("csvFile");
        const QStringList withoutCsv{QStringLiteral("z_predosle_clenstva"), QStringLiteral("z_kvalifikacia"), QStringLiteral("z_cena"),
                                     QStringLiteral("z_Sposobilost"),       QStringLiteral("z_prehliadky"),   QStringLiteral("z_cena_PHM")};
        for (const QString &name : test::list_window_names())
            // The account history has no toolbar.
            if (name != u"d_historia_konta") QTest::newRow(qPrintable(name)) << name << !withoutCsv.contains(name);
    }
    void eachListShowsTheFourButtons()
    {
        QFETCH(QString, window);
        QFETCH(bool, csvFile);
        test::ListClub c;
        test::OpenedList o = test::open_list_window(window, c.db());
        auto *list = qobject_cast<ListWindow *>(o.window.get());
        QVERIFY(list);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QVERIFY(list->recordCount() > 0);
        for (QToolButton *b : {list->xmlButton(), list->csvButton(), list->fontButton(), list->columnsButton()})
            QVERIFY2(b->isVisible(), qPrintable(b->toolTip()));
        QVERIFY(list->xmlButton()->isEnabled() && list->csvButton()->isEnabled());
        if (csvFile) return;
        list->closeButton()->setFocus();
        list->csvButton()->click();
        QCOMPARE(list->focusWidget(), list->closeButton());
        QCOMPARE(QDir(c.dir.file(QStringLiteral("exports/csv"))).entryList(QDir::Files), QStringList());
        QCOMPARE(c.script.texts(), QStringList());
        QVERIFY(c.script.errors.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestListToolbars)
#include "test_list_toolbars.moc"
