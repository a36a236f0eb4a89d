/*
 * Tests deleting glider and motor flights on a temporary club database. Each test builds a club
 * with add_club and then writes an aerotow, either row by row with record_aerotow or through the
 * recording routine with club_with_recorded_aerotow, before deleting it. A Script queues the
 * answers to the two questions, the OK/Cancel box captioned "zmazanie záznamu" and the "Potvrdenie
 * vymazania" confirmation, and collects messages and errors. Replacing interaction().messageBox
 * instead lets a test act while a question is still open. Results are checked by row counts,
 * balances, engine hours and whole-database snapshots, so a declined or failed deletion must leave
 * every row as it was.
 */
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/flight_recording.h"
#include "flights/flight_test_data.h"
#include "members/balances.h"
#include "members/cashbook_deletion.h"
#include "support/club_fixtures.h"
#include "support/flight_entries.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Holds the ids of the two let rows of one aerotow; both are 0 until record_aerotow sets them.
struct Aerotow {
    qint64 tow = 0, glider = 0;
};

// Pilot 1 with second person 2 on glider 10, towed by pilot 3 in tow plane
// 20; members 1 and 2 pay the glider leg from their accounts, the tow pilot
// pays his leg in cash. Balances and engine hours are as after recording.
Aerotow record_aerotow(const Db &db, qint64 group = 7, bool gliderCarriesGroup = true)
{
    // The tow leg is written first because the glider leg takes the tow's id as its link. Both
    // legs share the payment group unless gliderCarriesGroup is false; then only the tow row
    // refers to the group.
    Leg towLeg = leg(1, 3, 20, 12, 0, group, true);
    Aerotow a;
    a.tow = add_flight(db, towLeg);
    Leg gliderLeg = leg(0, 1, 10, 45, a.tow, gliderCarriesGroup ? group : 0, true);
    gliderLeg.secondPerson = QStringLiteral("Druhý Ján");
    a.glider = add_flight(db, gliderLeg);
    // The later checks show what these charges leave: member 1 goes from 100.000 to 80.000 and
    // member 2 from 50.000 to 34.500. Member 3's 12.00 in cash leaves his 30.000 untouched.
    add_payment(db, group, 1, QStringLiteral("20.00"), true);
    add_payment(db, group, 2, QStringLiteral("15.50"), true);
    add_payment(db, group, 3, QStringLiteral("12.00"), false);
    add_logbook_row(db, a.glider, 1, gliderLeg);
    add_logbook_row(db, a.glider, 2, gliderLeg);
    add_logbook_row(db, a.tow, 3, towLeg);
    // These are the hours the recording would leave: 10:00 plus the 45 glider minutes, and 100:00
    // plus the 12 tow minutes. A deletion has to bring them back to 10:00 and 100:00.
    db.update(QStringLiteral("lietadlo"), {{QStringLiteral("motohodiny"), QStringLiteral("10:45")}}, QStringLiteral("ID = 10"), {});
    db.update(QStringLiteral("lietadlo"), {{QStringLiteral("motohodiny"), QStringLiteral("100:12")}}, QStringLiteral("ID = 20"), {});
    return a;
}

// Sets up three members with opening balances of 100, 50 and 30, glider 10 at 10:00 and tow plane
// 20 at 100:00. These are the values the deletion tests expect to see again.
void add_club(const Db &db)
{
    add_member(db, 1, QStringLiteral("Pilot"), QStringLiteral("100.000"));
    add_member(db, 2, QStringLiteral("Druhý"), QStringLiteral("50.000"));
    add_member(db, 3, QStringLiteral("Vlekár"), QStringLiteral("30.000"));
    add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false, QStringLiteral("10:00"), 7);
    add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true, QStringLiteral("100:00"));
}

// The aerotow of record_aerotow as the dialog hands it to the recording.
GliderFlightEntry recorded_aerotow_entry()
{
    // The amounts use the dialog's decimal comma. 20,00 plus 15,50 makes the 35,50 price, and the
    // tow's 12,00 is paid in cash by member 3.
    GliderFlightEntry e = aerotow_flight();
    e.pilotDisplay = QStringLiteral("Pilot Ján");
    e.secondPersonDisplay = QStringLiteral("Druhý Ján");
    e.landingTime = QStringLiteral("10:45");
    e.minutes = QStringLiteral("45");
    e.price = QStringLiteral("35,50");
    e.payers[0] = {QStringLiteral("1"), QStringLiteral("20,00"), true};
    e.payers[1] = {QStringLiteral("2"), QStringLiteral("15,50"), true};
    e.tow->payers[0] = {QStringLiteral("3"), QStringLiteral("12,00"), false};
    return e;
}

// The club with the aerotow of recorded_aerotow_entry written by the
// recording routine; the glider row's id_let, 0 when it was not written.
qint64 club_with_recorded_aerotow(const Db &db)
{
    add_club(db);
    // A refused recording yields 0, so callers check glider > 0 before deleting anything.
    if (!add_glider_logbook_flight(db, recorded_aerotow_entry())) return 0;
    // kniha = 0 picks the glider row out of the two let rows.
    return int_of(db.scalar(QStringLiteral("SELECT id_let FROM let WHERE kniha = 0")));
}

QStringList without_history(QStringList rows)
{
    // Drops the balance-history rows from a snapshot. A deletion adds refund rows to that table
    // instead of removing the charge rows.
    rows.removeIf([](const QString &r) { return r.startsWith(u"obraty|"); });
    return rows;
}

}  // namespace

class TestFlightDeletion : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each one starts with the flights right.
    // withoutTheFlightsRightNothingIsAsked clears it for itself.
    void init() { program_state().rights[kRightFlights] = true; }

    void aerotowGoesWithRefundsToAccountPayersOnly()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const Aerotow a = record_aerotow(db);
        // Another flight of the same pilot, glider, day and length stays.
        const Leg twin = leg(0, 1, 10, 45, 0, 0, false);
        // The twin gets its own logbook row. Both rows must survive, which shows the deletion
        // picks rows by id rather than by matching pilot, glider and length.
        const qint64 other = add_flight(db, twin);
        const qint64 otherLog = add_logbook_row(db, other, 1, twin);
        QCOMPARE(balance_of(db, 1), QStringLiteral("80.000"));

        Script s;
        // Queues OK for the first question and Yes for the confirmation.
        s.answer(kOk).answer(kYes);
        QCOMPARE(delete_glider_flight(db, a.glider), DeletionOutcome::Deleted);

        // Only the twin's let row is left, so the glider row and its tow row were both deleted.
        QCOMPARE(count_rows(db, QStringLiteral("let")), 1);
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("id_let = ?"), {other}), 1);
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let")), 0);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 0);
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik")), 1);
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik"), QStringLiteral("id_zapisnik = ?"), {otherLog}), 1);
        // The refunds restore the opening balances: 80.000 plus 20.00 gives 100.000, and 34.500
        // plus 15.50 gives 50.000.
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(balance_of(db, 2), QStringLiteral("50.000"));
        QCOMPARE(balance_of(db, 3), QStringLiteral("30.000"));
        // Each refund leaves its history row; the cash payer has none.
        QCOMPARE(count_rows(db, QStringLiteral("obraty"), QStringLiteral("ID = 1")), 1);
        QCOMPARE(count_rows(db, QStringLiteral("obraty"), QStringLiteral("ID = 2")), 1);
        QCOMPARE(count_rows(db, QStringLiteral("obraty"), QStringLiteral("ID = 3")), 0);
        // The 45 and 12 minutes are taken back from 10:45 and 100:12.
        QCOMPARE(hours_of(db, 10), QStringLiteral("10:00"));
        QCOMPARE(hours_of(db, 20), QStringLiteral("100:00"));

        // Exactly two questions are shown, the first as an OK/Cancel box, and there is no error
        // report.
        QCOMPARE(s.messages.size(), 2);
        QCOMPARE(s.messages[0].caption, QStringLiteral("zmazanie záznamu"));
        QCOMPARE(s.messages[0].kind, int(kOkCancel));
        QCOMPARE(s.messages[1].caption, QStringLiteral("Potvrdenie vymazania"));
        QVERIFY(s.errors.isEmpty());
    }

    void recordedAerotowIsUndoneCompletely()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const QStringList before = snapshot(db);
        Script s;
        QVERIFY(add_glider_logbook_flight(db, recorded_aerotow_entry()));
        // There is one cash-book row for each account payer; the tow's cash payment writes none.
        // Member 2 is charged 15.50, going from 50.000 to 34.500.
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 2);
        QCOMPARE(balance_of(db, 2), QStringLiteral("34.500"));
        const qint64 glider = int_of(db.scalar(QStringLiteral("SELECT id_let FROM let WHERE kniha = 0")));
        const QStringList recorded = snapshot(db);

        // No at the confirmation gives RolledBack, and the snapshot still matches the recorded
        // state.
        s.answer(kOk).answer(kNo);
        QCOMPARE(delete_glider_flight(db, glider), DeletionOutcome::RolledBack);
        QCOMPARE(snapshot(db), recorded);

        s.answer(kOk).answer(kYes);
        QCOMPARE(delete_glider_flight(db, glider), DeletionOutcome::Deleted);
        // Every row, balance and engine-hours value as before the flight;
        // only the balance history keeps the charges and their refunds.
        QCOMPARE(without_history(snapshot(db)), without_history(before));
        // Members 1 and 2 each end with a charge row and a refund row in obraty. Member 3, who
        // paid cash, has neither.
        QCOMPARE(count_rows(db, QStringLiteral("obraty"), QStringLiteral("ID IN (1, 2)")), 4);
        QCOMPARE(count_rows(db, QStringLiteral("obraty"), QStringLiteral("ID = 3")), 0);
        QVERIFY(s.errors.isEmpty());
    }

    void declinedAnswersLeaveTheDatabaseAsItWas_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("questions");
        // Cancel at the first question ends at once: the second answer is never used and only one
        // box appears. OK followed by No asks both questions and rolls back.
        QTest::newRow("Zrušiť at the first") << int(kCancel) << int(kNone) << int(DeletionOutcome::Cancelled) << 1;
        QTest::newRow("Nie at the last") << int(kOk) << int(kNo) << int(DeletionOutcome::RolledBack) << 2;
    }
    void declinedAnswersLeaveTheDatabaseAsItWas()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, outcome);
        QFETCH(int, questions);
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const Aerotow a = record_aerotow(db);
        const QStringList before = snapshot(db);
        Script s;
        s.answer(first).answer(last);
        // Whichever way the deletion ends, the snapshot is unchanged, the expected number of
        // questions was shown and no transaction is left open.
        QCOMPARE(int(delete_glider_flight(db, a.glider)), outcome);
        QCOMPARE(snapshot(db), before);
        QCOMPARE(s.messages.size(), questions);
        QVERIFY(s.errors.isEmpty());
        QVERIFY(!db.inTransaction());
    }

    // The last question is asked before the transaction begins: while it is
    // open another PC can write, and "Nie" writes nothing. The shown club
    // total stays the stored one.
    void lastQuestionHoldsNoLock_data()
    {
        QTest::addColumn<int>("last");
        QTest::newRow("Áno") << int(kYes);
        QTest::newRow("Nie") << int(kNo);
    }
    void lastQuestionHoldsNoLock()
    {
        QFETCH(int, last);
        TempClubDb club;
        const Db &db = club.db();
        Script s;
        const qint64 glider = club_with_recorded_aerotow(db);
        QVERIFY(glider > 0);
        const QStringList recorded = snapshot(db);
        // Sets the shown club total from the database beforehand, so the final check compares
        // against what the deletion leaves.
        refresh_club_total_text(db);
        QStringList asked;
        bool otherWrote = false, inTransaction = true;
        // Answers OK to the first box. At the confirmation it records whether a transaction is
        // open, then lets a second connection insert and roll back. That insert succeeds only if
        // this connection holds no lock at that moment.
        interaction().messageBox = [&](const QString &, const QString &caption, int) {
            asked << caption;
            if (caption != u"Potvrdenie vymazania") return int(kOk);
            inTransaction = db.inTransaction();
            // Another PC writes while the box is open.
            try {
                OtherWriter other(club);
                other.db().insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 9}});
                other.rollback();
                otherWrote = true;
            } catch (const DbError &) {}
            return last;
        };
        const DeletionOutcome outcome = delete_glider_flight(db, glider);
        QCOMPARE(asked, (QStringList{QStringLiteral("zmazanie záznamu"), QStringLiteral("Potvrdenie vymazania")}));
        QVERIFY(!inTransaction);
        QVERIFY(otherWrote);
        QVERIFY(s.errors.isEmpty());
        if (last == kNo) {
            QCOMPARE(outcome, DeletionOutcome::RolledBack);
            QCOMPARE(snapshot(db), recorded);
        } else {
            QCOMPARE(outcome, DeletionOutcome::Deleted);
            QCOMPARE(count_rows(db, QStringLiteral("let")), 0);
            QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        }
        // On both Yes and No, the shown total must equal the stored sum of member balances.
        QCOMPARE(Money::parse(program_state().club_total_text), get_total_of_member_balances(db));
    }

    // Two PCs delete the same flight. The second is told, before its
    // questions when the flight was gone already, after them when it went
    // while they were open; it writes nothing, so nothing is refunded twice.
    void flightDeletedOnAnotherPcIsTold_data()
    {
        QTest::addColumn<bool>("duringTheQuestions");
        QTest::newRow("before the questions") << false;
        QTest::newRow("between the questions and the write") << true;
    }
    void flightDeletedOnAnotherPcIsTold()
    {
        QFETCH(bool, duringTheQuestions);
        TempClubDb club;
        const Db &db = club.db();
        Script s;
        const qint64 glider = club_with_recorded_aerotow(db);
        QVERIFY(glider > 0);
        // Opens a second connection to the same database, closed by its name at the end.
        const Db other = club.openOther(QStringLiteral("other_pc"));
        QStringList deletedThere;
        bool deleting = false;  // the other PC's own questions come through the same box
        // Deletes the flight through the other connection and snapshots every table right after.
        // That is the state our own deletion must leave untouched.
        const auto deleteThere = [&] {
            deleting = true;
            QCOMPARE(delete_glider_flight(other, glider), DeletionOutcome::Deleted);
            deletedThere = snapshot_all(db);
        };
        QStringList asked;
        // Collects every caption and copies information boxes into s.messages so s.texts() can be
        // checked. It answers OK to OK/Cancel boxes and Yes to the rest. In the during case the
        // other PC deletes when our confirmation shows, and the deleting flag stops its own
        // confirmation from starting yet another deletion.
        interaction().messageBox = [&](const QString &text, const QString &caption, int kind) {
            asked << caption;
            if (kind == kInformation) s.messages.append({text, caption, kind});
            if (duringTheQuestions && caption == u"Potvrdenie vymazania" && !deleting) deleteThere();
            return int(kind == kOkCancel ? kOk : kYes);
        };
        if (!duringTheQuestions) deleteThere();
        // In the before case this forgets the other PC's captions, so only our own run's boxes are
        // compared.
        asked.clear();
        QCOMPARE(delete_glider_flight(db, glider), DeletionOutcome::Gone);
        QCOMPARE(s.texts(), QStringList{QString::fromUtf8(kFlightGone)});
        QVERIFY(s.errors.isEmpty());
        const QStringList questions = {QStringLiteral("zmazanie záznamu"), QStringLiteral("Potvrdenie vymazania")};
        // Before the questions: only the message; during them: ours, the
        // other PC's, then the message.
        QCOMPARE(asked, duringTheQuestions ? questions + questions + QStringList{QStringLiteral("zmazanie záznamu")}
                                           : QStringList{QStringLiteral("zmazanie záznamu")});
        // Our deletion wrote nothing beyond what the other PC did. Balances of 100.000 and 50.000
        // show each charge was refunded only once.
        QCOMPARE(snapshot_all(db), deletedThere);
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(balance_of(db, 2), QStringLiteral("50.000"));
        QVERIFY(!db.inTransaction());
        Db::close(QStringLiteral("other_pc"));
    }

    void paymentGroupKeptOnlyByTheTowRowIsDeletedToo()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        // Group 9 is on the tow row only; the glider row carries group 0.
        const Aerotow a = record_aerotow(db, 9, false);
        Script s;
        s.answer(kOk).answer(kYes);
        QCOMPARE(delete_glider_flight(db, a.glider), DeletionOutcome::Deleted);
        // The group's payment and cash-book rows still go, and members 1 and 2 get their charges
        // back.
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let")), 0);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 0);
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(balance_of(db, 2), QStringLiteral("50.000"));
    }

    void cashbookRowDeletedEarlierIsNotRefundedTwice()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const Aerotow a = record_aerotow(db);
        // The cash book's own deletion reversed member 1's charge already.
        db.exec(QStringLiteral("DELETE FROM pokladna WHERE ID = 1"));
        db.update(QStringLiteral("osoba"), {{QStringLiteral("konto"), QStringLiteral("100.000")}}, QStringLiteral("ID = 1"), {});
        Script s;
        s.answer(kOk).answer(kYes);
        QCOMPARE(delete_glider_flight(db, a.glider), DeletionOutcome::Deleted);
        // Member 1 stays at 100.000 instead of getting a second 20.00, while member 2 still gets
        // his 15.50 back.
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(balance_of(db, 2), QStringLiteral("50.000"));
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let")), 0);
    }

    // The cash book deletes payer 1's flight fee with his refund and his
    // payment row; deleting the flight afterwards refunds payer 2 alone.
    void flightFeeDeletedInTheCashBookFirst()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const Aerotow a = record_aerotow(db);
        // Deleting a cash-book entry needs the accounts right as well.
        program_state().rights[kRightAccounts] = true;
        const qint64 fee1 = int_of(db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna WHERE ID = 1")));
        Script s;
        s.answer(kOk).answer(kYes);
        // Deletes member 1's fee in the cash book, together with his refund and his payment row.
        QCOMPARE(delete_cashbook_entry(db, fee1, 0), CashbookDeletionOutcome::Deleted);
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(balance_of(db, 2), QStringLiteral("34.500"));
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let"), QStringLiteral("id_osoba = 1"), {}), 0);
        // Two payment rows remain: member 2's account share and member 3's cash share for the tow.
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let")), 2);
        s.answer(kOk).answer(kYes);
        // The flight deletion now refunds member 2 alone and clears the remaining payment and
        // cash-book rows.
        QCOMPARE(delete_glider_flight(db, a.glider), DeletionOutcome::Deleted);
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(balance_of(db, 2), QStringLiteral("50.000"));
        QCOMPARE(balance_of(db, 3), QStringLiteral("30.000"));
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let")), 0);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 0);
        QVERIFY(s.errors.isEmpty());
    }

    void failedRefundRollsEverythingBack()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const Aerotow a = record_aerotow(db);
        // A payer who is no longer a member cannot be refunded.
        add_payment(db, 7, 99, QStringLiteral("5.00"), true);
        const QStringList before = snapshot(db);
        Script s;
        s.answer(kOk).answer(kYes);
        // The failure undoes the refunds and deletions already made: the snapshot is unchanged and
        // no transaction is open.
        QCOMPARE(delete_glider_flight(db, a.glider), DeletionOutcome::RolledBack);
        QCOMPARE(snapshot(db), before);
        QVERIFY(!db.inTransaction());
    }

    void motorFlightWithoutPayments()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const Leg motor = leg(1, 3, 20, 30, 0, 0, false);
        const qint64 id = add_flight(db, motor);
        add_logbook_row(db, id, 3, motor);
        // The hours are set to 00:20, ten minutes less than the 30 minutes of the flight.
        db.update(QStringLiteral("lietadlo"), {{QStringLiteral("motohodiny"), QStringLiteral("00:20")}}, QStringLiteral("ID = 20"), {});
        Script s;
        s.answer(kOk).answer(kYes);
        QCOMPARE(delete_motor_flight(db, id), DeletionOutcome::Deleted);
        QCOMPARE(count_rows(db, QStringLiteral("let")), 0);
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik")), 0);
        // Hours changed by hand meanwhile: never below zero.
        QCOMPARE(hours_of(db, 20), QStringLiteral("00:00"));
    }

    void engineHoursTakenBack_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        // Each row takes the minutes away from h:mm hours and writes the result with two-digit
        // hours. For example, 1:05 is 65 minutes, and 65 − 10 = 55 gives 00:55. A result below
        // zero becomes 00:00, and an empty value stays empty.
        QTest::newRow("plain") << QStringLiteral("10:45") << 45 << QStringLiteral("10:00");
        QTest::newRow("across the hour") << QStringLiteral("1:05") << 10 << QStringLiteral("00:55");
        QTest::newRow("to exactly zero") << QStringLiteral("0:30") << 30 << QStringLiteral("00:00");
        QTest::newRow("below zero") << QStringLiteral("0:10") << 30 << QStringLiteral("00:00");
        QTest::newRow("no hours kept") << QString() << 30 << QString();
    }
    void engineHoursTakenBack()
    {
        QFETCH(QString, hours);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(engine_hours_without(hours, minutes), expected);
    }

    void withoutTheFlightsRightNothingIsAsked()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        const Aerotow a = record_aerotow(db);
        const QStringList before = snapshot(db);
        program_state().rights[kRightFlights] = false;
        Script s;
        s.answer(kOk).answer(kYes);
        QCOMPARE(delete_glider_flight(db, a.glider), DeletionOutcome::Cancelled);
        QCOMPARE(snapshot(db), before);
        // Both queued answers are still unused, which proves no question was shown.
        QCOMPARE(s.answers.size(), size_t(2));
    }

    void generatedFlightsAreDeletedWithTheirLogbookRows()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        Script s;
        // The random source is fixed at 0 so the generated flights are the same on every run. The
        // queued Yes answers the generation's own question.
        s.random = [](int) { return 0; };
        s.answer(kYes);
        // The counts after one deletion show the generation wrote 100 flights with one logbook row
        // each.
        QVERIFY(generate_test_flights(db, {[] { return 100; }, {}}));
        const qint64 id = int_of(db.scalar(QStringLiteral("SELECT min(id_let) FROM let")));
        s.answer(kOk).answer(kYes);
        QCOMPARE(delete_motor_flight(db, id), DeletionOutcome::Deleted);
        // Only the lowest-id flight and its logbook row are gone.
        QCOMPARE(count_rows(db, QStringLiteral("let")), 99);
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik")), 99);
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik"), QStringLiteral("id_let = ?"), {id}), 0);
    }

    void towRowIsFoundThroughItsGliderLink()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_club(db);
        // A motor flight in between: the glider row is not the tow row plus one.
        const qint64 tow = add_flight(db, leg(1, 3, 20, 12, 0, 0, true));
        add_flight(db, leg(1, 3, 20, 30, 0, 0, false));
        const qint64 glider = add_flight(db, leg(0, 1, 10, 45, tow, 0, true));
        // The glider row is found through its link to the tow id, not by its position after the
        // tow row.
        QCOMPARE(find_glider_row_of_tow(db, tow), glider);
        // No row links to a glider id, so the lookup gives 0.
        QCOMPARE(find_glider_row_of_tow(db, glider), qint64(0));
    }
};

// Expands to the test program's main for this class; the moc include supplies its meta-object
// code.
VELMORA_TEST_MAIN(TestFlightDeletion)
#include "test_flight_deletion.moc"
