// The accounts list and the account history as list queries, the typed
// date bounds, and the "Test" button's rows.
#include <QSqlQuery>

#include "core/settings/date_filter.h"
#include "core/settings/settings.h"
#include "members/account_history.h"
#include "members/cashbook_list.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The values of one column of the list, in the list's order.
QStringList column(const Db &db, ListQuery q, const char *field)
{
    // Attaches the query to the database before running it.
    q.attach(db);
    QStringList out;
    QSqlQuery rows = q.run(db);
    while (rows.next()) out << rows.value(QString::fromLatin1(field)).toString();
    return out;
}

// Writes a cash row straight into the table, with the date parsed from d.m.yyyy text and the
// amount kept as text. z_konta is always true, and the other flags default to false.
void cash(const Db &db, qint64 member, const char *date, const char *suma, bool vydaj, bool clenske = false, bool prevod = false,
          bool zaLet = false)
{
    db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), member},
                                           {QStringLiteral("datum"), date_value(parse_date_text(QString::fromLatin1(date)))},
                                           {QStringLiteral("suma"), QString::fromLatin1(suma)},
                                           {QStringLiteral("vydaj"), vydaj},
                                           {QStringLiteral("z_konta"), true},
                                           {QStringLiteral("je_clenske"), clenske},
                                           {QStringLiteral("je_prevod"), prevod},
                                           {QStringLiteral("za_let"), zaLet}});
}

// Writes a history row directly, without changing any balance.
void history(const Db &db, qint64 member, const char *date, const char *suma)
{
    db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), member},
                                         {QStringLiteral("datum"), date_value(parse_date_text(QString::fromLatin1(date)))},
                                         {QStringLiteral("suma"), QString::fromLatin1(suma)}});
}

// A seeded generator standing in for the program's one; every fifth draw
// is a 0, which must be drawn again where 0 is not allowed.
std::function<int(int)> draws(quint32 seed)
{
    // seed and count are captured by value, so two generators made from the same seed give the
    // same sequence.
    int count = 0;
    return [seed, count](int bound) mutable {
        // One linear congruential step on 32-bit unsigned values, which wrap on overflow.
        seed = seed * 1664525u + 1013904223u;
        // Calls 5, 10, 15 and so on return 0 whatever the bound, even though the state still
        // advances.
        if (++count % 5 == 0) return 0;
        // Drops the low 8 bits and reduces modulo bound, so the result is in 0..bound−1; bound
        // must be positive.
        return int((seed >> 8) % quint32(bound));
    };
}

// An empty year turns the filter off. Any other year becomes both bounds, so only that year is
// listed.
void set_year_filter(const QString &year)
{
    settings().filtrovat_vyber = !year.isEmpty();
    settings().rok_od = settings().rok_do = year;
    // The settings are changed first and the global filter is then rebuilt, so that it picks up
    // the new values.
    rebuild_global_date_filter();
}

}  // namespace

class TestCashbookLists : public QObject {
    Q_OBJECT
private slots:
    // Settings are global and persist between tests, so each test starts with every right,
    // automatic sorting, and no year filter.
    void init()
    {
        for (bool &r : program_state().rights) r = true;
        settings().auto_zoradovanie = true;
        set_year_filter(QString());
    }
    // Clears the year filter so that tests run afterwards do not inherit it.
    void cleanupTestCase() { set_year_filter(QString()); }

    void cashbookListAndItsOrders()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("A"));
        add_member(db, 2, QStringLiteral("B"));
        // In a fresh database the keys are 1 to 4 in insert order: a 2024 receipt, a fee, a
        // transfer and a flight payment.
        cash(db, 2, "1.2.2024", "10.00", false);
        cash(db, 1, "1.3.2025", "9.00", true, true);
        cash(db, 2, "1.1.2025", "100.00", true, false, true);
        cash(db, 1, "2.3.2025", "5.50", true, false, false, true);
        // Opened newest key first; "Zoradiť preddefinovane": member, then date.
        QCOMPARE(column(db, cashbook_list_query(0), "id_pokladna"), (QStringList{"4", "3", "2", "1"}));
        ListQuery q = cashbook_list_query(0);
        q.order = cashbook_predefined_order();
        // Here the result is 3,1,4,2: member 2's rows before member 1's, each member's newest
        // first.
        QCOMPARE(column(db, q, "id_pokladna"), (QStringList{"3", "1", "4", "2"}));
        // Window 2 lists only member 2's rows, newest first.
        QCOMPARE(column(db, cashbook_list_query(2), "id_pokladna"), (QStringList{"3", "1"}));
        settings().auto_zoradovanie = false;
        // With automatic sorting off, the query carries no order at all.
        QVERIFY(cashbook_list_query(0).order.isEmpty());
        // Amounts sort as numbers.
        q.order = {{QStringLiteral("suma"), false}};
        // As text, "10.00" would sort before "5.50"; as numbers, 5.50 < 9.00 < 10.00 < 100.00.
        QCOMPARE(column(db, q, "suma"), (QStringList{"5.50", "9.00", "10.00", "100.00"}));
        settings().auto_zoradovanie = true;
        set_year_filter(QStringLiteral("2025"));
        // The 2025 filter drops key 1, dated 1.2.2024.
        QCOMPARE(column(db, cashbook_list_query(0), "id_pokladna"), (QStringList{"4", "3", "2"}));
    }

    // Each check box adds its condition; "výdaj" and "príjem" together
    // leave nothing.
    void flagConditions_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("keys");
        // -1 ticks no box; 5 ticks both výdaj and príjem, which no row can satisfy at once.
        QTest::newRow("none") << -1 << QStringList{"1", "2", "3", "4"};
        QTest::newRow("členské poplatky") << 0 << QStringList{"2"};
        QTest::newRow("prevody") << 1 << QStringList{"3"};
        QTest::newRow("len platby za lety") << 2 << QStringList{"4"};
        QTest::newRow("výdaj") << 3 << QStringList{"2", "3", "4"};
        QTest::newRow("príjem") << 4 << QStringList{"1"};
        QTest::newRow("výdaj a príjem") << 5 << QStringList{};
    }
    void flagConditions()
    {
        QFETCH(int, box);
        QFETCH(QStringList, keys);
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("A"));
        cash(db, 1, "1.2.2024", "10.00", false);
        cash(db, 1, "1.3.2025", "9.00", true, true);
        cash(db, 1, "1.1.2025", "100.00", true, false, true);
        cash(db, 1, "2.3.2025", "5.50", true, false, false, true);
        CashbookFlagChoices c;
        // The data column's box index picks the flag, in this array's order.
        bool *boxes[] = {&c.clenske, &c.prevody, &c.zaLet, &c.vydaj, &c.prijem};
        if (box == 5)
            c.vydaj = c.prijem = true;
        else if (box >= 0)
            *boxes[box] = true;
        ListQuery q = cashbook_list_query(0);
        // Ordered by key so that the expected keys can be listed ascending.
        q.order = {{QStringLiteral("id_pokladna"), false}};
        q.filter = cashbook_flag_conditions(c);
        QCOMPARE(column(db, q, "id_pokladna"), keys);
    }

    // Typed "od" and "do" are dates, inclusive: rows of both days are in,
    // whichever is given.
    void historyNarrowedByTypedDates_data()
    {
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("doDate");
        QTest::addColumn<QStringList>("sums");
        QTest::newRow("none") << ""
                              << "" << QStringList{"6.000", "-7.500", "3.000", "1.000"};
        QTest::newRow("od alone") << "1.5.2024"
                                  << "" << QStringList{"6.000", "-7.500", "3.000"};
        QTest::newRow("do alone") << ""
                                  << "31.5.2024" << QStringList{"-7.500", "3.000", "1.000"};
        QTest::newRow("both") << "1.5.2024"
                              << "31.5.2024" << QStringList{"-7.500", "3.000"};
        QTest::newRow("typed with single digits") << "01.05.2024"
                                                  << "31.5.2024" << QStringList{"-7.500", "3.000"};
    }
    void historyNarrowedByTypedDates()
    {
        QFETCH(QString, od);
        QFETCH(QString, doDate);
        QFETCH(QStringList, sums);
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("A/B"));
        // Rows on the day before, on both boundary days, and on the day after May 2024.
        history(db, 1, "30.4.2024", "1.000");
        history(db, 1, "1.5.2024", "3.000");
        history(db, 1, "31.5.2024", "-7.500");
        history(db, 1, "1.6.2024", "6.000");
        // Member 2's row falls inside every range and must never appear in member 1's history.
        history(db, 2, "15.5.2024", "99.000");
        ListQuery q = account_history_query(1);
        // Valid or empty bounds return true; the sums are listed newest first.
        QVERIFY(set_typed_date_range(q, QStringLiteral("datum"), od, doDate));
        QCOMPARE(column(db, q, "suma"), sums);
    }

    void historyQueryAndCaption()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("A/B"));
        history(db, 1, "1.5.2024", "1.000");
        history(db, 1, "1.5.2024", "2.000");
        history(db, 1, "1.5.2025", "3.000");
        // The caption adds the member's name to "Stavy konta".
        QCOMPARE(account_history_caption(db, 1), QStringLiteral("Stavy konta - A/B Ján"));
        // Newest first; on one day the later row first.
        QCOMPARE(column(db, account_history_query(1), "suma"), (QStringList{"3.000", "2.000", "1.000"}));
        set_year_filter(QStringLiteral("2024"));
        // Year 2024 drops the 2025 row.
        QCOMPARE(column(db, account_history_query(1), "suma"), (QStringList{"2.000", "1.000"}));
        // A date that is no date leaves the bounds as they were.
        ListQuery q = account_history_query(1);
        QVERIFY(set_typed_date_range(q, QStringLiteral("datum"), QStringLiteral("2.5.2024"), QString()));
        // 32.5.2024 is no date, so false is returned and the earlier lower bound is kept.
        QVERIFY(!set_typed_date_range(q, QStringLiteral("datum"), QString(), QStringLiteral("32.5.2024")));
        QCOMPARE(q.dateFrom, QDate(2024, 5, 2));
        // Both bounds empty clear the date restriction completely.
        QVERIFY(set_typed_date_range(q, QStringLiteral("datum"), QString(), QString()));
        QVERIFY(q.dateField.isEmpty());
    }

    void fileNames()
    {
        // Window 0 gives the bare name; any other window number is appended after an underscore.
        QCOMPARE(cashbook_report_name(0), QStringLiteral("pokladna_export"));
        QCOMPARE(cashbook_report_name(7), QStringLiteral("pokladna_export_7"));
        QCOMPARE(cashbook_export_name(0), QStringLiteral("export_pokladne"));
        QCOMPARE(cashbook_export_name(7), QStringLiteral("export_pokladne_7"));
    }

    // A seeded run: 100 rows through no account, amounts 1 to 49, dates
    // within 1824 days, never a flight fee on a receipt, balances untouched.
    void testRows()
    {
        TempClubDb club;
        const Db &db = club.db();
        // Non-zero balances, one of them negative, so that the snapshot shows generation leaves
        // them alone.
        add_member(db, 1, QStringLiteral("A"), QStringLiteral("10.000"));
        add_member(db, 2, QStringLiteral("B"), QStringLiteral("-5.000"));
        Script script;
        // A fixed now, so the date range ends at 5.3.2026 and starts 1824 days earlier.
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        script.random = draws(7);
        // Answers the question asked before generating.
        script.answer(kYes);
        int progress = 0;
        const QStringList balances = snapshot(db, {QStringLiteral("osoba"), QStringLiteral("obraty")});
        // The callback receives the running count; its last value must be 100.
        QVERIFY(generate_test_cashbook_rows(db, [&](int n) { progress = n; }));
        QCOMPARE(progress, 100);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 100);
        QCOMPARE(snapshot(db, {QStringLiteral("osoba"), QStringLiteral("obraty")}), balances);
        // None of the generated rows is from an account, a transfer or a fee.
        QCOMPARE(count_rows(db, QStringLiteral("pokladna"), QStringLiteral("z_konta = ? OR je_prevod = ? OR je_clenske = ?"),
                            {true, true, true}),
                 0);
        // Every row belongs to one of the two existing members.
        QCOMPARE(count_rows(db, QStringLiteral("pokladna"), QStringLiteral("ID NOT IN (1, 2)")), 0);
        // A flight payment only ever appears on an expense.
        QCOMPARE(count_rows(db, QStringLiteral("pokladna"), QStringLiteral("za_let = ? AND vydaj = ?"), {true, false}), 0);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna"), QStringLiteral("datum < ? OR datum > ?"),
                            {date_value(QDate(2026, 3, 5).addDays(-1824)), date_value(QDate(2026, 3, 5))}),
                 0);
        QSqlQuery q = db.exec(QStringLiteral("SELECT suma FROM pokladna"));
        while (q.next()) {
            const Money m = money_of(q.value(0));
            // Amounts run from 1 to 49 whole units; a row outside that range is named in the
            // failure message.
            QVERIFY2(m >= Money::fromUnits(1) && m <= Money::fromUnits(49), qPrintable(q.value(0).toString()));
        }
        // With seed 7, both expenses and receipts occur.
        QVERIFY(count_rows(db, QStringLiteral("pokladna"), QStringLiteral("vydaj = ?"), {true}) > 0);
        QVERIFY(count_rows(db, QStringLiteral("pokladna"), QStringLiteral("vydaj = ?"), {false}) > 0);
    }

    void testRowsRefusedOrFailed()
    {
        TempClubDb club;
        const Db &db = club.db();
        Script script;
        script.answer(kYes);
        // With no members, generation is refused before any question is asked.
        QVERIFY(!generate_test_cashbook_rows(db));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Nemôžem vykonať, žiadne osoby v databáze.")});
        // The queued answer is still unused, so no question was asked.
        QCOMPARE(script.answers.size(), size_t(1));
        add_member(db, 1, QStringLiteral("A"));
        script.answers.clear();
        script.answer(kNo);
        // Declining the question generates nothing.
        QVERIFY(!generate_test_cashbook_rows(db));
        QCOMPARE(script.messages.last().caption, QStringLiteral("Vloženie testovacích dát"));
        // A run that fails half-way writes nothing and says so.
        inject_failure(db, QStringLiteral("AFTER INSERT ON pokladna"), QStringLiteral("NEW.id_pokladna = 50"));
        script.random = draws(3);
        script.answer(kYes);
        QVERIFY(!generate_test_cashbook_rows(db));
        // None of the 49 earlier rows remains, so the whole run was undone.
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 0);
        // The failure is reported once, with the injected error's message.
        QCOMPARE(script.errors.size(), 1);
        QVERIFY(script.errors[0].message.contains(QStringLiteral("injected")));
    }
};

VELMORA_TEST_MAIN(TestCashbookLists)
#include "test_cashbook_lists.moc"
