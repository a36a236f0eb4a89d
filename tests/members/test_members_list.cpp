/*
 * Checks the members list helpers: the filter panel's choices turned into filter conditions, the
 * quick search, the per-category counts, the fee year, mail links and the members right. The
 * surnames helper runs conditions the way the members window does, over all osoba rows with the
 * member column kinds, ordered by ID, and returns the surnames found. Most functions build a fresh
 * club per data row, so rows do not see each other's members or marks. Settings and the clock come
 * from a test::Script and from settings(), which the functions set before use.
 */
#include <QSqlQuery>
#include <QUrlQuery>

#include "core/settings/settings.h"
#include "members/member_list.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

// Lets MemberFilterChoices travel as a QTest data column.
Q_DECLARE_METATYPE(velmora::MemberFilterChoices)

namespace {

// Adds a member, then sets the given columns on that member's row when any are given.
void member(const Db &db, qint64 id, const QString &surname, const QList<Field> &fields = {})
{
    test::add_member(db, id, surname);
    if (!fields.isEmpty()) db.update(QStringLiteral("osoba"), fields, QStringLiteral("ID = ?"), {id});
}

// A Field setting the named osoba column to true.
Field on(const char *field) { return {QString::fromLatin1(field), true}; }

// The members list as its window runs it: every osoba row, filtered.
QStringList surnames(const Db &db, const QList<FilterCondition> &filter)
{
    // The query gets its base SQL, column kinds, filter and ID order, and is attached to the
    // database before it runs.
    ListQuery q;
    q.baseSql = QStringLiteral("SELECT * from osoba ");
    q.kinds = member_column_kinds();
    q.filter = filter;
    q.order = {{QStringLiteral("ID")}};
    q.attach(db);
    QSqlQuery r = q.run(db);
    QStringList out;
    while (r.next()) out << r.value(QStringLiteral("priezvisko")).toString();
    return out;
}

// A small club for the panel: two glider instructors (one a junior), a
// junior motor pilot, a member of no section, a parachutist in debt who
// tows, and a balloonist carrying the selection mark.
void panel_club(const Db &db)
{
    // The role choices map to columns: role 0 to i_, role 1 to z_ and role 2 to p_ of each
    // section, as the rows below show.
    member(db, 1, QStringLiteral("Novák"), {on("prislusnost_bezmoto"), on("i_bmoto"), on("junior"), on("aktivny_zaznam")});
    member(db, 2, QStringLiteral("Nováková"), {on("prislusnost_bezmoto"), on("i_bmoto"), {QStringLiteral("pohlavie"), 1}});
    member(db, 3, QStringLiteral("Ivanov"), {on("prislusnost_moto"), on("p_moto"), on("junior")});
    member(db, 4, QStringLiteral("Horák"), {on("aktivny_zaznam")});
    member(db, 5, QStringLiteral("Čierny"),
           {on("prislusnost_para"), on("prislusnost_bezmoto"), on("z_bmoto"), on("junior"), on("v_minuse"), on("vlekar")});
    member(db, 6, QStringLiteral("Kováč"), {on("prislusnost_balon"), on("i_balon"), on("pravo_hlasovat")});
}

}  // namespace

class TestMembersList : public QObject {
    Q_OBJECT
private slots:
    void init() { program_state().rights[kRightMembers] = true; }

    void filterPanelGivesExactlyTheChosenSet_data()
    {
        QTest::addColumn<MemberFilterChoices>("choices");
        QTest::addColumn<QStringList>("expected");
        MemberFilterChoices c;
        // Nothing chosen gives all six in ID order.
        QTest::newRow("nothing: all, no condition") << c << QStringList{"Novák", "Nováková", "Ivanov", "Horák", "Čierny", "Kováč"};
        c = {};
        c.bezmoto = true;
        c.rolaBezmoto = 0;
        c.junior = true;
        // Both glider instructors match the section and role; junior leaves only Novák.
        QTest::newRow("bezmotor. + inštruktor + junior") << c << QStringList{"Novák"};
        c = {};
        c.bezPrislusnosti = true;
        // Horák is the only member with no prislusnost column set.
        QTest::newRow("bez príslušnosti") << c << QStringList{"Horák"};
        c = {};
        c.pohlavie = 1;
        QTest::newRow("žena") << c << QStringList{"Nováková"};
        c.pohlavie = 0;
        c.aktivny = true;
        // pohlavie 0 with aktivny leaves the two active members, both with pohlavie 0.
        QTest::newRow("muž + aktívny") << c << QStringList{"Novák", "Horák"};
        c = {};
        c.vMinuse = true;
        c.vlekar = true;
        c.para = true;
        QTest::newRow("mínus + vlekár + para") << c << QStringList{"Čierny"};
        c = {};
        c.moto = true;
        c.rolaMoto = 2;
        QTest::newRow("motorový + pilot") << c << QStringList{"Ivanov"};
        c = {};
        c.bezmoto = true;
        c.rolaBezmoto = 1;
        // Čierny is the only member with z_bmoto.
        QTest::newRow("bezmotor. + žiak") << c << QStringList{"Čierny"};
        c = {};
        c.balon = true;
        c.rolaBalon = 0;
        QTest::newRow("balónový + inštruktor") << c << QStringList{"Kováč"};
        c = {};
        c.membershipType = QStringLiteral("riadny");
        // A chosen type filters on the selection mark, and Kováč is the only marked member.
        QTest::newRow("type: the selection mark") << c << QStringList{"Kováč"};
        c.junior = true;
        // Kováč is not a junior, so the two conditions together match nobody.
        QTest::newRow("type and junior: none") << c << QStringList{};
    }
    void filterPanelGivesExactlyTheChosenSet()
    {
        QFETCH(MemberFilterChoices, choices);
        QFETCH(QStringList, expected);
        test::TempClubDb club;
        panel_club(club.db());
        const QList<FilterCondition> conditions = member_filter_conditions(choices);
        QCOMPARE(surnames(club.db(), conditions), expected);
        // Nothing chosen is "Deaktivovať": the list unfiltered.
        QCOMPARE(conditions.isEmpty(), expected.size() == 6);
    }

    // "Aktivovať" with a type runs "Výber podľa členstva" for the fee year
    // first; its marks then join the panel's conditions.
    void activateWithTypeSelectsPaidMembersFirst()
    {
        test::TempClubDb club;
        test::Script script;
        // In June 2025 with predosly_rok off the fee year is 2025, so riadny fees for 2025 count;
        // member 4's 2024 fee and member 5's hosťujúci fee do not.
        script.setNow(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
        settings().predosly_rok = false;
        panel_club(club.db());
        for (const auto &[id, type, year] : {std::tuple{1, "riadny", 2025}, std::tuple{3, "riadny", 2025}, std::tuple{4, "riadny", 2024},
                                             std::tuple{5, "hosťujúci", 2025}})
            club.db().insert(
                QStringLiteral("clenstvo"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("za_rok"), year}, {QStringLiteral("typ_clenstva"), QString::fromUtf8(type)}});
        MemberFilterChoices c;
        c.membershipType = QStringLiteral("riadny");
        c.junior = true;
        QList<FilterCondition> conditions;
        // Activation marks members 1 and 3 and clears Kováč's mark; with junior, Novák and Ivanov
        // remain, while Čierny, a junior without the mark, does not.
        QVERIFY(activate_member_filter(club.db(), c, &conditions));
        QCOMPARE(surnames(club.db(), conditions), (QStringList{"Novák", "Ivanov"}));

        // Without a type nothing is written: the old marks stay.
        c.membershipType.clear();
        c.junior = false;
        c.bezPrislusnosti = true;
        QVERIFY(activate_member_filter(club.db(), c, &conditions));
        QCOMPARE(surnames(club.db(), conditions), QStringList{"Horák"});
        // The two marks from the first activation, members 1 and 3, are still there.
        QCOMPARE(test::count_rows(club.db(), QStringLiteral("osoba"), QStringLiteral("pravo_hlasovat = ?"), {true}), 2);
    }

    void quickSearchMatchesSurnamePrefixLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Matching is a case-insensitive prefix of the surname, so nov, NOVÁ and novák all find
        // both Nováks.
        QTest::newRow("nov") << "nov" << QStringList{"Novák", "Nováková"};
        QTest::newRow("NOVÁ") << "NOVÁ" << QStringList{"Novák", "Nováková"};
        QTest::newRow("novák") << "novák" << QStringList{"Novák", "Nováková"};
        QTest::newRow("č folded") << "čie" << QStringList{"Čierny"};
        // % and _ are matched as characters, not as wildcards, and a quote in the text finds
        // O'Neil.
        QTest::newRow("percent literal") << "%" << QStringList{"%Sto"};
        QTest::newRow("underscore literal") << "_" << QStringList{"_Spod"};
        QTest::newRow("quote") << "O'" << QStringList{"O'Neil"};
        QTest::newRow("empty: everybody") << "" << QStringList{"Novák", "Nováková", "Ivanov", "Čierny", "%Sto", "_Spod", "O'Neil"};
    }
    void quickSearchMatchesSurnamePrefixLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        test::TempClubDb club;
        int id = 0;
        for (const char *s : {"Novák", "Nováková", "Ivanov", "Čierny", "%Sto", "_Spod", "O'Neil"})
            member(club.db(), ++id, QString::fromUtf8(s));
        QCOMPARE(surnames(club.db(), member_quick_search(text)), expected);
    }

    // An inactive member, a junior woman in two sections.
    void dajPocetCountsEveryCategory_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        // Expected count for each category number 0 to 17 over the five members below; -1 counts
        // nothing.
        const int expected[] = {0, 5, 3, 2, 2, 2, 1, 1, 1, 2, 1, 1, 2, 1, 0, 1, 0, 0};
        for (int n = 0; n <= 17; ++n) QTest::addRow("%d", n) << n << expected[n];
        QTest::newRow("-1") << -1 << 0;
    }
    void dajPocetCountsEveryCategory()
    {
        QFETCH(int, n);
        QFETCH(int, count);
        test::TempClubDb club;
        member(club.db(), 1, QStringLiteral("A"), {on("prislusnost_moto"), on("aktivny_zaznam")});
        member(club.db(), 2, QStringLiteral("B"),
               {on("prislusnost_moto"), on("prislusnost_bezmoto"), on("junior"), on("aktivny_zaznam"), {QStringLiteral("pohlavie"), 1}});
        member(club.db(), 3, QStringLiteral("C"), {on("prislusnost_bezmoto"), on("junior")});
        member(club.db(), 4, QStringLiteral("D"), {on("prislusnost_balon"), {QStringLiteral("pohlavie"), 1}});
        member(club.db(), 5, QStringLiteral("E"), {on("aktivny_zaznam")});
        // daj_pocet returns the count for category n in this club.
        QCOMPARE(daj_pocet(club.db(), n), count);
    }

    void feeYearAndCaption()
    {
        // With the previous-year flag the fee year is one before the date's year: 31 Dec 2025
        // gives 2024.
        QCOMPARE(member_fee_year(QDate(2025, 1, 1), false), 2025);
        QCOMPARE(member_fee_year(QDate(2025, 12, 31), true), 2024);
        QCOMPARE(unpaid_fees_caption(2024), QStringLiteral("Nezaplatené členské za rok 2024"));
        test::Script script;
        script.setNow(QDateTime(QDate(2025, 3, 1), QTime(8, 0)));
        // The form without arguments takes the date from the script's clock and the flag from
        // predosly_rok: on 1 Mar 2025 it gives 2024, then 2025.
        settings().predosly_rok = true;
        QCOMPARE(member_fee_year(), 2024);
        settings().predosly_rok = false;
        QCOMPARE(member_fee_year(), 2025);
    }

    // "Všetkým": the first address after "mailto:", the others in bcc; an
    // address holding "?" or "&" stays one value and adds no header.
    void emailToAllEncodesEveryAddress()
    {
        test::Script script;
        QVERIFY(email_all_members({QStringLiteral("a@x.sk"), QString(), QStringLiteral("bez zavináča"), QStringLiteral("b?c&d=e@y.sk"),
                                   QStringLiteral("č@z.sk")}));
        QCOMPARE(script.urls.size(), 1);
        const QUrl url = script.urls[0];
        QCOMPARE(url.toEncoded(),
                 QByteArray("mailto:a@x.sk?bcc=b%3Fc%26d%3De@y.sk%3B%20%C4%8D@z.sk&subject=Spr%C3%A1va%20syst%C3%A9mu%20Velmora&body="));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("a@x.sk"));
        const QUrlQuery query(url);
        // Exactly three items: bcc, subject and an empty body.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 3);
        QCOMPARE(query.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded), QStringLiteral("b?c&d=e@y.sk; č@z.sk"));
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Správa systému Velmora"));
        // Success shows no message.
        QVERIFY(script.messages.isEmpty());
    }

    void emailEdgeCases()
    {
        test::Script script;
        // With no usable address the call returns false, opens no link and shows one message.
        QVERIFY(!email_all_members({QString(), QStringLiteral("nikto")}));
        QVERIFY(script.urls.isEmpty());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNoEmailAddresses)});

        // One address: no bcc, no subject.
        QVERIFY(email_all_members({QStringLiteral("a@x.sk")}));
        QCOMPARE(script.urls.last().toEncoded(), QByteArray("mailto:a@x.sk"));
        // "Členovi": the stored text as one encoded address.
        QCOMPARE(member_email_url(QStringLiteral("a&b?subject=x@y.sk")).toEncoded(), QByteArray("mailto:a%26b%3Fsubject%3Dx@y.sk"));
    }

    void rightIsNeeded()
    {
        test::Script script;
        program_state().rights[kRightMembers] = false;
        // Without the right the check returns false and shows the missing right text.
        QVERIFY(!ensure_members_right());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNoMembersRight)});
    }
};

VELMORA_TEST_MAIN(TestMembersList)
#include "test_members_list.moc"
