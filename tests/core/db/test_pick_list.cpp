/*
 * Checks pick_list_texts, which returns a pick list's texts for a kind number and an active-only
 * setting, against aircraft, people and code tables written by add_fixture. Record-list kinds are
 * data-driven through recordLists_data, code-table kinds 1 to 24 through codeTableLists_data, and
 * each data row gets a fresh club database. The expected lists show the rules. Items come in key
 * order, and a text repeated in another case shows once. A person with a JIK shows as name/JIK.
 * Aircraft sublists always leave out inactive aircraft, person lists only with the setting on, and
 * an unknown kind gives an empty list.
 */
#include "core/db/pick_list.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

struct Aircraft {
    int number;
    const char *registration;
    bool glider, tow, active;
};
// Rows go in in this order (the key order), not in number order.
const Aircraft kAircraft[] = {
    {5, "OM-G1", true, false, true},  {2, "OM-G2", true, false, false},  {3, "OM-T1", false, true, true}, {4, "OM-T2", false, true, false},
    {1, "OM-M1", false, false, true}, {6, "OM-M2", false, false, false}, {7, "om-g1", true, false, true},  // the same text in other case
};

struct Person {
    int number;
    const char *name, *jik;
    bool active, tow, gliderInstructor, balloonInstructor, motorInstructor;
};
// Names repeat on purpose: rows 1 and 2 share a name and an empty JIK and must give one item, rows
// 3 and 4 share a name but differ in JIK and must give two, and rows 5 and 6 differ only in case
// and must give one.
const Person kPeople[] = {
    {7, "Horváth Eva", "", false, false, false, false, false},
    {1, "Novák Ján", "", true, true, false, false, false},
    {2, "Novák Ján", "", true, false, false, false, false},  // namesake without JIK: one item
    {3, "Kováč Peter", "A", true, false, true, false, false},
    {4, "Kováč Peter", "B", false, true, false, true, false},
    {5, "Čierny Ľubo", "", true, false, false, false, true},
    {6, "ČIERNY ĽUBO", "", false, false, false, false, true},  // Slovak letters in other case
};

// Indexed by kind: the 25 entries cover kinds 0 to 24. Entry k names the table whose labels kind k
// is expected to list. nullptr marks kinds that codeTableLists_data leaves out and that
// add_fixture skips.
const char *const kCodeTables[] = {
    nullptr,           nullptr,
    "typ_druhu_letu",  "typ_letu",
    nullptr,           nullptr,
    "typ_startu",      nullptr,
    "typ_ulohy",       nullptr,
    "typ_clenstva",    nullptr,
    "sposob_platby",   "typ_ceny",
    "typ_platby",      nullptr,
    "typ_vlastnictva", "typ_lietadla",
    "typ_PHM",         "letisko",
    nullptr,           "typ_kvalifikacie",
    "typ_cisla",       "typ_datumu",
    "typ_prehliadky",
};

// Inserts in array order, so generated keys follow the arrays and the expected lists can rely on
// that order.
void add_fixture(const Db &db)
{
    for (const Aircraft &a : kAircraft)
        db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), a.number},
                                               {QStringLiteral("imatrikulacia"), QString::fromUtf8(a.registration)},
                                               {QStringLiteral("bezmoto"), a.glider},
                                               {QStringLiteral("vlecna"), a.tow},
                                               {QStringLiteral("aktivny_zaznam"), a.active}});
    for (const Person &p : kPeople)
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), p.number},
                                            {QStringLiteral("spojene_pole"), QString::fromUtf8(p.name)},
                                            {QStringLiteral("JIK"), QString::fromUtf8(p.jik)},
                                            {QStringLiteral("aktivny_zaznam"), p.active},
                                            {QStringLiteral("vlekar"), p.tow},
                                            {QStringLiteral("i_bmoto"), p.gliderInstructor},
                                            {QStringLiteral("i_balon"), p.balloonInstructor},
                                            {QStringLiteral("i_moto"), p.motorInstructor}});
    // Each code table holds labels naming it, in an order that is not
    // alphabetical, and one repeated in other case.
    for (const char *table : kCodeTables) {
        if (!table) continue;
        const QString t = QString::fromLatin1(table);
        // Emptied first so each code table holds only the three labels below, whatever the new
        // database started with.
        db.exec(QStringLiteral("DELETE FROM ") + t);
        // For t = typ_letu the labels are "zz typ_letu", "typ_letu č" and "ZZ TYP_LETU". With ids
        // 1 to 3 the z-label comes first. The third differs from the first only in case, so only
        // the first two should be listed.
        const QStringList labels = {QStringLiteral("zz ") + t, t + QStringLiteral(" č"), QStringLiteral("ZZ ") + t.toUpper()};
        for (int i = 0; i < labels.size(); ++i) db.insert(t, {{QStringLiteral("id"), i + 1}, {QStringLiteral("text_"), labels[i]}});
    }
}

}  // namespace

class TestPickList : public QObject {
    Q_OBJECT
private slots:
    void recordLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<QStringList>("expected");
        using namespace pick_kinds;
        // Aircraft lists ignore the setting.
        for (const bool on : {false, true}) {
            const char *s = on ? "setting on" : "setting off";
            // OM-G2 is inactive and om-g1 repeats OM-G1 in another case, so only OM-G1 is left
            // even with the setting off.
            QTest::addRow("gliders, %s", s) << kGliders << on << QStringList{"OM-G1"};
            QTest::addRow("tow planes, %s", s) << kTowPlanes << on << QStringList{"OM-T1"};
            // Tow planes count as motor aircraft here; the inactive OM-T2 and OM-M2 drop out.
            QTest::addRow("motor aircraft, %s", s) << kMotorAircraft << on << QStringList{"OM-T1", "OM-M1"};
            // This list keeps inactive aircraft. Order is key order (numbers 5, 2, 3, 4, 1, 6),
            // and om-g1 folds into OM-G1.
            QTest::addRow("all aircraft, %s", s) << kAllAircraft << on << QStringList{"OM-G1", "OM-G2", "OM-T1", "OM-T2", "OM-M1", "OM-M2"};
        }
        QTest::newRow("members, setting off") << kMembers << false
                                              << QStringList{"Horváth Eva", "Novák Ján", "Kováč Peter/A", "Kováč Peter/B", "Čierny Ľubo"};
        // The setting drops the inactive Horváth Eva and Kováč Peter/B. Čierny Ľubo stays because
        // row 5 is active, though row 6 is not.
        QTest::newRow("members, setting on") << kMembers << true << QStringList{"Novák Ján", "Kováč Peter/A", "Čierny Ľubo"};
        QTest::newRow("tow pilots, setting off") << kTowPilots << false << QStringList{"Novák Ján", "Kováč Peter/B"};
        QTest::newRow("tow pilots, setting on") << kTowPilots << true << QStringList{"Novák Ján"};
        // Kováč Peter/B has i_balon but not i_bmoto and still appears, so this list takes either
        // flag.
        QTest::newRow("glider instructors, setting off") << kGliderInstructors << false << QStringList{"Kováč Peter/A", "Kováč Peter/B"};
        QTest::newRow("glider instructors, setting on") << kGliderInstructors << true << QStringList{"Kováč Peter/A"};
        QTest::newRow("motor instructors, setting off") << kMotorInstructors << false << QStringList{"Čierny Ľubo"};
        QTest::newRow("motor instructors, setting on") << kMotorInstructors << true << QStringList{"Čierny Ľubo"};
        // Kinds 0 and 25 lie outside the table's 1 to 24 and must give an empty list rather than
        // throw.
        QTest::newRow("kind 0") << 0 << false << QStringList{};
        QTest::newRow("kind 25") << 25 << false << QStringList{};
    }
    void recordLists()
    {
        QFETCH(int, kind);
        QFETCH(bool, activeOnly);
        QFETCH(QStringList, expected);
        test::TempClubDb club;
        add_fixture(club.db());
        QCOMPARE(pick_list_texts(club.db(), kind, activeOnly), expected);
    }

    void codeTableLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        for (int kind = 1; kind <= 24; ++kind)
            if (kCodeTables[kind]) QTest::addRow("%d %s", kind, kCodeTables[kind]) << kind << QString::fromLatin1(kCodeTables[kind]);
    }
    void codeTableLists()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        test::TempClubDb club;
        add_fixture(club.db());
        // The uppercase third label is left out as a repeat of the first, and id order, not
        // alphabetic order, puts "zz ..." first.
        const QStringList expected = {QStringLiteral("zz ") + table, table + QStringLiteral(" č")};
        QCOMPARE(pick_list_texts(club.db(), kind, false), expected);
        // The fixture sets only id and text_ in code tables, so the active-only setting must not
        // change the list.
        QCOMPARE(pick_list_texts(club.db(), kind, true), expected);
        club.db().exec(QStringLiteral("DELETE FROM ") + table);
        QCOMPARE(pick_list_texts(club.db(), kind, false), QStringList());
    }

    void namesakesWithJikStayApart()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // One name with JIKs X, Y and x and no other fields set. X and x differ only in case, so
        // two items are expected.
        for (const auto &[number, jik] : {std::pair{1, "X"}, std::pair{2, "Y"}, std::pair{3, "x"}})
            db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), number},
                                                {QStringLiteral("spojene_pole"), QStringLiteral("Novák Ján")},
                                                {QStringLiteral("JIK"), QString::fromLatin1(jik)}});
        QCOMPARE(pick_list_texts(db, pick_kinds::kMembers, false), (QStringList{"Novák Ján/X", "Novák Ján/Y"}));
    }
};

VELMORA_TEST_MAIN(TestPickList)
#include "test_pick_list.moc"
