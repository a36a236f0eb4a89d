/*
 * Runs ListQuery against a temporary club database the way a list window does. Each test fills the
 * cash book through add_row, then requeries a CashList: it attaches the query, counts, and fetches
 * every record. The results are checked as the grid would show them (column_texts), or as the
 * record count. The tests cover numeric ordering of amounts, rows without a value, field-name
 * checks, filter values that must match literally, Slovak case-insensitive matching and collation,
 * and the distinct-value lists of a filter panel.
 */
#include <QSqlRecord>

#include "core/db/list_query.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The five cash-book columns every CashList reads; filters, orders and distinctValues all work
// over this select.
const QString kBase =
    QStringLiteral("SELECT pokladna.id_pokladna, pokladna.datum, pokladna.suma, pokladna.vydaj, pokladna.poznamka FROM pokladna");

// A QDate() here stands for a row without a date, which rowsWithoutValueSortFirst and
// distinctValuesInListOrder rely on.
void add_row(const Db &db, const QDate &date, const QString &suma, bool vydaj, const QString &note)
{
    db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(date)},
                                           {QStringLiteral("suma"), suma},
                                           {QStringLiteral("vydaj"), vydaj},
                                           {QStringLiteral("poznamka"), note}});
}

// A cash-book list as a list window runs it, without the window: every row
// fetched, cells shown as the grid shows them.
struct CashList {
    // Only these three fields get a kind, so column_texts formats amounts with a decimal comma,
    // dates as d.M.yyyy and flags as True/False. Notes and the key get whatever kindOf returns for
    // a field not in the map.
    explicit CashList(const Db &db) : db(db)
    {
        q.baseSql = kBase;
        q.kinds = {{QStringLiteral("suma"), ColumnKind::Money},
                   {QStringLiteral("datum"), ColumnKind::Date},
                   {QStringLiteral("vydaj"), ColumnKind::Bool}};
    }
    void setOrder(const QList<SortKey> &order) { q.order = order; }
    void setFilter(const QList<FilterCondition> &filter) { q.filter = filter; }
    void clearFilter() { q.filter.clear(); }
    // The count comes from its own query, apart from the fetched rows, so tests can check that
    // recordCount and rows.size agree for the same filter.
    void requery()
    {
        q.attach(db);
        count = q.count(db);
        QSqlQuery r = q.run(db);
        rows.clear();
        while (r.next()) rows.append(r.record());
    }
    int recordCount() const { return count; }

    // Held by value, so a CashList can outlive the reference it was built from.
    Db db;
    ListQuery q;
    int count = 0;
    QList<QSqlRecord> rows;
};

// Formats each fetched row's value with the kind the query has for that field; for example, the
// Money value "-3.00" comes out as "-3,00".
QStringList column_texts(const CashList &w, const QString &field)
{
    QStringList out;
    for (const QSqlRecord &r : w.rows) out.append(display_text(r.value(field), w.q.kindOf(field)));
    return out;
}

}  // namespace

class TestListQuery : public QObject {
    Q_OBJECT
private slots:
    // Compared as text, "9.00" would sort after "10.00" and "100.50". Ascending by number, the
    // five rows come out as -3, empty (taken as 0), 9, 10, 100.5.
    void sortsAmountsAsNumbers()
    {
        test::TempClubDb club;
        for (const char *s : {"10.00", "9.00", "100.50", "-3.00", ""})
            add_row(club.db(), QDate(2026, 1, 2), QString::fromLatin1(s), false, QStringLiteral("n"));
        CashList w(club.db());
        // An empty amount counts as 0.
        w.setOrder({{QStringLiteral("suma")}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("suma")), (QStringList{QStringLiteral("-3,00"), QString(), QStringLiteral("9,00"),
                                                                       QStringLiteral("10,00"), QStringLiteral("100,50")}));
        // The second member of a SortKey asks for descending order.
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
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")),
                 (QStringList{QStringLiteral("none"), QStringLiteral("earlier"), QStringLiteral("later")}));
        w.setOrder({{QStringLiteral("datum"), true}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")),
                 (QStringList{QStringLiteral("later"), QStringLiteral("earlier"), QStringLiteral("none")}));
    }

    // An unknown field is refused with a DbError, before any SQL is built. A known one is found
    // whatever its case ("A" for "a") and comes back with the "q." prefix, in the case it was
    // asked for.
    void unknownFieldIsRefused()
    {
        ListQuery q;
        q.fields = {QStringLiteral("a")};
        QVERIFY_THROWS_EXCEPTION(DbError, q.column(QStringLiteral("b")));
        QCOMPARE(q.column(QStringLiteral("A")), QStringLiteral("q.A"));
    }

    // Each value must match just the one note it spells, or none. The quotes in the two injection
    // strings stay text, and "%" and "_", which are LIKE wildcards, count literally: "%" matches
    // only "%off" and "_b" only "_bc".
    void filterValuesMatchLiterally_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("matches");
        const QString injection = QStringLiteral("x' OR '1'='1");
        QTest::newRow("equal injection") << int(FilterCondition::Equal) << injection << 1;
        QTest::newRow("equal drop") << int(FilterCondition::Equal) << QStringLiteral("\"); DROP TABLE pokladna; --") << 1;
        QTest::newRow("starts with percent") << int(FilterCondition::StartsWith) << QStringLiteral("%") << 1;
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
        for (const QString &n : {QStringLiteral("x' OR '1'='1"), QStringLiteral("\"); DROP TABLE pokladna; --"), QStringLiteral("%off"),
                                 QStringLiteral("_bc"), QStringLiteral("abc")})
            add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, n);
        CashList w(club.db());
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::Op(op), value}});
        w.requery();
        QCOMPARE(w.recordCount(), matches);
        // The table still holds all five rows after the filter ran.
        QCOMPARE(club.db().scalar(QStringLiteral("SELECT COUNT(*) FROM pokladna")).toInt(), 5);
    }

    // A lone surrogate in a filter value is bound as it was stored: the count
    // and the rows shown agree.
    void loneSurrogateInAFilterValue()
    {
        test::TempClubDb club;
        // QChar 0xD800 is a lone high surrogate. The filter must match only the row stored with
        // it, not "abc", in the count and in the rows alike.
        const QString typed = QString(u'a') + QChar(0xD800) + QStringLiteral("bc");
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, typed);
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, QStringLiteral("abc"));
        CashList w(club.db());
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::Equal, typed}});
        w.requery();
        QCOMPARE(w.recordCount(), 1);
        QCOMPARE(w.rows.size(), 1);
    }

    // Text conditions on columns that hold numbers or dates, and an amount
    // that is no number, work alike in both databases.
    void textConditionsOnAnyColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("matches");
        // Three rows are entered: 5.00 on 1 Jan 2026, an empty amount on 2 Jan 2026 and the
        // non-number "x" on 3 Jan 2025. "date as stored" matches the two 2026 dates by their
        // stored text. "amount above zero" matches only 5.00, since "x" counts as 0.
        QTest::newRow("key starts with") << "id_pokladna" << int(FilterCondition::StartsWith) << "1" << 1;
        QTest::newRow("key contains") << "id_pokladna" << int(FilterCondition::ContainsNoCase) << "2" << 1;
        QTest::newRow("key empty") << "id_pokladna" << int(FilterCondition::IsNull) << "" << 0;
        QTest::newRow("key not empty") << "id_pokladna" << int(FilterCondition::IsNotNull) << "" << 3;
        QTest::newRow("date as stored") << "datum" << int(FilterCondition::StartsWith) << "2026-01" << 2;
        QTest::newRow("amount empty") << "suma" << int(FilterCondition::IsNull) << "" << 1;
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
        w.setOrder({{QStringLiteral("suma"), true}});
        w.requery();
        // Sorted descending, 5.00 ("a") leads, and the empty amount and "x" follow it as zeros.
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")).first(), QStringLiteral("a"));
    }

    // A filter panel's value list comes from the database: each value once,
    // where it first appears in the filtered and ordered list, empty ones left
    // out, amounts stored differently but shown alike once.
    void distinctValuesInListOrder_data()
    {
        // Five rows are entered below. Newest first, the amounts read "" (4 Jan, left out), "7" →
        // "7,00", "7.00" (shown alike, so dropped), "12,50", then "3,00" from the undated row,
        // which sorts last when descending. With the filter vydaj = false, oldest first, the notes
        // read b, b, then the injection string, giving "b" and the injection string. Ordered by
        // amount, the empty amount counts as 0 and comes first, so "False" leads.
        QTest::addColumn<QString>("orderField");  // "" = no order
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("filterField");  // "" = no filter
        QTest::addColumn<QVariant>("filterValue");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("texts");
        const QVariant none;
        QTest::newRow("amounts, newest first") << "datum" << true << "" << none << "suma" << QStringList{"7,00", "12,50", "3,00"};
        QTest::newRow("notes, newest first") << "datum" << true << "" << none << "poznamka" << QStringList{"x' OR '1'='1", "b", "a"};
        QTest::newRow("dates, newest first") << "datum" << true << "" << none << "datum"
                                             << QStringList{"4.1.2026", "3.1.2026", "2.1.2026", "1.1.2026"};
        QTest::newRow("flags by amount") << "suma" << false << "" << none << "vydaj" << QStringList{"False", "True"};
        QTest::newRow("amounts, largest first") << "suma" << true << "" << none << "suma" << QStringList{"12,50", "7,00", "3,00"};
        QTest::newRow("receipts, oldest first")
            << "datum" << false << "vydaj" << QVariant(false) << "poznamka" << QStringList{"b", "x' OR '1'='1"};
        QTest::newRow("bound filter, no amount")
            << "datum" << false << "poznamka" << QVariant(QStringLiteral("x' OR '1'='1")) << "suma" << QStringList();
        QTest::newRow("in entry order") << "" << false << "" << none << "suma" << QStringList{"7,00", "12,50", "3,00"};
    }
    void distinctValuesInListOrder()
    {
        QFETCH(QString, orderField);
        QFETCH(bool, descending);
        QFETCH(QString, filterField);
        QFETCH(QVariant, filterValue);
        QFETCH(QString, field);
        QFETCH(QStringList, texts);
        test::TempClubDb club;
        const Db &db = club.db();
        add_row(db, QDate(2026, 1, 3), QStringLiteral("7"), false, QStringLiteral("b"));
        add_row(db, QDate(2026, 1, 1), QStringLiteral("12.50"), true, QStringLiteral("a"));
        add_row(db, QDate(2026, 1, 2), QStringLiteral("7.00"), false, QStringLiteral("b"));
        add_row(db, QDate(2026, 1, 4), QString(), false, QStringLiteral("x' OR '1'='1"));
        add_row(db, QDate(), QStringLiteral("3"), true, QString());
        CashList w(db);
        if (!orderField.isEmpty()) w.setOrder({{orderField, descending}});
        if (!filterField.isEmpty()) w.setFilter({{filterField, FilterCondition::Equal, filterValue}});
        w.requery();
        const auto values = w.q.distinctValues(db, field);
        QStringList shown;
        for (const auto &[text, stored] : values) shown << text;
        QCOMPARE(shown, texts);
        // The stored value is the first row's, so a criterion matches it.
        if (field == u"suma" && !values.isEmpty() && values[0].first == u"7,00") QCOMPARE(values[0].second.toString(), QStringLiteral("7"));
    }

    void slovakLettersMatchInAnyCase_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("matches");
        // The notes are Čierny, čížik, Nováková, novák, ľahký and an empty one. "č" in any case
        // matches Čierny and čížik; "ÁK" is found inside Nováková and novák. The case-sensitive
        // "č" matches only čížik.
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
        for (const QString &n : {QStringLiteral("Čierny"), QStringLiteral("čížik"), QStringLiteral("Nováková"), QStringLiteral("novák"),
                                 QStringLiteral("ľahký"), QString()})
            add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, n);
        CashList w(club.db());
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::Op(op), value}});
        w.requery();
        QCOMPARE(w.recordCount(), matches);
        QCOMPARE(w.rows.size(), matches);
    }

    // A list opened while another list on the same connection still streams
    // its rows sorts and matches Slovak text as the first one does.
    void aListOpenedBesideAStreamingOneKeepsTheSlovakRules()
    {
        // The first list is left mid-stream while the second one runs. In Slovak order Č follows C
        // and "Ch" is a letter of its own after H, so Hudák comes before Chmeľ.
        test::TempClubDb club;
        for (const QString &n : {QStringLiteral("Žiak"), QStringLiteral("čížik"), QStringLiteral("Cibuľa"), QStringLiteral("Hudák"),
                                 QStringLiteral("Chmeľ"), QStringLiteral("Čierny")})
            add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, n);
        CashList open(club.db());
        open.q.attach(club.db());
        QSqlQuery streaming = open.q.run(club.db());
        QVERIFY(streaming.next());
        CashList w(club.db());
        w.setOrder({{QStringLiteral("poznamka")}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")),
                 (QStringList{QStringLiteral("Cibuľa"), QStringLiteral("Čierny"), QStringLiteral("čížik"), QStringLiteral("Hudák"),
                              QStringLiteral("Chmeľ"), QStringLiteral("Žiak")}));
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::StartsWithNoCase, QStringLiteral("Č")}});
        w.requery();
        QCOMPARE(w.recordCount(), 2);
        // The streaming query still gives its next row after the second list has been requeried.
        QVERIFY(streaming.next());
    }
};

VELMORA_TEST_MAIN(TestListQuery)
#include "test_list_query.moc"
