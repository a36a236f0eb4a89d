/*
 * Checks the member selection routines, which write their result as the pravo_hlasovat mark on
 * osoba rows, and the check of paid memberships over a span of years. Each function builds a fresh
 * club in a temporary database, records fees as clenstvo rows keyed by member ID, runs one
 * selection and reads the marks back through marked(). A new selection replaces the marks of the
 * one before, so several calls in a row each show only their own result. Settings and program
 * rights are shared, so init grants the members right before every function and the functions that
 * change settings set them back.
 */
#include <QSqlQuery>

#include "core/settings/settings.h"
#include "members/member_list.h"
#include "members/member_selections.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The two membership types; kRiadny is the type asked for, and kHostujuci stands for a fee of any
// other type.
const QString kRiadny = QStringLiteral("riadny");
const QString kHostujuci = QStringLiteral("hosťujúci");

// Adds one clenstvo row; its ID column holds the member's ID, so a member has one row for each fee
// paid.
void fee(const Db &db, qint64 member, const QString &type, int year)
{
    db.insert(QStringLiteral("clenstvo"),
              {{QStringLiteral("ID"), member}, {QStringLiteral("za_rok"), year}, {QStringLiteral("typ_clenstva"), type}});
}

// Reads the selection mark: the IDs of every osoba row with pravo_hlasovat true, in ascending
// order so they compare directly with sorted expected lists.
QList<qint64> marked(const Db &db)
{
    QList<qint64> ids;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID FROM osoba WHERE pravo_hlasovat = ? ORDER BY ID"), {true});
    while (q.next()) ids << q.value(0).toLongLong();
    return ids;
}

// Five members; fees of 2022 to 2025 in various types. Member 5 pays
// nothing; member 4 paid 2024 in the other type only.
void fee_club(const Db &db)
{
    for (int id = 1; id <= 5; ++id) test::add_member(db, id, QStringLiteral("Člen%1").arg(id));
    // For three years back from 2025 (2025, 2024, 2023) only member 1 has the riadny type in all
    // three: member 2 misses 2023, member 3 paid 2023 as hosťujúci, and member 4 paid nothing
    // riadny.
    for (int y : {2025, 2024, 2023}) fee(db, 1, kRiadny, y);
    for (int y : {2025, 2024, 2022}) fee(db, 2, kRiadny, y);
    for (int y : {2025, 2024}) fee(db, 3, kRiadny, y);
    fee(db, 3, kHostujuci, 2023);
    fee(db, 4, kHostujuci, 2024);
}

}  // namespace

class TestMemberSelections : public QObject {
    Q_OBJECT
private slots:
    // Runs before every function; withoutTheRightNothingChanges revokes the right, and this puts
    // it back for the next one.
    void init() { program_state().rights[kRightMembers] = true; }

    // Each row gives member 7's riadny years, the years paid in the other type, the number of
    // years asked for and whether the member passes with 2025 as the reference year.
    void membershipForLastYears_data()
    {
        QTest::addColumn<QList<int>>("riadny");
        QTest::addColumn<QList<int>>("other");
        QTest::addColumn<int>("years");
        QTest::addColumn<bool>("passes");
        QTest::newRow("2025 2024 2023") << QList<int>{2025, 2024, 2023} << QList<int>{} << 3 << true;
        // Three riadny years, but 2023 is missing, so the span 2025 to 2023 is not covered.
        QTest::newRow("2025 2024 2022") << QList<int>{2025, 2024, 2022} << QList<int>{} << 3 << false;
        QTest::newRow("other type does not count") << QList<int>{2025, 2024} << QList<int>{2023} << 3 << false;
        // A second 2025 row leaves only two distinct years, and 2023 is still missing.
        QTest::newRow("a year twice is no third year") << QList<int>{2025, 2025, 2024} << QList<int>{} << 3 << false;
        // 2026 lies outside the span counted back from 2025, so it cannot stand in for 2023.
        QTest::newRow("next year is no substitute") << QList<int>{2026, 2025, 2024} << QList<int>{} << 3 << false;
        QTest::newRow("older years beyond the three") << QList<int>{2025, 2024, 2023, 2010} << QList<int>{} << 3 << true;
        QTest::newRow("one year") << QList<int>{2025} << QList<int>{} << 1 << true;
        // With zero or fewer years asked for, the check passes even for a member with no fees at
        // all.
        QTest::newRow("zero years: everyone") << QList<int>{} << QList<int>{} << 0 << true;
        QTest::newRow("negative: everyone") << QList<int>{} << QList<int>{} << -2 << true;
    }
    void membershipForLastYears()
    {
        QFETCH(QList<int>, riadny);
        QFETCH(QList<int>, other);
        QFETCH(int, years);
        QFETCH(bool, passes);
        test::TempClubDb club;
        test::add_member(club.db(), 7, QStringLiteral("Novák"));
        test::add_member(club.db(), 8, QStringLiteral("Iný"));
        for (int y : riadny) fee(club.db(), 7, kRiadny, y);
        for (int y : other) fee(club.db(), 7, kHostujuci, y);
        // Another member's fees count for nobody else.
        for (int y : {2025, 2024, 2023}) fee(club.db(), 8, kRiadny, y);
        // Explicit form: counts back from 2025, so 3 years means 2025, 2024 and 2023 in riadny.
        QCOMPARE(has_membership_for_last_years(club.db(), 7, kRiadny, years, 2025), passes);

        // With the settings: pocet_phomo years back from the fee year.
        test::Script script;
        // On 1 Feb 2026 with predosly_rok on, the fee year is 2025, so the settings form must give
        // the same answer as the explicit call above.
        script.setNow(QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
        settings().pocet_phomo = years;
        settings().predosly_rok = true;
        QCOMPARE(has_membership_for_last_years(club.db(), 7, kRiadny), passes);
        // The settings are shared with later functions, so their defaults are put back here.
        settings().pocet_phomo = 3;
        settings().predosly_rok = false;
    }

    void votingRightMarksExactlyThePassingMembers()
    {
        test::TempClubDb club;
        fee_club(club.db());
        // Member 5 is marked before the first selection to show that a selection clears marks it
        // does not set.
        club.db().exec(QStringLiteral("UPDATE osoba SET pravo_hlasovat = ? WHERE ID = ?"), {true, 5});
        QVERIFY(select_voting_right(club.db(), kRiadny, 3, 2025));
        QCOMPARE(marked(club.db()), QList<qint64>{1});
        // Two years (2025, 2024) are now enough for members 1, 2 and 3; member 3's hosťujúci 2023
        // plays no part.
        QVERIFY(select_voting_right(club.db(), kRiadny, 2, 2025));
        QCOMPARE(marked(club.db()), (QList<qint64>{1, 2, 3}));
        // Zero years lets every member pass, so all five are marked, member 5 with no fees
        // included.
        QVERIFY(select_voting_right(club.db(), kRiadny, 0, 2025));
        QCOMPARE(marked(club.db()), (QList<qint64>{1, 2, 3, 4, 5}));
        // No type chosen and "Nie" to "Zopakovať zadanie?": the marks cleared.
        QVERIFY(select_voting_right(club.db(), QString(), 3, 2025));
        QCOMPARE(marked(club.db()), QList<qint64>{});
    }

    void paidAndUnpaidSelections()
    {
        test::TempClubDb club;
        fee_club(club.db());
        // Paid riadny for 2024 marks 1, 2 and 3; the hosťujúci call that follows replaces them
        // with member 4 alone.
        QVERIFY(select_paid_membership(club.db(), kRiadny, 2024));
        QCOMPARE(marked(club.db()), (QList<qint64>{1, 2, 3}));
        QVERIFY(select_paid_membership(club.db(), kHostujuci, 2024));
        QCOMPARE(marked(club.db()), QList<qint64>{4});
        // Any type paid for the year counts as paid.
        QVERIFY(select_unpaid_membership(club.db(), 2024));
        // For 2024 only member 5 paid nothing of any type.
        QCOMPARE(marked(club.db()), QList<qint64>{5});
        QVERIFY(select_unpaid_membership(club.db(), 2023));
        // For 2023 member 1 paid riadny and member 3 paid hosťujúci, which leaves 2, 4 and 5.
        QCOMPARE(marked(club.db()), (QList<qint64>{2, 4, 5}));
        // A label that looks like SQL is only a label.
        QVERIFY(select_paid_membership(club.db(), QStringLiteral("x\" OR 1=1 --"), 2024));
        // No member matches the odd label, so the call succeeds and leaves no marks.
        QCOMPARE(marked(club.db()), QList<qint64>{});
    }

    // Marking fails at the third member: the previous selection stays whole.
    void failureKeepsThePreviousSelection()
    {
        // The script records the error and message windows raised by the code, so they can be
        // counted and read back.
        test::TempClubDb club;
        test::Script script;
        fee_club(club.db());
        QVERIFY(select_paid_membership(club.db(), kHostujuci, 2024));
        // Makes an update of osoba fail whenever it would set the mark on member 3.
        test::inject_failure(club.db(), QStringLiteral("BEFORE UPDATE ON osoba"), QStringLiteral("NEW.ID = 3 AND NEW.pravo_hlasovat"));
        // Two years back from 2025 would mark 1, 2 and 3, and unpaid for 2022 would mark 1, 3, 4
        // and 5; both reach member 3, so both fail.
        QVERIFY(!select_voting_right(club.db(), kRiadny, 2, 2025));
        QVERIFY(!select_unpaid_membership(club.db(), 2022));
        // Neither failed call leaves marks on members 1 or 2 or clears member 4's mark from the
        // paid selection made before.
        QCOMPARE(marked(club.db()), QList<qint64>{4});
        // One error for each failed call, raised over the z_clen window, with the selection's
        // caption as its label, the unpaid one carrying its year.
        QCOMPARE(script.errors.size(), 2);
        QCOMPARE(script.errors[0].window, QStringLiteral("z_clen"));
        QCOMPARE(script.errors[0].label, QStringLiteral("Právo hlasovať"));
        QCOMPARE(script.errors[1].label, QStringLiteral("Nezaplatené členské za rok 2022"));
    }

    void withoutTheRightNothingChanges()
    {
        test::TempClubDb club;
        test::Script script;
        fee_club(club.db());
        QVERIFY(select_paid_membership(club.db(), kHostujuci, 2024));
        // Without the members right all three calls return false before writing, so member 4's
        // earlier mark stays.
        program_state().rights[kRightMembers] = false;
        QVERIFY(!select_voting_right(club.db(), kRiadny, 3, 2025));
        QVERIFY(!select_paid_membership(club.db(), kRiadny, 2025));
        QVERIFY(!select_unpaid_membership(club.db(), 2025));
        QCOMPARE(marked(club.db()), QList<qint64>{4});
        // Each refused call shows one message, the first of them the missing right text.
        QCOMPARE(script.messages.size(), 3);
        QCOMPARE(script.messages[0].text, QString::fromUtf8(kNoMembersRight));
    }
};

VELMORA_TEST_MAIN(TestMemberSelections)
#include "test_member_selections.moc"
