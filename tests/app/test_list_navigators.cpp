// The navigators of the list windows: each window that draws one shows it
// with exactly its own buttons and their hints; the buttons move the grid's
// current row and are enabled as that row allows. The windows without one
// show none. The earlier memberships delete through theirs, with the
// window's own question.
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <memory>

#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_prehliadky.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "aircraft/widgets/z_sprava.h"
#include "core/settings/settings.h"
#include "flights/widgets/z_let.h"
#include "flights/widgets/z_platby.h"
#include "flights/widgets/z_zapisnik.h"
#include "members/widgets/d_historia_konta.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_clenstvo.h"
#include "members/widgets/z_kvalifikacia.h"
#include "members/widgets/z_pokladna.h"
#include "members/widgets/z_predosle_clenstva.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Three rows for every list: members 1 to 3, aircraft 10 to 30 with prices,
// technical records and inspections of aircraft 10, and member 1's earlier
// memberships, tracked data, balance history, drawings and payments.
void seed_three_of_each(const Db &db)
{
    const QDate day(2026, 5, 1);
    for (int i = 1; i <= 3; ++i) {
        test::add_member(db, i, QStringLiteral("Člen%1").arg(i));
        test::add_aircraft(db, 10 * i, QStringLiteral("OM-%1").arg(i), false, false);
        db.insert(QStringLiteral("cena"), {{QStringLiteral("id_lietadlo"), 10},
                                           {QStringLiteral("ID"), i},
                                           {QStringLiteral("typ_ceny"), QStringLiteral("typ %1").arg(i)},
                                           {QStringLiteral("cena_"), QStringLiteral("10.00")}});
        db.insert(QStringLiteral("sposobilost"), {{QStringLiteral("id_lietadlo"), 10},
                                                  {QStringLiteral("id_typ_cisla"), 1},
                                                  {QStringLiteral("text_"), QStringLiteral("A-%1").arg(i)}});
        db.insert(QStringLiteral("prehliadky"),
                  {{QStringLiteral("id_lietadlo"), 10}, {QStringLiteral("id_typ_prehliadky"), 1}, {QStringLiteral("hodin"), 50 * i}});
        db.insert(QStringLiteral("terminy"),
                  {{QStringLiteral("datum"), date_value(day.addDays(i))}, {QStringLiteral("text_"), QString::number(i)}});
        db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("za_rok"), 2020 + i}});
        db.insert(
            QStringLiteral("kvalifikacie"),
            {{QStringLiteral("ID"), 1}, {QStringLiteral("id_typ_kvalifikacie"), 1}, {QStringLiteral("datum"), date_value(day.addDays(i))}});
        db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 1},
                                             {QStringLiteral("datum"), date_value(day.addDays(i))},
                                             {QStringLiteral("suma"), QStringLiteral("1.000")}});
        db.insert(QStringLiteral("PHM"), {{QStringLiteral("datum"), date_value(day.addDays(i))},
                                          {QStringLiteral("ID"), 1},
                                          {QStringLiteral("id_lietadlo"), 10},
                                          {QStringLiteral("id_typ_PHM"), 1},
                                          {QStringLiteral("litrov"), 10 * i},
                                          {QStringLiteral("suma"), QStringLiteral("1.000")}});
        test::add_payment(db, 5, 1, QStringLiteral("10.00"), false);
    }
}

// A window opened as its opener opens it: its grid and its navigator.
struct Opened {
    std::unique_ptr<QWidget> window;
    QTableView *grid = nullptr;
};

Opened open_window(const QString &name, const Db &db)
{
    const auto list = [](std::unique_ptr<ListWindow> w) {
        w->reopen();
        QTableView *grid = w->grid();
        return Opened{std::move(w), grid};
    };
    const QHash<QString, std::function<Opened()>> open{
        {QStringLiteral("z_predosle_clenstva"), [&] { return list(std::make_unique<Tz_predosle_clenstva>(db, 1)); }},
        {QStringLiteral("z_clen"), [&] { return list(std::make_unique<Tz_clen>(db)); }},
        {QStringLiteral("d_historia_konta"),
         [&] {
             auto w = std::make_unique<Td_historia_konta>(db, 1);
             w->reopen();
             QTableView *grid = w->grid();
             return Opened{std::move(w), grid};
         }},
        {QStringLiteral("z_kvalifikacia"), [&] { return list(std::make_unique<Tz_kvalifikacia>(db, 1)); }},
        {QStringLiteral("z_cena"),
         [&] {
             auto w = std::make_unique<Tz_cena>(db);
             w->showAircraft(10);
             return list(std::move(w));
         }},
        {QStringLiteral("z_lietadlo"), [&] { return list(std::make_unique<Tz_lietadlo>(db)); }},
        {QStringLiteral("z_Sposobilost"), [&] { return list(std::make_unique<Tz_Sposobilost>(db, 10)); }},
        {QStringLiteral("z_prehliadky"), [&] { return list(std::make_unique<Tz_prehliadky>(db, 10)); }},
        {QStringLiteral("z_sprava"),
         [&] {
             const DeadlineInterval interval{QDateTime(QDate(2026, 5, 1), QTime()), QDateTime(QDate(2026, 6, 1), QTime())};
             return list(std::make_unique<Tz_sprava>(db, interval, 30));
         }},
        {QStringLiteral("z_PHM"), [&] { return list(std::make_unique<Tz_PHM>(db)); }},
        {QStringLiteral("z_platby"), [&] { return list(std::make_unique<Tz_platby>(db, 5)); }},
        // Lists that draw no navigator.
        {QStringLiteral("z_pokladna"), [&] { return list(std::make_unique<Tz_pokladna>(db, 0)); }},
        {QStringLiteral("z_clenstvo"), [&] { return list(std::make_unique<Tz_clenstvo>(db, 0)); }},
        {QStringLiteral("z_LET"), [&] { return list(std::make_unique<Tz_LET>(db)); }},
        {QStringLiteral("z_tankovania"), [&] { return list(std::make_unique<Tz_tankovania>(db)); }},
        {QStringLiteral("z_cena_PHM"), [&] { return list(std::make_unique<Tz_cena_PHM>(db, 1)); }},
        {QStringLiteral("z_zapisnik"), [&] { return list(std::make_unique<Tz_zapisnik>(db, 1, 2)); }},
    };
    return open.value(name)();
}

QToolButton *button(Navigator *nav, const QString &hint) { return nav->button(hint); }

// The hints of the buttons shown, left to right, as the user reads them.
QStringList shown_hints(Navigator *nav)
{
    QStringList out;
    for (QToolButton *b : nav->findChildren<QToolButton *>())
        if (b->isVisibleTo(nav) && b->x() + b->width() <= nav->width()) out << b->toolTip();
    return out;
}

// Which of first, prior, next and last can be clicked.
QString enabled_moves(Navigator *nav)
{
    QString out;
    for (const char *hint : {"Prvý záznam", "Predošlý záznam", "Nasledujúci záznam", "Posledný záznam"})
        out += button(nav, QString::fromUtf8(hint))->isEnabled() ? u'1' : u'0';
    return out;
}

const QStringList kMoves{QStringLiteral("Prvý záznam"), QStringLiteral("Predošlý záznam"), QStringLiteral("Nasledujúci záznam"),
                         QStringLiteral("Posledný záznam")};

}  // namespace

class TestListNavigators : public QObject {
    Q_OBJECT
private slots:
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void eachListShowsItsNavigator_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("hints");  // none: the window draws no navigator
        QTest::newRow("z_predosle_clenstva") << "z_predosle_clenstva" << kMoves + QStringList{QStringLiteral("Zmazať záznam")};
        for (const char *w : {"z_clen", "d_historia_konta", "z_kvalifikacia", "z_cena", "z_lietadlo", "z_Sposobilost", "z_prehliadky",
                              "z_sprava", "z_PHM", "z_platby"})
            QTest::newRow(w) << QString::fromLatin1(w) << kMoves;
        for (const char *w : {"z_pokladna", "z_clenstvo", "z_LET", "z_tankovania", "z_cena_PHM", "z_zapisnik"})
            QTest::newRow(w) << QString::fromLatin1(w) << QStringList();
    }
    void eachListShowsItsNavigator()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, hints);
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        script.setNow(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
        seed_three_of_each(club.db());
        Opened o = open_window(window, club.db());
        QCOMPARE(o.window->objectName(), window);
        o.window->show();
        auto *nav = o.window->findChild<Navigator *>();
        if (hints.isEmpty()) {
            QVERIFY(!nav);
            return;
        }
        QVERIFY(nav && nav->isVisible());
        QCOMPARE(shown_hints(nav), hints);
        QTableView *grid = o.grid;
        QCOMPARE(grid->model()->rowCount(), 3);
        // The list opens on its first row: only forward.
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(enabled_moves(nav), QStringLiteral("0011"));
        button(nav, QStringLiteral("Nasledujúci záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(enabled_moves(nav), QStringLiteral("1111"));
        button(nav, QStringLiteral("Posledný záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(enabled_moves(nav), QStringLiteral("1100"));
        button(nav, QStringLiteral("Predošlý záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 1);
        button(nav, QStringLiteral("Prvý záznam"))->click();
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(enabled_moves(nav), QStringLiteral("0011"));
        // The whole row follows, as a click in the grid selects it.
        QVERIFY(grid->currentIndex().isValid() && !grid->isColumnHidden(grid->currentIndex().column()));
        QVERIFY(script.errors.isEmpty());
    }

    // The earlier memberships delete the selected row through the navigator,
    // after the window's own question; the cash book and the account stay.
    void pastMembershipDeletesThroughItsNavigator()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        seed_three_of_each(db);
        const QString balance = test::balance_of(db, 1);
        const qint64 cashRows = test::count_rows(db, QStringLiteral("pokladna"));
        Tz_predosle_clenstva w(db, 1);
        QVERIFY(w.reopen());
        w.show();
        // Only the navigator deletes: the window has no "Zmazať" button.
        QVERIFY(!w.deleteButton()->isVisible());
        QToolButton *remove = w.navigator()->button(QStringLiteral("Zmazať záznam"));
        QVERIFY(remove && remove->isEnabled());
        w.navigator()->button(QStringLiteral("Nasledujúci záznam"))->click();
        QCOMPARE(int_of(w.currentValue(QStringLiteral("za_rok"))), 2022);  // newest first

        remove->click();  // "Nie"
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Vymazať záznam?")});
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo")), 3);
        QCOMPARE(w.recordCount(), 3);
        QCOMPARE(int_of(w.currentValue(QStringLiteral("za_rok"))), 2022);

        script.answer(kOk);  // "Áno"
        remove->click();
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo")), 2);
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo"), QStringLiteral("za_rok = 2022")), 0);
        QCOMPARE(w.recordCount(), 2);
        QCOMPARE(w.model()->rowCount(), 2);
        QCOMPARE(test::balance_of(db, 1), balance);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), cashRows);
        QVERIFY(script.errors.isEmpty());

        // With no row left there is nothing to delete or move to.
        for (int i = 0; i < 2; ++i) {
            script.answer(kOk);
            remove->click();
        }
        QCOMPARE(w.recordCount(), 0);
        QVERIFY(!remove->isEnabled());
        QCOMPARE(enabled_moves(w.navigator()), QStringLiteral("0000"));
    }
};

VELMORA_TEST_MAIN(TestListNavigators)
#include "test_list_navigators.moc"
