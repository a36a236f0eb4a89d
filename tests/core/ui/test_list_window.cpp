/*
 * Exercises ListWindow through the CashList subclass over the pokladna table in a temporary club
 * database. Each slot fills rows with add_row, builds a window, sets an order, filters or a date
 * range, then calls requery and reads back the model's display texts or recordCount. init resets
 * the shared ini() store before every slot, so a grid layout written by one test cannot reach
 * another. test::Script collects the messages, errors and opened URLs the window produces, so
 * assertions can inspect them. The tests are written to hold on both SQLite and PostgreSQL, and
 * one branches on the database.
 */
#include <QHeaderView>
#include <QSignalSpy>

#include <QFile>

#include "core/settings/ini_file.h"
#include "core/ui/report.h"
#include "core/ui/widgets/grid.h"
#include "core/ui/widgets/list_window.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Every CashList uses this base query. Its output names (id_pokladna, datum, suma, vydaj,
// poznamka) are the only fields that orders and filters accept, as unknownFieldNeverReachesSql
// checks. Its column order fixes the grid indices 0 to 4 that the layout and export tests use.
const QString kBase = QStringLiteral(
    "SELECT pokladna.id_pokladna, pokladna.datum, pokladna.suma, pokladna.vydaj, pokladna.poznamka FROM pokladna");

// suma is passed as text, so tests can store empty or non-numeric amounts. Callers pass an invalid
// QDate for the rows the tests treat as having no date.
void add_row(const Db &db, const QDate &date, const QString &suma, bool vydaj, const QString &note)
{
    db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(date)},
                                           {QStringLiteral("suma"), suma},
                                           {QStringLiteral("vydaj"), vydaj},
                                           {QStringLiteral("poznamka"), note}});
}

// Minimal window under the settings section z_pokladna_test. The column kinds make suma display
// with a decimal comma ("10.00" becomes "10,00"), datum as d.M.yyyy and vydaj as True/False.
// editRecord always throws and updateControls logs its argument, so tests can observe both.
class CashList : public ListWindow {
public:
    // The same name is the ini section of the saved layout and the window name in reported errors
    // (errors[0].window).
    CashList(const Db &db) : ListWindow(QStringLiteral("z_pokladna_test"), db)
    {
        setBaseQuery(kBase);
        setColumnKinds({{QStringLiteral("suma"), ColumnKind::Money},
                        {QStringLiteral("datum"), ColumnKind::Date},
                        {QStringLiteral("vydaj"), ColumnKind::Bool}});
    }
    // Counts editRecord calls, so a test can prove the edit button reached it even though the body
    // throws.
    int edits = 0;
    // One entry per updateControls call; last() reflects the most recent requery.
    QList<bool> controls;

protected:
    void editRecord() override
    {
        ++edits;
        // Lets timerAndGuardedSlots check that the slot catches this and reports message "zlyhalo"
        // instead of letting it escape.
        throw DbError(QStringLiteral("uprav"), QStringLiteral("zlyhalo"));
    }
    void updateControls(bool hasRecords) override { controls.append(hasRecords); }
};

// Returns the display texts of one column in model order, so formatted forms like "9,00" are
// compared rather than stored ones.
QStringList column_texts(ListWindow &w, const QString &field)
{
    QStringList out;
    const int col = w.model()->record().indexOf(field);
    while (w.model()->canFetchMore()) w.model()->fetchMore();
    for (int r = 0; r < w.model()->rowCount(); ++r) out.append(w.model()->index(r, col).data().toString());
    return out;
}

// Model column index and header section index coincide here, so the result can be passed to
// sectionClicked directly.
int column_of(ListWindow &w, const QString &field) { return w.model()->record().indexOf(field); }

}  // namespace

class TestListWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test slot. A fresh IniFile drops the widths and visibility flags earlier
    // slots wrote under z_pokladna_test.
    void init() { ini() = IniFile(); }

    // Amounts are stored as text, where "100.50" would sort before "9.00". The expected ascending
    // order -3,00, empty, 9,00, 10,00, 100,50 shows the window sorts them numerically, and that
    // the empty amount displays as an empty string.
    void sortsAmountsAsNumbers()
    {
        test::TempClubDb club;
        for (const char *s : {"10.00", "9.00", "100.50", "-3.00", ""})
            add_row(club.db(), QDate(2026, 1, 2), QString::fromLatin1(s), false, QStringLiteral("n"));
        CashList w(club.db());
        // An empty amount counts as 0.
        w.setOrder({{QStringLiteral("suma")}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("suma")),
                 (QStringList{QStringLiteral("-3,00"), QString(), QStringLiteral("9,00"), QStringLiteral("10,00"),
                              QStringLiteral("100,50")}));
        // The second member of the order entry marks the key descending.
        w.setOrder({{QStringLiteral("suma"), true}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("suma")).first(), QStringLiteral("100,50"));
    }

    // A row without a date sorts first ascending and last descending, on
    // either database.
    void rowsWithoutValueSortFirst()
    {
        test::TempClubDb club;
        add_row(club.db(), QDate(2026, 1, 2), QStringLiteral("1.00"), false, QStringLiteral("later"));
        add_row(club.db(), QDate(), QStringLiteral("1.00"), false, QStringLiteral("none"));
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, QStringLiteral("earlier"));
        CashList w(club.db());
        w.setOrder({{QStringLiteral("datum")}});
        w.requery();
        // Ascending puts the dateless "none" first, ahead of 2026-01-01 and 2026-01-02.
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")), (QStringList{QStringLiteral("none"), QStringLiteral("earlier"), QStringLiteral("later")}));
        w.setOrder({{QStringLiteral("datum"), true}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")), (QStringList{QStringLiteral("later"), QStringLiteral("earlier"), QStringLiteral("none")}));
    }

    // Header clicks drive the sort. The predefined order is id descending; clicks in Replace mode
    // swap the whole order, and in Append mode they add keys.
    void titleClicks()
    {
        test::TempClubDb club;
        test::Script script;
        for (const char *s : {"10.00", "9.00", "100.50"}) add_row(club.db(), QDate(2026, 1, 2), QString::fromLatin1(s), false, QString::fromLatin1(s));
        CashList w(club.db());
        w.setPredefinedOrder({{QStringLiteral("id_pokladna"), true}});
        w.requery();
        // titleClicked carries the clicked field name as its first argument.
        QSignalSpy clicked(&w, &ListWindow::titleClicked);
        QHeaderView *header = w.grid()->horizontalHeader();

        // Replace mode (the default): the column alone, descending when asked.
        w.descendingBox()->setChecked(true);
        // With the descending box checked, the replace click sorts suma alone as 100,50, 10,00,
        // 9,00.
        emit header->sectionClicked(column_of(w, QStringLiteral("suma")));
        QCOMPARE(column_texts(w, QStringLiteral("suma")),
                 (QStringList{QStringLiteral("100,50"), QStringLiteral("10,00"), QStringLiteral("9,00")}));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toString(), QStringLiteral("suma"));

        // Append mode: a second key; the same column again is refused.
        w.setSortMode(ListWindow::SortMode::Append);
        w.descendingBox()->setChecked(false);
        emit header->sectionClicked(column_of(w, QStringLiteral("poznamka")));
        // poznamka was added as a second key after suma.
        QCOMPARE(w.order().size(), 2);
        emit header->sectionClicked(column_of(w, QStringLiteral("suma")));
        // Clicking suma a second time leaves the order at two keys; the refusal goes to the script
        // as a message instead.
        QCOMPARE(w.order().size(), 2);
        QCOMPARE(script.texts().last(),
                 QStringLiteral("Toto pole ste už zoraďovali.\rAk si prajete zoradit toto pole opäť, vypnite zoznam a spustite ho znovu."));

        // sortPredefined restores the single id-descending key. The last inserted row, whose note
        // is "100.50", has the highest id and leads.
        w.sortPredefined();
        QCOMPARE(w.order().size(), 1);
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")).first(), QStringLiteral("100.50"));
    }

    // Orders and filters whose field is not a plain output name of the base query make requery
    // throw DbError. This covers text with an SQL tail, a column not in the output list, and a
    // table-qualified name.
    void unknownFieldNeverReachesSql()
    {
        test::TempClubDb club;
        test::Script script;
        add_row(club.db(), QDate(2026, 1, 2), QStringLiteral("1.00"), false, QStringLiteral("a"));
        CashList w(club.db());
        w.requery();
        // A field that is not a plain output column of the base query.
        for (const QString &bad : {QStringLiteral("suma; DROP TABLE pokladna"), QStringLiteral("typ_platby"),
                                   QStringLiteral("pokladna.suma")}) {
            w.setOrder({{bad}});
            QVERIFY_THROWS_EXCEPTION(DbError, w.requery());
            // Clearing the order first ensures the next throw comes from the filter alone.
            w.setOrder({});
            w.setFilter({{bad, FilterCondition::Equal, 1}});
            QVERIFY_THROWS_EXCEPTION(DbError, w.requery());
            w.clearFilter();
        }
        // After the bad fields are cleared, requery succeeds and still finds the one row.
        w.requery();
        QCOMPARE(w.recordCount(), 1);
        ListQuery q;
        q.fields = {QStringLiteral("a")};
        // ListQuery::column throws for a name outside fields, but accepts a different case and
        // returns it prefixed with "q." as given ("A" yields "q.A").
        QVERIFY_THROWS_EXCEPTION(DbError, q.column(QStringLiteral("b")));
        QCOMPARE(q.column(QStringLiteral("A")), QStringLiteral("q.A"));
    }

    // Row i is dated 2025-01-01 plus i days, has amount i and note r<i>, and is an expense when i
    // is divisible by 3. That gives 200 expenses among the 600 rows.
    void countsWithFiltersInSql()
    {
        test::TempClubDb club;
        // More rows than the model fetches at once: the count comes from SQL.
        Transaction t(club.db());
        // A single transaction around the 600 inserts, committed before the window reads them.
        for (int i = 0; i < 600; ++i)
            add_row(club.db(), QDate(2025, 1, 1).addDays(i), QStringLiteral("%1.00").arg(i), i % 3 == 0, QStringLiteral("r%1").arg(i));
        t.commit();
        CashList w(club.db());
        w.requery();
        QCOMPARE(w.recordCount(), 600);
        // SQLite results are fetched in parts; QPSQL knows a result's size and
        // the model shows it whole.
        if (!club.isPostgres()) QVERIFY(w.model()->rowCount() < 600);

        w.setFilter({{QStringLiteral("vydaj"), FilterCondition::Equal, true}});
        w.requery();
        QCOMPARE(w.recordCount(), 200);
        // The filter value uses the decimal comma ("100,5"). Expense rows with i up to 99 (0, 3,
        // …, 99, that is 34 rows) fall below it.
        w.setFilter({{QStringLiteral("vydaj"), FilterCondition::Equal, true},
                     {QStringLiteral("suma"), FilterCondition::GreaterOrEqual, QStringLiteral("100,5")}});
        w.requery();
        QCOMPARE(w.recordCount(), 200 - 34);  // 0, 3, ..., 99 are below

        // The global date filter: the year 2025 only (365 rows, a third expenses).
        w.clearFilter();
        // 2025 spans i = 0 to 364.
        w.setDateFilter(QStringLiteral("datum"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        w.requery();
        QCOMPARE(w.recordCount(), 365);
        // An invalid end date leaves the range open: rows from 2026-01-01 on are i = 365 to 599,
        // that is 600 − 365 = 235.
        w.setDateFilter(QStringLiteral("datum"), QDate(2026, 1, 1), QDate());
        w.requery();
        QCOMPARE(w.recordCount(), 235);
        // An empty field name switches the date filter off, so the next count is not limited by
        // date.
        w.setDateFilter(QString(), {}, {});
        // The value is given in display form and matches only row i = 2.
        w.setFilter({{QStringLiteral("datum"), FilterCondition::Equal, QStringLiteral("3.1.2025")}});
        w.requery();
        QCOMPARE(w.recordCount(), 1);
        QCOMPARE(column_texts(w, QStringLiteral("datum")), QStringList{QStringLiteral("3.1.2025")});
        // In takes a list of values: notes r1 and r5 give two rows.
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::In, QVariantList{QStringLiteral("r1"), QStringLiteral("r5")}}});
        w.requery();
        QCOMPARE(w.recordCount(), 2);
    }

    // Each row gives an operator, a value and how many of the five notes stored by
    // filterValuesMatchLiterally it must match. The values contain quotes, SQL text, % and _, and
    // must match only as literal text.
    void filterValuesMatchLiterally_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("matches");
        const QString injection = QStringLiteral("x' OR '1'='1");
        QTest::newRow("equal injection") << int(FilterCondition::Equal) << injection << 1;
        QTest::newRow("equal drop") << int(FilterCondition::Equal) << QStringLiteral("\"); DROP TABLE pokladna; --") << 1;
        // Only "%off" matches. If % were a wildcard, every note would.
        QTest::newRow("starts with percent") << int(FilterCondition::StartsWith) << QStringLiteral("%") << 1;
        // Only "_bc" matches. As a wildcard, "_b" would also match "abc".
        QTest::newRow("starts with underscore") << int(FilterCondition::StartsWith) << QStringLiteral("_b") << 1;
        QTest::newRow("contains quote") << int(FilterCondition::Contains) << QStringLiteral("'1'") << 1;
        QTest::newRow("starts with plain") << int(FilterCondition::StartsWith) << QStringLiteral("ab") << 1;
        QTest::newRow("no match") << int(FilterCondition::Equal) << QStringLiteral("x") << 0;
    }
    void filterValuesMatchLiterally()
    {
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(int, matches);
        test::TempClubDb club;
        for (const QString &n : {QStringLiteral("x' OR '1'='1"), QStringLiteral("\"); DROP TABLE pokladna; --"),
                                 QStringLiteral("%off"), QStringLiteral("_bc"), QStringLiteral("abc")})
            add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, n);
        CashList w(club.db());
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::Op(op), value}});
        w.requery();
        QCOMPARE(w.recordCount(), matches);
        // The table still holds all five rows after any of these filters.
        QCOMPARE(club.db().scalar(QStringLiteral("SELECT COUNT(*) FROM pokladna")).toInt(), 5);
    }

    // Text conditions on columns that hold numbers or dates, and an amount
    // that is no number, work alike in both databases.
    void textConditionsOnAnyColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("matches");
        // The three rows get keys 1 to 3, so "1" and "2" each match one key.
        QTest::newRow("key starts with") << "id_pokladna" << int(FilterCondition::StartsWith) << "1" << 1;
        QTest::newRow("key contains") << "id_pokladna" << int(FilterCondition::ContainsNoCase) << "2" << 1;
        QTest::newRow("key empty") << "id_pokladna" << int(FilterCondition::IsNull) << "" << 0;
        QTest::newRow("key not empty") << "id_pokladna" << int(FilterCondition::IsNotNull) << "" << 3;
        // The match is on the stored date text, not the d.M.yyyy display form: the two January
        // 2026 rows match.
        QTest::newRow("date as stored") << "datum" << int(FilterCondition::StartsWith) << "2026-01" << 2;
        // Only the empty amount counts as null; the non-numeric "x" does not.
        QTest::newRow("amount empty") << "suma" << int(FilterCondition::IsNull) << "" << 1;
        // Only "5.00" is above zero; "x" is not taken as a positive number.
        QTest::newRow("amount above zero") << "suma" << int(FilterCondition::Greater) << "0" << 1;
    }
    void textConditionsOnAnyColumn()
    {
        QFETCH(QString, field);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(int, matches);
        test::TempClubDb club;
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("5.00"), false, QStringLiteral("a"));
        add_row(club.db(), QDate(2026, 1, 2), QString(), false, QStringLiteral("b"));
        add_row(club.db(), QDate(2025, 1, 3), QStringLiteral("x"), false, QStringLiteral("c"));
        CashList w(club.db());
        w.setFilter({{field, FilterCondition::Op(op), value}});
        w.requery();
        QCOMPARE(w.recordCount(), matches);
        // The amount that is no number sorts as 0, with the empty one.
        w.clearFilter();
        // Descending by amount, 5.00 leads and the "x" and empty amounts follow as 0.
        w.setOrder({{QStringLiteral("suma"), true}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")).first(), QStringLiteral("a"));
    }

    // Six notes, one of them null. No-case operators must fold Slovak letters: "č" matches Čierny
    // and čížik, "ÁK" matches the "ák" in Nováková and novák, and "Ľ" matches ľahký. The case-kept
    // StartsWith with "č" matches only čížik.
    void slovakLettersMatchInAnyCase_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("matches");
        QTest::newRow("starts č") << int(FilterCondition::StartsWithNoCase) << QStringLiteral("č") << 2;
        QTest::newRow("starts NOV") << int(FilterCondition::StartsWithNoCase) << QStringLiteral("NOV") << 2;
        QTest::newRow("contains ÁK") << int(FilterCondition::ContainsNoCase) << QStringLiteral("ÁK") << 2;
        QTest::newRow("starts Ľ") << int(FilterCondition::StartsWithNoCase) << QStringLiteral("Ľ") << 1;
        QTest::newRow("percent literal") << int(FilterCondition::ContainsNoCase) << QStringLiteral("%") << 0;
        QTest::newRow("case kept when asked") << int(FilterCondition::StartsWith) << QStringLiteral("č") << 1;
    }
    void slovakLettersMatchInAnyCase()
    {
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(int, matches);
        test::TempClubDb club;
        for (const QString &n : {QStringLiteral("Čierny"), QStringLiteral("čížik"), QStringLiteral("Nováková"),
                                 QStringLiteral("novák"), QStringLiteral("ľahký"), QString()})
            add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, n);
        CashList w(club.db());
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::Op(op), value}});
        w.requery();
        QCOMPARE(w.recordCount(), matches);
        // The number of rows loaded into the model must agree with the SQL count under the same
        // filter.
        QCOMPARE(w.model()->rowCount(), matches);
    }

    // Display texts come from the column kinds: "7" shows as 7,00, a null date or amount as an
    // empty string, and an unset vydaj as False.
    void displayTextsAndDistinctValues()
    {
        test::TempClubDb club;
        add_row(club.db(), QDate(2026, 3, 5), QStringLiteral("12.50"), true, QStringLiteral("b"));
        add_row(club.db(), QDate(2026, 3, 5), QStringLiteral("7"), false, QStringLiteral("a"));
        add_row(club.db(), QDate(), QString(), false, QStringLiteral("b"));
        CashList w(club.db());
        w.setOrder({{QStringLiteral("poznamka")}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("datum")), (QStringList{QStringLiteral("5.3.2026"), QStringLiteral("5.3.2026"), QString()}));
        QCOMPARE(column_texts(w, QStringLiteral("suma")), (QStringList{QStringLiteral("7,00"), QStringLiteral("12,50"), QString()}));
        QCOMPARE(column_texts(w, QStringLiteral("vydaj")), (QStringList{QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("False")}));
        // Each distinct value pairs its display text (first) with its stored value (second). The
        // null amount is not among them, so two remain: 7,00, then 12.50.
        const auto values = w.distinctValues(QStringLiteral("suma"));
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[0].first, QStringLiteral("7,00"));
        QCOMPARE(values[1].second.toString(), QStringLiteral("12.50"));
        // A value picked from the list filters on its stored form.
        w.setFilter({{QStringLiteral("suma"), FilterCondition::Equal, values[1].second}});
        w.requery();
        QCOMPARE(w.recordCount(), 1);
    }

    // Layout keys in the ini section are grid_N for width, grid_text_N for caption and
    // grid_visibility_N. They are written before the window exists because the layout is read when
    // the window is first shown.
    void layoutLifecycleAndReopenAtKey()
    {
        test::TempClubDb club;
        test::Script script;
        Transaction t(club.db());
        for (int i = 0; i < 400; ++i) add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, QStringLiteral("r%1").arg(i));
        t.commit();
        ini().writeInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_4"), 333);
        ini().writeString(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_text_4"), QStringLiteral("Poznámka"));
        ini().writeBool(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_visibility_0"), false);
        ini().writeInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_0"), 77);
        {
            CashList w(club.db());
            w.requery();
            w.show();  // the layout is loaded on the first showing
            QCOMPARE(w.grid()->columnWidth(4), 333);
            QCOMPARE(grid_caption(w.grid(), 4), QStringLiteral("Poznámka"));
            QVERIFY(w.grid()->isColumnHidden(0));
            // The count label shows the SQL count of 400, whether or not every row has been
            // fetched.
            QCOMPARE(w.countLabel()->text(), QStringLiteral("400"));
            QVERIFY(w.xmlButton()->isEnabled());

            // A requery (a sort, a write) keeps what the user changed.
            w.grid()->setColumnWidth(2, 155);
            w.setOrder({{QStringLiteral("id_pokladna"), true}});
            // reopenAt requeries and moves to the row whose id is 3, the third inserted, whose
            // note is r2.
            QVERIFY(w.reopenAt(QStringLiteral("id_pokladna"), 3));
            QCOMPARE(w.currentValue(QStringLiteral("poznamka")).toString(), QStringLiteral("r2"));
            QCOMPARE(w.grid()->columnWidth(2), 155);
            QCOMPARE(grid_caption(w.grid(), 4), QStringLiteral("Poznámka"));
            // locate returns false when no row has the key.
            QVERIFY(!w.locate(QStringLiteral("id_pokladna"), 9999));
            // A hidden column keeps its width through the requery.
            w.grid()->setColumnHidden(0, false);
            // Unhiding shows the 77 loaded from grid_0, not a default width.
            QCOMPARE(w.grid()->columnWidth(0), 77);
            w.grid()->setColumnHidden(0, true);

            // Closing saves the layout.
            w.reject();
        }
        QCOMPARE(ini().readInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_2"), 0), 155);
        QCOMPARE(ini().readBool(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_visibility_0"), true), false);
    }

    // Widgets and actions registered with enableWithRecords are enabled only when the last requery
    // found records, together with the window's own edit and CSV buttons.
    void timerAndGuardedSlots()
    {
        test::TempClubDb club;
        test::Script script;
        CashList w(club.db());
        QPushButton report(QStringLiteral("Tlačiť .html"));
        QAction filter(QStringLiteral("Filter"));
        w.enableWithRecords(&report);
        w.enableWithRecords(&filter);
        w.requery();
        // An empty table gives zero records, so all these controls start disabled and
        // updateControls gets false.
        QCOMPARE(w.recordCount(), 0);
        QVERIFY(!w.editButton()->isEnabled());
        QVERIFY(!report.isEnabled());
        QVERIFY(!filter.isEnabled());
        QVERIFY(!w.csvButton()->isEnabled());
        QCOMPARE(w.controls.last(), false);
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, QStringLiteral("a"));
        w.requery();
        QVERIFY(w.editButton()->isEnabled());
        QVERIFY(report.isEnabled() && filter.isEnabled());
        QCOMPARE(w.controls.last(), true);
        // A failing slot body is reported, never thrown out of the slot.
        w.editButton()->click();
        QCOMPARE(w.edits, 1);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].window, QStringLiteral("z_pokladna_test"));
        QCOMPARE(script.errors[0].message, QStringLiteral("zlyhalo"));
    }

    // Exports use the grid as shown. Columns hidden in the grid are left out of both the CSV and
    // the HTML report. With account export on, expense amounts are negated in the CSV even though
    // the vydaj column is hidden.
    void exportsWhatTheGridShows()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        add_row(club.db(), QDate(2026, 3, 5), QStringLiteral("12.50"), true, QStringLiteral("a;b"));
        add_row(club.db(), QDate(2026, 3, 6), QStringLiteral("3"), false, QStringLiteral("c"));
        CashList w(club.db());
        w.setOrder({{QStringLiteral("datum")}});
        w.setExportNames(QStringLiteral("export_pokladne"), QStringLiteral("export_pokladne"));
        w.setAccountExport(true);
        w.requery();
        w.grid()->setColumnHidden(0, true);
        w.grid()->setColumnHidden(3, true);  // vydaj hidden: still read for the sign
        w.csvButton()->click();
        // The CSV goes to exports/csv/<export name>.csv under the program directory.
        const QString path = dir.file(QStringLiteral("exports/csv/export_pokladne.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The separator is ";", each line ends with a trailing ";" and CRLF, a field containing
        // ";" is quoted, and the expense row reads -12,50.
        QCOMPARE(f.readAll(), QByteArray("datum;suma;poznamka;\r\n5.3.2026;-12,50;\"a;b\";\r\n6.3.2026;3,00;c;\r\n"));
        // Opening the file is recorded as one URL in the script.
        QCOMPARE(script.urls, QList<QUrl>{QUrl::fromLocalFile(path)});

        // The same rows as a report table: values escaped, amounts right.
        HtmlReport report(QStringLiteral("pokladna_export"));
        QVERIFY(report.start(QStringLiteral("Správa kont")));
        add_grid_to_report(report, w.grid());
        const QByteArray html = report.bytes();
        QVERIFY(html.contains("<tr class=\"zahlavie\">\r\n<th>datum</th>\r\n<th>suma</th>\r\n<th>poznamka</th>\r\n</tr>\r\n"));
        // The report shows the amount unsigned (12,50) and right-aligned.
        QVERIFY(html.contains("<tr>\r\n<td>5.3.2026</td>\r\n<td align=\"right\">12,50</td>\r\n<td>a;b</td>\r\n</tr>\r\n"));
    }
};

VELMORA_TEST_MAIN(TestListWindow)
#include "test_list_window.moc"
