/*
 * Checks the lookup helpers that turn a label or display text into a row's id and back, for the
 * code tables and for members, aircraft and prices. Each slot makes its own TempClubDb, adds rows
 * through the small insert helpers, and compares what the finders and getters return. The finders
 * return the id as a string and the getters return the text, both as optionals that are empty when
 * nothing matches. Several slots feed quotes, slashes, SQL words and ids that are not numbers,
 * then check that nothing matches and that row counts stay the same.
 */
#include <optional>

#include "core/db/lookups.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

using Opt = std::optional<QString>;
using CodeFind = Opt (*)(const Db &, const QString &);
using CodeGet = Opt (*)(const Db &, const QString &);

// Ties a code table's name to its label-to-id finder and id-to-label getter, so one loop can test
// every table the same way. The name is also used as a table name in inserts and in SQL built with
// arg, so it must be a real table.
struct NamedPair {
    const char *table;
    CodeFind find;
    CodeGet get;
};

// Fifteen code tables. A finder that read the wrong table would show up in
// namedPairsResolveBothWays, which looks for each added label through every other pair.
const NamedPair kNamedPairs[] = {
    {"typ_clenstva", find_membership_type_id_by_text, get_membership_type_text_by_id},
    {"sposob_platby", find_payment_method_id_by_text, get_payment_method_text_by_id},
    {"typ_platby", find_payment_type_id_by_text, get_payment_type_text_by_id},
    {"typ_lietadla", find_aircraft_type_id_by_text, get_aircraft_type_text_by_id},
    {"typ_ulohy", find_task_type_id_by_text, get_task_type_text_by_id},
    {"typ_startu", find_launch_type_id_by_text, get_launch_type_text_by_id},
    {"typ_druhu_letu", find_flight_kind_id_by_text, get_flight_kind_text_by_id},
    {"typ_ceny", find_price_type_id_by_text, get_price_type_text_by_id},
    {"typ_letu", find_flight_type_id_by_text, get_flight_type_text_by_id},
    {"typ_vlastnictva", find_ownership_type_id_by_text, get_ownership_type_text_by_id},
    {"typ_PHM", find_fuel_type_id_by_text, get_fuel_type_text_by_id},
    {"typ_kvalifikacie", find_qualification_type_id_by_text, get_qualification_type_text_by_id},
    {"typ_cisla", find_number_type_id_by_text, get_number_type_text_by_id},
    {"typ_datumu", find_date_type_id_by_text, get_date_type_text_by_id},
    {"typ_prehliadky", find_inspection_type_id_by_text, get_inspection_type_text_by_id},
};

// Adds an osoba row whose display text the member lookups build from spojene_pole and JIK, and
// whose balance text comes from konto. konto defaults to an empty QString, so callers that leave
// it out get the "empty balance" case.
void add_member(const Db &db, int number, const QString &name, const QString &jik, const QString &konto = QString())
{
    db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), number},
                                        {QStringLiteral("spojene_pole"), name},
                                        {QStringLiteral("JIK"), jik},
                                        {QStringLiteral("konto"), konto}});
}

// The two flags decide which AircraftKind can see the aircraft: bezmoto marks a glider and vlecna
// a tow plane.
void add_aircraft(const Db &db, int number, const QString &registration, bool glider, bool tow)
{
    db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), number},
                                           {QStringLiteral("imatrikulacia"), registration},
                                           {QStringLiteral("bezmoto"), glider},
                                           {QStringLiteral("vlecna"), tow}});
}

// The ID column holds the price type, not a unique key. The same ID may repeat for another
// aircraft, so a price is named by the pair (aircraft, ID), as in priceTexts where ID 1 exists for
// aircraft 1 and 2.
void add_price(const Db &db, int priceType, int aircraft, const QString &label, const QString &amount)
{
    db.insert(QStringLiteral("cena"), {{QStringLiteral("ID"), priceType},
                                       {QStringLiteral("id_lietadlo"), aircraft},
                                       {QStringLiteral("typ_ceny"), label},
                                       {QStringLiteral("cena_"), amount}});
}

// The table name is pasted into the SQL, so only fixed table names are passed in. Used to show
// that lookups fed hostile text leave row counts as they were.
qint64 row_count(const Db &db, const QString &table) { return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table)); }

// Labels that concatenated SQL would misread: quotes, "/", SQL words and a
// column name (a double-quoted "text_" is an identifier in SQLite).
const QStringList kTrickyLabels = {
    QStringLiteral("he said \"hi\""),     QStringLiteral("it's"),  QStringLiteral("a/b"),
    QStringLiteral("x\" OR \"1\"=\"1"),   QStringLiteral("text_"), QStringLiteral("1; DELETE FROM typ_ceny; --"),
    QStringLiteral("Čerpadlo (š) 100%_"),
};

// Ids pasted into an id field that name no row.
const QStringList kOddIds = {QString(),
                             QStringLiteral("abc"),
                             QStringLiteral("1 or 1=1"),
                             QStringLiteral("1.0"),
                             QStringLiteral("1;DELETE FROM osoba"),
                             QStringLiteral("0x1"),
                             QStringLiteral("99999999999999999999")};

}  // namespace

class TestLookups : public QObject {
    Q_OBJECT
private slots:
    // Each named pair reads its own table: a label added to that table only
    // is found there and resolves back.
    void namedPairsResolveBothWays()
    {
        // Every pair adds id 77 to its own table in the same database. The check against the other
        // pairs therefore also proves that a finder sees no label from another table.
        test::TempClubDb club;
        const Db &db = club.db();
        for (const NamedPair &p : kNamedPairs) {
            const QString table = QString::fromLatin1(p.table);
            const QString label = QStringLiteral("nový ") + table;
            db.insert(table, {{QStringLiteral("id"), 77}, {QStringLiteral("text_"), label}});
            QCOMPARE(p.find(db, label), Opt(QStringLiteral("77")));
            QCOMPARE(p.get(db, QStringLiteral("77")), Opt(label));
            // Compares name pointers, not text; each entry holds a distinct literal, so this skips
            // exactly the pair under test.
            for (const NamedPair &other : kNamedPairs)
                if (other.table != p.table) QCOMPARE(other.find(db, label), std::nullopt);
        }
        // The shipped labels resolve both ways.
        for (const NamedPair &p : kNamedPairs) {
            // Leaves out the id 77 rows from the first loop, so only the shipped rows are checked.
            // find must return the very id read here, so a shipped label shared by two rows in one
            // table would fail.
            QSqlQuery q = db.exec(QStringLiteral("SELECT id, text_ FROM %1 WHERE id <> 77").arg(QLatin1String(p.table)));
            int rows = 0;
            while (q.next()) {
                ++rows;
                QCOMPARE(p.find(db, q.value(1).toString()), Opt(q.value(0).toString()));
                QCOMPARE(p.get(db, q.value(0).toString()), Opt(q.value(1).toString()));
            }
            // A table that ships no rows would let the loop pass without checking anything, so at
            // least one row is required; the message names the table.
            QVERIFY2(rows > 0, p.table);
        }
    }

    void trickyLabelsMatchLiterally()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // Clearing the shipped rows first means no shipped label can collide with a tricky one,
        // and the final count must equal exactly the number of tricky labels.
        db.exec(QStringLiteral("DELETE FROM typ_ceny"));
        for (int i = 0; i < kTrickyLabels.size(); ++i)
            db.insert(QStringLiteral("typ_ceny"), {{QStringLiteral("id"), 10 + i}, {QStringLiteral("text_"), kTrickyLabels[i]}});
        for (int i = 0; i < kTrickyLabels.size(); ++i) {
            // Ids start at 10, so label i is expected at id 10 + i. For example "it's" at i = 1
            // resolves to "11".
            QCOMPARE(find_price_type_id_by_text(db, kTrickyLabels[i]), Opt(QString::number(10 + i)));
            QCOMPARE(get_price_type_text_by_id(db, QString::number(10 + i)), Opt(kTrickyLabels[i]));
        }
        // Near misses find nothing: no case folding, no wildcards, no trimming.
        for (const QString &miss :
             {QStringLiteral("TEXT_"), QStringLiteral("Čerpadlo (š) 100%"), QStringLiteral("a/b "), QStringLiteral("\"")})
            QCOMPARE(find_price_type_id_by_text(db, miss), std::nullopt);
        // Still seven rows, so the label holding "DELETE FROM typ_ceny" was never run as SQL.
        QCOMPARE(row_count(db, QStringLiteral("typ_ceny")), kTrickyLabels.size());
    }

    void twoRowsWithOneLabelGiveTheLowestKey()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        db.exec(QStringLiteral("DELETE FROM typ_letu"));
        // Row 9 is inserted before row 3 with the same label. The expected answer is 9, the row
        // inserted first, not the smaller id.
        db.insert(QStringLiteral("typ_letu"), {{QStringLiteral("id"), 9}, {QStringLiteral("text_"), QStringLiteral("dvojitý")}});
        db.insert(QStringLiteral("typ_letu"), {{QStringLiteral("id"), 3}, {QStringLiteral("text_"), QStringLiteral("dvojitý")}});
        QCOMPARE(find_flight_type_id_by_text(db, QStringLiteral("dvojitý")), Opt(QStringLiteral("9")));
        // Two namesakes without JIK give the same display text. As with typ_letu, the expected id
        // is 8, the first inserted, not 2.
        add_member(db, 8, QStringLiteral("Menovec Ján"), QString());
        add_member(db, 2, QStringLiteral("Menovec Ján"), QString());
        QCOMPARE(find_member_id_by_display_name(db, QStringLiteral("Menovec Ján")), Opt(QStringLiteral("8")));
    }

    // A display text is the name alone, or name + "/" + JIK when the member has a JIK. The numbers
    // refer to the members from addMembers.
    void memberDisplayTexts_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("display");  // "" for no member
        QTest::newRow("no JIK") << "1"
                                << "Novák Ján";
        QTest::newRow("with JIK") << "2"
                                  << "Novák Ján/X";
        QTest::newRow("JIK holding a slash") << "4"
                                             << "Nováková Eva/A/B";
        QTest::newRow("quote in the name") << "3"
                                           << "O\"Brien Pat";
        QTest::newRow("unknown number") << "99"
                                        << "";
        // The padded id " 2 " still gives member 2. The getter reads the id as a number rather
        // than matching it as text.
        QTest::newRow("blanks around the number") << " 2 "
                                                  << "Novák Ján/X";
    }
    void memberDisplayTexts()
    {
        QFETCH(QString, number);
        QFETCH(QString, display);
        test::TempClubDb club;
        addMembers(club.db());
        const Opt got = get_member_display_name_by_id(club.db(), number);
        // An empty display column stands for "no member", so it is compared with an empty
        // optional.
        QCOMPARE(got, display.isEmpty() ? Opt() : Opt(display));
    }

    void memberByDisplayText_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("number");  // "" for not found
        // Members 1 and 2 both share the name, and only member 2 has a JIK. The name alone
        // resolves to 1, the member without a JIK.
        QTest::newRow("name alone, first of the namesakes") << "Novák Ján"
                                                            << "1";
        // A trailing slash leaves an empty JIK, which is treated the same as the name alone.
        QTest::newRow("trailing slash: name alone") << "Novák Ján/"
                                                    << "1";
        QTest::newRow("JIK X") << "Novák Ján/X"
                               << "2";
        // An unknown JIK does not fall back to the name alone; it finds nothing.
        QTest::newRow("unknown JIK") << "Novák Ján/Y"
                                     << "";
        // "Nováková Eva/A/B" resolves to member 4, so the text is split at the first slash: name
        // "Nováková Eva", JIK "A/B". Splitting at the last slash would give name "Nováková Eva/A",
        // which matches no one.
        QTest::newRow("JIK holding a slash") << "Nováková Eva/A/B"
                                             << "4";
        QTest::newRow("quote in the name") << "O\"Brien Pat"
                                           << "3";
        // Member 3 has no JIK, so any JIK after the quoted name, here one made of quotes and OR,
        // finds nothing.
        QTest::newRow("quote with JIK") << "O\"Brien Pat/\" OR \"\"=\""
                                        << "";
        // An empty name part finds nothing, even though member 2's JIK is X.
        QTest::newRow("JIK only") << "/X"
                                  << "";
        QTest::newRow("other case") << "novák ján"
                                    << "";
    }
    void memberByDisplayText()
    {
        QFETCH(QString, display);
        QFETCH(QString, number);
        test::TempClubDb club;
        addMembers(club.db());
        QCOMPARE(find_member_id_by_display_name(club.db(), display), number.isEmpty() ? Opt() : Opt(number));
    }

    // Known members show their konto with a decimal comma and two decimals. "-7.500" becomes
    // "-7,50", "12,5" stored with a comma becomes "12,50", an empty konto becomes "0,00", and
    // "0.125" rounds to "0,13". Ids that name no member give "0.00" with a point instead.
    void memberBalanceText_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("canonical") << "1"
                                   << "12,50";
        QTest::newRow("empty balance") << "2"
                                       << "0,00";
        QTest::newRow("negative, three decimals") << "3"
                                                  << "-7,50";
        QTest::newRow("decimal comma stored") << "4"
                                              << "12,50";
        QTest::newRow("half a cent rounds away from zero") << "5"
                                                           << "0,13";
        QTest::newRow("unknown member") << "99"
                                        << "0.00";
        QTest::newRow("empty number") << ""
                                      << "0.00";
        QTest::newRow("not a number") << "1 or 1=1"
                                      << "0.00";
    }
    void memberBalanceText()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        test::TempClubDb club;
        addMembers(club.db());
        // The balance getter returns a plain QString, not an optional, so a missing member shows
        // up as text rather than as an empty result.
        QCOMPARE(get_member_balance_text(club.db(), number), text);
    }

    void aircraftByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QString>("number");  // "" for not found
        // 1 OM-G glider, 2 OM-V motor tow plane, 3 OM-M motor aircraft
        const struct {
            int kind;
            const char *glider, *tow, *motor;
        } rows[] = {
            {1, "1", "", ""},
            {2, "", "2", "3"},
            {3, "", "2", ""},
            {4, "1", "2", "3"},
        };
        for (const auto &r : rows) {
            // Row names come out as, for example, "kind 2, tow plane".
            QTest::addRow("kind %d, glider", r.kind) << r.kind << "OM-G" << r.glider;
            QTest::addRow("kind %d, tow plane", r.kind) << r.kind << "OM-V" << r.tow;
            QTest::addRow("kind %d, motor", r.kind) << r.kind << "OM-M" << r.motor;
        }
    }
    void aircraftByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, registration);
        QFETCH(QString, number);
        test::TempClubDb club;
        const Db &db = club.db();
        // Ids 1 to 3 match the numbers in the data table: OM-G is a glider, OM-V a tow plane, and
        // OM-M neither.
        add_aircraft(db, 1, QStringLiteral("OM-G"), true, false);
        add_aircraft(db, 2, QStringLiteral("OM-V"), false, true);
        add_aircraft(db, 3, QStringLiteral("OM-M"), false, false);
        const auto k = static_cast<AircraftKind>(kind);
        QCOMPARE(find_aircraft_id_by_registration(db, k, registration), number.isEmpty() ? Opt() : Opt(number));
        // Dereferenced without a check: all three registrations exist, so the Any lookup always
        // has an id here.
        const QString anyNumber = *find_aircraft_id_by_registration(db, AircraftKind::Any, registration);
        // The reverse getter must accept an id under kind k exactly when the finder found that
        // registration under k. Both directions therefore apply the same kind filter.
        QCOMPARE(get_aircraft_registration_by_id(db, k, anyNumber), number.isEmpty() ? Opt() : Opt(registration));
    }

    void priceTexts()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // Price type 1 exists for aircraft 1 at 12.50 and for aircraft 2 at 15.00. Type 3's label
        // holds quotes.
        add_price(db, 1, 1, QStringLiteral("aeroklubová"), QStringLiteral("12.50"));
        add_price(db, 2, 1, QStringLiteral("komerčná"), QStringLiteral("20.00"));
        add_price(db, 1, 2, QStringLiteral("aeroklubová"), QStringLiteral("15.00"));
        add_price(db, 3, 1, QStringLiteral("s \"úvodzovkami\""), QStringLiteral("1.00"));

        // Every price resolves to its text and back.
        const struct {
            // Expected texts are "label (amount)", with the amount as stored, so "12.50" keeps its
            // point.
            const char *aircraft, *id, *text;
        } prices[] = {
            {"1", "1", "aeroklubová (12.50)"},
            {"1", "2", "komerčná (20.00)"},
            {"2", "1", "aeroklubová (15.00)"},
            {"1", "3", "s \"úvodzovkami\" (1.00)"},
        };
        for (const auto &p : prices) {
            // The aircraft and id fields are ASCII, while the texts carry diacritics and are UTF-8
            // source bytes, hence the two conversions.
            const QString aircraft = QString::fromLatin1(p.aircraft), id = QString::fromLatin1(p.id), text = QString::fromUtf8(p.text);
            QCOMPARE(get_price_text_by_id(db, aircraft, id), Opt(text));
            QCOMPARE(find_price_id_by_text(db, aircraft, text), Opt(id));
        }
        // Only the type part counts: the amount shown may be out of date.
        QCOMPARE(find_price_id_by_text(db, QStringLiteral("1"), QStringLiteral("komerčná (0)")), Opt(QStringLiteral("2")));

        const struct {
            const char *aircraft, *text;
        } misses[] = {
            {"2", "komerčná (20.00)"},  // another aircraft's price type
            {"1", "aeroklubová"},       // no "(": empty type part
            {"1", "(12.50)"},
            {"1", "aeroklubová(12.50)"},  // the character cut is not the blank
            {"", "aeroklubová (12.50)"},
            {"1 or 1=1", "aeroklubová (12.50)"},
            {"1", ""},
        };
        for (const auto &m : misses)
            QCOMPARE(find_price_id_by_text(db, QString::fromLatin1(m.aircraft), QString::fromUtf8(m.text)), std::nullopt);
        // Price type 2 exists only for aircraft 1, so asking for it under aircraft 2 finds
        // nothing.
        QCOMPARE(get_price_text_by_id(db, QStringLiteral("2"), QStringLiteral("2")), std::nullopt);
        // An empty price id finds nothing.
        QCOMPARE(get_price_text_by_id(db, QStringLiteral("1"), QString()), std::nullopt);
    }

    // Whether an id being typed may still become one that exists, per pair.
    void idsStartingWithTypedDigits()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        add_member(db, 105, QStringLiteral("Novák Ján"), QString());
        add_aircraft(db, 12, QStringLiteral("OM-M"), false, false);
        add_aircraft(db, 31, QStringLiteral("OM-G"), true, false);
        add_price(db, 4, 12, QStringLiteral("aeroklubová"), QStringLiteral("12.50"));
        db.insert(QStringLiteral("typ_letu"), {{QStringLiteral("id"), 77}, {QStringLiteral("text_"), QStringLiteral("skúšobný")}});
        // Captured by reference by the price lookups below, which name the aircraft whose prices
        // count.
        QString aircraftChosen = QStringLiteral("12");
        const struct {
            const char *name;
            LookupPair pair;
            const char *digits;
            bool starts;
        } cases[] = {
            {"member", member_lookup(db), "1", true},
            {"member", member_lookup(db), "105", true},
            {"member: longer than any", member_lookup(db), "1050", false},
            {"member: no such start", member_lookup(db), "2", false},
            {"member: not digits", member_lookup(db), "1%", false},
            {"member: empty", member_lookup(db), "", false},
            {"motor aircraft", aircraft_lookup(db, AircraftKind::Motor), "1", true},
            {"motor aircraft: a glider's start", aircraft_lookup(db, AircraftKind::Motor), "3", false},
            {"glider", aircraft_lookup(db, AircraftKind::Glider), "3", true},
            {"code table", code_table_lookup(db, CodeTable::FlightType), "7", true},
            {"code table: no such start", code_table_lookup(db, CodeTable::FlightType), "78", false},
            {"price of the aircraft", price_lookup(db, [&] { return aircraftChosen; }), "4", true},
        };
        // Several cases share a prefix in their name; the message is the full name of the failing
        // case.
        for (const auto &c : cases) QVERIFY2(c.pair.idStartsWith(QString::fromLatin1(c.digits)) == c.starts, c.name);
        aircraftChosen = QStringLiteral("31");
        QVERIFY(!price_lookup(db, [&] { return aircraftChosen; }).idStartsWith(QStringLiteral("4")));
        aircraftChosen.clear();
        QVERIFY(!price_lookup(db, [&] { return aircraftChosen; }).idStartsWith(QStringLiteral("4")));
    }

    // The logbook dialogs' checks: IFR equipment by registration and a
    // taken group id.
    void ifrAircraftAndFlightGroups()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        add_aircraft(db, 1, QStringLiteral("OM-M"), false, false);
        add_aircraft(db, 3, QStringLiteral("OM-I"), false, false);
        add_aircraft(db, 4, QStringLiteral("OM-A"), false, false);
        add_aircraft(db, 5, QStringLiteral("it's"), false, false);
        // No aircraft is IFR-equipped until the update below, so the list starts empty.
        QCOMPARE(ifr_registrations(db), QStringList());
        // Marks 3, 4 and 5 as IFR-equipped. "it's" carries a quote to check that registrations are
        // not pasted into SQL.
        db.exec(QStringLiteral("UPDATE lietadlo SET ifr = ? WHERE ID IN (3, 4, 5)"), {true});
        // In the Slovak alphabetical order, whatever the case.
        QCOMPARE(ifr_registrations(db), (QStringList{QStringLiteral("it's"), QStringLiteral("OM-A"), QStringLiteral("OM-I")}));
        const struct {
            const char *registration;
            bool ifr;
        } cases[] = {{"OM-I", true},  {"OM-A", true}, {"it's", true},         {"OM-M", false},
                     {"om-a", false}, {"", false},    {"x' OR '1'='1", false}};
        for (const auto &c : cases) QCOMPARE(has_ifr_equipment(db, QString::fromLatin1(c.registration)), c.ifr);

        QVERIFY(!flight_group_exists(db, 7));
        // A let row with id_skupina 7 takes group 7. Groups 8 and 0 stay free.
        db.insert(QStringLiteral("let"), {{QStringLiteral("kniha"), 1}, {QStringLiteral("id_skupina"), 7}});
        QVERIFY(flight_group_exists(db, 7));
        QVERIFY(!flight_group_exists(db, 8));
        QVERIFY(!flight_group_exists(db, 0));
    }

    // Empty input, ids that are no whole numbers and hostile texts find
    // nothing, raise nothing and change no row.
    void oddInputFindsNothingAndChangesNothing()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // Every lookup kind gets at least one row, so an odd input that slipped through as "match
        // all" or as SQL would find something or change a count.
        addMembers(db);
        add_aircraft(db, 1, QStringLiteral("OM-G"), true, false);
        add_price(db, 1, 1, QStringLiteral("aeroklubová"), QStringLiteral("12.50"));
        const QStringList tables = {QStringLiteral("osoba"), QStringLiteral("lietadlo"), QStringLiteral("cena"),
                                    QStringLiteral("typ_letu")};
        QList<qint64> before;
        // Row counts per table, taken before the odd inputs, are compared at the end. An id such
        // as "1;DELETE FROM osoba" would lower osoba's count if it were run.
        for (const QString &t : tables) before << row_count(db, t);

        for (const QString &id : kOddIds) {
            for (const NamedPair &p : kNamedPairs) QCOMPARE(p.get(db, id), std::nullopt);
            QCOMPARE(get_member_display_name_by_id(db, id), std::nullopt);
            // Ids that name no member give "0.00", as in memberBalanceText_data.
            QCOMPARE(get_member_balance_text(db, id), QStringLiteral("0.00"));
            // Kinds 1 to 4 are every kind used in aircraftByKind_data.
            for (int kind = 1; kind <= 4; ++kind)
                QCOMPARE(get_aircraft_registration_by_id(db, static_cast<AircraftKind>(kind), id), std::nullopt);
            // The odd value is tried both as the price id and as the aircraft.
            QCOMPARE(get_price_text_by_id(db, QStringLiteral("1"), id), std::nullopt);
            QCOMPARE(get_price_text_by_id(db, id, QStringLiteral("1")), std::nullopt);
        }
        QStringList texts = kTrickyLabels;
        // The tricky labels were not added to any table here, so with the empty text none of them
        // may match any shipped label.
        texts << QString();
        for (const QString &text : texts) {
            for (const NamedPair &p : kNamedPairs) QCOMPARE(p.find(db, text), std::nullopt);
            QCOMPARE(find_member_id_by_display_name(db, text), std::nullopt);
            QCOMPARE(find_aircraft_id_by_registration(db, AircraftKind::Any, text), std::nullopt);
            QCOMPARE(find_price_id_by_text(db, QStringLiteral("1"), text), std::nullopt);
        }
        for (int i = 0; i < tables.size(); ++i) QCOMPARE(row_count(db, tables[i]), before[i]);
    }

private:
    // Members 1 and 2 are namesakes, and only 2 has a JIK. Member 3's name holds a quote, member
    // 4's JIK holds a slash and its balance a decimal comma, and member 5's balance sits on a half
    // cent.
    static void addMembers(const Db &db)
    {
        add_member(db, 1, QStringLiteral("Novák Ján"), QString(), QStringLiteral("12.50"));
        add_member(db, 2, QStringLiteral("Novák Ján"), QStringLiteral("X"), QString());
        add_member(db, 3, QStringLiteral("O\"Brien Pat"), QString(), QStringLiteral("-7.500"));
        add_member(db, 4, QStringLiteral("Nováková Eva"), QStringLiteral("A/B"), QStringLiteral("12,5"));
        add_member(db, 5, QStringLiteral("Drobný Ivan"), QString(), QStringLiteral("0.125"));
    }
};

VELMORA_TEST_MAIN(TestLookups)
#include "test_lookups.moc"
