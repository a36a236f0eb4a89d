/*
 * Tests the data side of the aircraft list: daj_cislo counts, the conditions built from
 * AircraftFilterChoices, the predefined order, and the HTML that print_list_report writes.
 * add_plane stores a Plane description as a lietadlo row, and add_fleet stores nine of them
 * numbered 1 to 9. registrations runs the list query with a given filter and order and returns the
 * registrations in result order, so each test compares one ordered list.
 */
#include <QFile>
#include <QSqlQuery>

#include "aircraft/aircraft_list.h"
#include "core/base/encoding.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Aggregate-initialised by position: registration, kind, then the flags. Flags not given default
// to active and otherwise false, with an empty spojene_pole.
struct Plane {
    const char *registration;
    int kind;
    bool aerobatic = false;
    bool active = true;
    bool tow = false;
    bool ifr = false;
    const char *joined = "";  // spojene_pole
};

void add_plane(const Db &db, qint64 number, const Plane &p)
{
    db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), number},
                                           {QStringLiteral("imatrikulacia"), QString::fromUtf8(p.registration)},
                                           {QStringLiteral("druh_lietadla"), p.kind},
                                           {QStringLiteral("akrobaticke"), p.aerobatic},
                                           {QStringLiteral("aktivny_zaznam"), p.active},
                                           {QStringLiteral("vlecna"), p.tow},
                                           {QStringLiteral("ifr"), p.ifr},
                                           {QStringLiteral("spojene_pole"), QString::fromUtf8(p.joined)}});
}

// The fleet of the national report's counts.
void add_fleet(const Db &db)
{
    // The numbers follow array order, so OM-A00 is 1 and OM-I06 is 9. OM-E07 is the only inactive
    // row. OM-C06's spojene_pole contains a quote for the escaping rows, and only OM-B03 and
    // OM-G09 have ifr set.
    const Plane fleet[] = {{"OM-A00", 0, true, true, true, false, "OM-A00 Z-142"},
                           {"OM-B03", 3, false, true, false, true},
                           {"OM-C06", 6, true, true, false, false, "OM-C'06 vrtuľník"},
                           {"OM-D07", 7},
                           {"OM-E07", 7, false, false},
                           {"OM-F08", 8},
                           {"OM-G09", 9, false, true, false, true},
                           {"OM-H10", 10},
                           {"OM-I06", 6, true, true, false, false, "OM-I06 vrtuľník"}};
    qint64 number = 0;
    for (const Plane &p : fleet) add_plane(db, ++number, p);
}

QStringList registrations(const Db &db, const QList<FilterCondition> &filter, const QList<SortKey> &order)
{
    ListQuery q = aircraft_list_query(false);
    q.filter = filter;
    q.order = order;
    // The query is attached to the database before it is run.
    q.attach(db);
    QSqlQuery r = q.run(db);
    QStringList out;
    while (r.next()) out << r.value(QStringLiteral("imatrikulacia")).toString();
    return out;
}

QStringList regs(std::initializer_list<const char *> list)
{
    QStringList out;
    // Only ASCII literals are passed, so Latin-1 conversion keeps them unchanged.
    for (const char *r : list) out << QString::fromLatin1(r);
    return out;
}

}  // namespace

class TestAircraftList : public QObject {
    Q_OBJECT
private slots:
    void dajCisloCountsEachCategory_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        // The fleet {k0 aerobatic, k3, k6 aerobatic, k7, k7 inactive, k8, k9, k10}.
        const int expected[] = {0, 2, 1, 1, 1, 2, 0, 1, 1, 1, 0};
        for (int n = 0; n <= 10; ++n) QTest::newRow(qPrintable(QString::number(n))) << n << expected[n];
        QTest::newRow("negative") << -1 << 0;
    }
    void dajCisloCountsEachCategory()
    {
        QFETCH(int, n);
        QFETCH(int, count);
        test::TempClubDb club;
        // This fleet has no IFR, tow or joined values and no ninth plane, so its counts differ
        // from add_fleet's.
        const Plane fleet[] = {{"A", 0, true}, {"B", 3}, {"C", 6, true}, {"D", 7}, {"E", 7, false, false}, {"F", 8}, {"G", 9}, {"H", 10}};
        qint64 number = 0;
        for (const Plane &p : fleet) add_plane(club.db(), ++number, p);
        QCOMPARE(daj_cislo(club.db(), n), count);
    }

    void dajCisloOutsideTheCategoriesAsksNothing()
    {
        // Without a connection any query would throw.
        const Db none(QStringLiteral("no such connection"));
        QCOMPARE(daj_cislo(none, 0), 0);
        QCOMPARE(daj_cislo(none, 10), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, daj_cislo(none, 1));
    }

    void filterSelectsTheChosenRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("tow");
        QTest::addColumn<bool>("aerobatic");
        QTest::addColumn<bool>("ifr");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        const QStringList all = regs({"OM-A00", "OM-B03", "OM-C06", "OM-D07", "OM-E07", "OM-F08", "OM-G09", "OM-H10", "OM-I06"});
        // The all-kinds choice alone and no choice (-1) both return all nine rows in the
        // predefined ascending order.
        QTest::newRow("VŠETKY alone") << kAllAircraftKinds << false << false << false << ""
                                      << "" << all;
        QTest::newRow("nothing chosen") << -1 << false << false << false << ""
                                        << "" << all;
        // The quote in the criterion value must match literally, so only OM-C06 is returned and
        // OM-I06's differently spelled text is not.
        QTest::newRow("kind 6 aerobatic, criterion with a quote") << 6 << false << true << false << "spojene_pole"
                                                                  << "OM-C'06 vrtuľník" << regs({"OM-C06"});
        // A value shaped to break out of the quotes matches nothing, and the row-count check in
        // the test shows the table is untouched.
        QTest::newRow("quote cannot widen the criterion") << 6 << false << true << false << "spojene_pole"
                                                          << "x' OR '1'='1" << QStringList();
        QTest::newRow("kind 6 aerobatic") << 6 << false << true << false << ""
                                          << "" << regs({"OM-C06", "OM-I06"});
        // The kind filter does not drop inactive rows, so OM-E07 is listed.
        QTest::newRow("kind 7 inactive included") << 7 << false << false << false << ""
                                                  << "" << regs({"OM-D07", "OM-E07"});
        // Kind 0 is a real filter, unlike -1, and keeps only OM-A00.
        QTest::newRow("kind 0 counts as a kind") << 0 << false << false << false << ""
                                                 << "" << regs({"OM-A00"});
        QTest::newRow("tow") << kAllAircraftKinds << true << false << false << ""
                             << "" << regs({"OM-A00"});
        QTest::newRow("IFR") << -1 << false << false << true << ""
                             << "" << regs({"OM-B03", "OM-G09"});
        QTest::newRow("IFR and kind 9") << 9 << false << false << true << ""
                                        << "" << regs({"OM-G09"});
        // Flag columns are compared against the text the list shows, so "False" on aktivny_zaznam
        // selects the one inactive row.
        QTest::newRow("flag criterion as shown") << -1 << false << false << false << "aktivny_zaznam"
                                                 << "False" << regs({"OM-E07"});
        QTest::newRow("number criterion") << -1 << false << false << false << "ID"
                                          << "4" << regs({"OM-D07"});
    }
    void filterSelectsTheChosenRows()
    {
        QFETCH(int, kind);
        QFETCH(bool, tow);
        QFETCH(bool, aerobatic);
        QFETCH(bool, ifr);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        test::TempClubDb club;
        add_fleet(club.db());
        AircraftFilterChoices c;
        c.kind = kind;
        c.towPlane = tow;
        c.aerobatic = aerobatic;
        c.ifr = ifr;
        if (!field.isEmpty()) c.criteria.append({field, FilterCondition::Equal, value});
        QCOMPARE(registrations(club.db(), aircraft_filter_conditions(c), aircraft_predefined_order()), expected);
        // All nine rows remain after every row, including the injection attempt.
        QCOMPARE(club.db().scalar(QStringLiteral("SELECT count(*) FROM lietadlo")).toInt(), 9);
    }

    void filterConditionsInThePanelsOrder()
    {
        AircraftFilterChoices c;
        c.kind = 6;
        c.towPlane = c.aerobatic = c.ifr = true;
        c.criteria = {{QStringLiteral("imatrikulacia"), FilterCondition::Equal, QStringLiteral("X")}};
        QStringList fields;
        for (const FilterCondition &f : aircraft_filter_conditions(c)) fields << f.field;
        // The conditions come in the panel's order: kind, tow, ifr, aerobatic, then the user's
        // criteria.
        QCOMPARE(fields, regs({"druh_lietadla", "vlecna", "ifr", "akrobaticke", "imatrikulacia"}));
    }

    void predefinedOrderRestoresAscending()
    {
        test::TempClubDb club;
        qint64 number = 0;
        for (const char *r : {"OM-M", "OM-A", "OM-Z"}) add_plane(club.db(), ++number, {r, 0});
        // A sort key with true orders registrations descending, and the predefined order brings
        // them back ascending.
        QCOMPARE(registrations(club.db(), {}, {{QStringLiteral("imatrikulacia"), true}}), regs({"OM-Z", "OM-M", "OM-A"}));
        QCOMPARE(registrations(club.db(), {}, aircraft_predefined_order()), regs({"OM-A", "OM-M", "OM-Z"}));
        // Only aircraft_list_query(true) carries an order key; false leaves the order empty.
        QCOMPARE(aircraft_list_query(true).order.size(), 1);
        QVERIFY(aircraft_list_query(false).order.isEmpty());
        // The two labels of the same name are distinct columns of the list.
        ListQuery q = aircraft_list_query(false);
        q.attach(club.db());
        QVERIFY(q.hasField(QStringLiteral("typ_lietadla")) && q.hasField(QStringLiteral("typ_vlastnictva")));
    }

    void listReportEscapesEveryValue()
    {
        test::TempProgramDir dir;
        test::Script script;
        // The caption, the headers and two rows are passed in. One header and one cell contain
        // markup and an ampersand, and one cell is empty.
        const QString path = print_list_report(
            QString::fromLatin1(kAircraftListReport), QString::fromUtf8(kAircraftListCaption),
            {QStringLiteral("Imatrikulácia"), QStringLiteral("Typ <lietadla>")},
            {{QStringLiteral("OM-<b>A</b>"), QStringLiteral("Z-142 & spol.")}, {QStringLiteral("OM-B"), QString()}}, true);
        // The report goes to exports/html/lietadla.html under the program directory, and its
        // local-file URL is opened once.
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/lietadla.html")));
        QCOMPARE(script.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray body = f.readAll();
        // The file is Windows-1250, so each expected UTF-8 snippet is re-encoded before the
        // search. Headers and cells are HTML-escaped, an empty value gives an empty cell, and
        // cells are separated by "\r\n".
        for (const char *expected : {"<h1 class=\"h1nav\">Správa lietadiel</h1>", "<th>Typ &lt;lietadla&gt;</th>",
                                     "<td>OM-&lt;b&gt;A&lt;/b&gt;</td>", "<td>Z-142 &amp; spol.</td>", "<td>OM-B</td>\r\n<td></td>"})
            QVERIFY2(body.contains(to_windows1250(QString::fromUtf8(expected))), expected);
        QVERIFY(!body.contains("<b>"));
    }
};

VELMORA_TEST_MAIN(TestAircraftList)
#include "test_aircraft_list.moc"
