/*
 * Sets up a flying club in a temporary club database and a temporary program database, then lists
 * every write routine as a named lambda whose input succeeds against that club. A test builds one
 * Club, takes everything() as its snapshot, calls a Routine's write and compares snapshots again.
 * The Script inside Club records the messages shown and hands out answers queued before a call.
 * The lambdas read keys and rows that the Club constructor stores, so they only work on a fully
 * constructed Club, and data rows pick a routine by its index in routines().
 */
#pragma once
// Every write routine of every module, each with an input it stores in a
// small club, for the tests that call them while the database cannot be
// reached. Header only, as the tests' other fixtures of the modules.
#include "access/users.h"
#include "aircraft/aircraft_records.h"
#include "aircraft/deadlines.h"
#include "aircraft/fuel.h"
#include "aircraft/inspections.h"
#include "aircraft/prices.h"
#include "aircraft/technical_records.h"
#include "aircraft/widgets/aircraft_routines.h"
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/flight_test_data.h"
#include "maintenance/maintenance.h"
#include "members/cashbook_deletion.h"
#include "members/cashbook_list.h"
#include "members/member_deletion.h"
#include "members/member_records.h"
#include "members/member_selections.h"
#include "members/membership_fees.h"
#include "members/new_period.h"
#include "members/tracked_data.h"
#include "support/club_fixtures.h"
#include "support/flight_entries.h"
#include "support/member_entries.h"
#include "support/test_support.h"

namespace velmora::test {

// The actor passed to add_user and delete_user; start_new_period and empty_database are given the
// same nick directly.
inline const AccessActor kSupervisor{false, true, QString::fromLatin1(kSupervisorNick)};

// The flying club with one row of each kind a routine changes or deletes,
// written by the routines themselves.
struct Club {
    // Each Club owns its own temporary club and program databases, so a routine that writes or
    // deletes affects only the case that built it.
    TempClubDb club;
    TempProgramDb program;
    // Records messages and errors and feeds back answers queued with answer(); tests clear its
    // messages before each call so they check only that call's output.
    Script script;
    // Rows read back from the seed, copied and changed by update_member, add_aircraft and
    // update_aircraft, so those inputs carry every field a stored row has.
    MemberInput member;
    AircraftInput aircraft;
    // Keys of the rows seeded for the changing and deleting routines; they stay 0 until the
    // constructor fills them, and all but price are then checked to be positive.
    qint64 pastMembership = 0, trackedItem = 0, price = 0, inspection = 0, technicalRecord = 0, fuelPrice = 0, drawing = 0, user = 0;
    qint64 gliderFlight = 0, motorFlight = 0, deposit = 0;
    // As the questions before each write read them: member 5's relations,
    // a deposit and a fee paid from member 2's account.
    MemberRelations newMemberRelations;
    // depositRow and paidFee are read back after insertion rather than built by hand, so
    // zrus_vklad and delete_membership_fee receive the values a stored row actually holds.
    CashbookRow depositRow;
    FeeRow paidFee;

    const Db &db() const { return club.db(); }
    const Db &programDb() const { return program.db(); }

    Club()
    {
        // Turns every entry of the program state's rights on before any seeding or routine call.
        for (bool &r : program_state().rights) r = true;
        // A fixed clock keeps date-dependent values of the seed and of the routines the same on
        // every run.
        script.setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        // The test data draw members and aircraft among those there are.
        script.random = [seed = 7u](int bound) mutable {
            // Unsigned arithmetic wraps modulo 2^32, so from seed 7 the sequence is the same on
            // every platform and run.
            seed = seed * 1664525u + 1013904223u;
            // The low 8 bits are dropped before the remainder; from seed 7 the first step gives
            // 1025555898, shifted to 4006077, so a bound of 3 yields 0.
            return int((seed >> 8) % quint32(bound));
        };
        // One transaction: the routines join it, and the seed is quick.
        Transaction seeding(db());
        seed_flying_club(db());
        // Member 5 is the one ask_and_delete_member and delete_member remove; its relations are
        // read near the end of the seed.
        add_member(db(), 5, QStringLiteral("Nový"));
        // Both results are dereferenced directly, so the seed must contain member 1 and aircraft
        // 30.
        member = *load_member(db(), 1);
        aircraft = *read_aircraft(db(), 30);
        // The value kept is the key of aircraft 30's price row, which update_price, delete_price
        // and delete_price_with_question act on.
        price = count(db(), QStringLiteral("SELECT id_cena FROM cena WHERE id_lietadlo = 30"));
        QVERIFY(add_past_membership(db(), 1, QStringLiteral("2020"), QStringLiteral("riadny")));
        // The highest key in clenstvo is taken as the past membership that delete_membership_row
        // removes.
        pastMembership = count(db(), QStringLiteral("SELECT max(id_clenstvo) FROM clenstvo"));
        // Due within the overview's 30 days.
        trackedItem = add_tracked_item(db(), {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.7.2026")});
        // The inspection and the technical record both belong to aircraft 30, the aircraft
        // change_inspection and add_technical_record also use.
        inspection = add_inspection(db(), {30, InspectionKind::EngineHours, QStringLiteral("1"), QStringLiteral("50"), QString()});
        technicalRecord = add_technical_record(db(), {30, QStringLiteral("1"), QStringLiteral("ARC-1"), QString(), QString()});
        fuelPrice = add_fuel_price(db(), 1, QStringLiteral("2,5"));
        QVERIFY(deliver_fuel(db(), 1, QStringLiteral("100")));
        // refuelling() reads fuelPrice, so this call must come after add_fuel_price; the returned
        // key is what delete_refuelling removes.
        drawing = add_refuelling(db(), refuelling());
        // An aerotow (glider and tow legs) and a motor flight, both paid
        // from the account, so their deletions read payers and aircraft.
        QCOMPARE(record_glider_logbook_flight(db(), aerotow_flight()), WriteOutcome::Committed);
        QCOMPARE(record_motor_logbook_flight(db(), motor_flight()), WriteOutcome::Committed);
        // The glider flight is found through kniha = 0 and the motor flight through aircraft 30;
        // these keys are what the two flight deletions act on.
        gliderFlight = count(db(), QStringLiteral("SELECT id_let FROM let WHERE kniha = 0"));
        motorFlight = count(db(), QStringLiteral("SELECT id_let FROM let WHERE id_lietadlo = 30"));
        // This deposit on member 2's account is what delete_cashbook_entry and zrus_vklad remove.
        deposit = add_cashbook_entry(db(), cashbook_entry(2, QStringLiteral("25"), false));
        QVERIFY(deposit > 0);
        const MembershipFeeInput fee{QStringLiteral("2"), QStringLiteral("3.2.2025"), QStringLiteral("20"), true, QStringLiteral("1"),
                                     QString(),           QStringLiteral("2025"),     QStringLiteral("1")};
        // The new key is read straight back; the check below requires the fee to carry an account
        // key, the fee both fee-deleting routines then remove.
        const std::optional<FeeRow> feeRow = read_fee_row(db(), add_membership_fee(db(), fee));
        QVERIFY(feeRow && feeRow->accountKey > 0);
        paidFee = *feeRow;
        // Read on the same connection inside the open transaction, so the uncommitted insert is
        // already visible.
        depositRow = *read_cashbook_row(db(), deposit);
        // delete_member receives these relations together with key 5, as read here rather than at
        // the time of the call.
        newMemberRelations = read_member_relations(db(), 5);
        // A QVERIFY failing above returns from the constructor before this line, leaving seeding
        // uncommitted.
        seeding.commit();
        // The user goes into the program database after the commit; the club transaction covers
        // only db().
        user = add_user(programDb(), {QStringLiteral("jozef"), QStringLiteral("tajné"), QStringLiteral("tajné"), false, {}}, kSupervisor);
        QVERIFY(pastMembership > 0 && trackedItem > 0 && inspection > 0 && technicalRecord > 0 && fuelPrice > 0 && drawing > 0 && user > 0);
        QVERIFY(gliderFlight > 0 && motorFlight > 0);
        // Seeding must report no error, and clearing the messages leaves the script empty for the
        // routine under test.
        QVERIFY(script.errors.isEmpty());
        script.messages.clear();
    }

    // Builds the refuelling from the current fuelPrice key, so it is a valid input only after the
    // constructor stored that key; the seed and add_refuelling both use it.
    RefuellingInput refuelling() const
    {
        return {QStringLiteral("15.6.2026"), QStringLiteral("1"),  QStringLiteral("30"), QStringLiteral("1"),
                QString::number(fuelPrice),  QStringLiteral("10"), QStringLiteral("25"), false};
    }

    // What a write could change, in both databases.
    QStringList everything() const
    {
        // Club tables from snapshot_all plus the pristup and opravnenie tables of the program
        // database; equal lists before and after a call show that neither database was written.
        return snapshot_all(db()) + snapshot(programDb(), {QStringLiteral("pristup"), QStringLiteral("opravnenie")});
    }
};

// name labels the data row and failure messages; write returns true only when the routine reports
// its input stored.
struct Routine {
    const char *name;
    std::function<bool(Club &)> write;
    QList<int> answers = {};  // to its questions, once the database is back
};

// Built once on first call as a function-local static; the _data function and the test both index
// into this one list, so a row's index always names the same routine.
inline const QList<Routine> &routines()
{
    static const QList<Routine> all = {
        // members
        {"add_cashbook_entry", [](Club &c) { return add_cashbook_entry(c.db(), cashbook_entry(1, QStringLiteral("25"), false)) > 0; }},
        {"add_member",
         [](Club &c) {
             // Only the names and an amount are filled in; the routine's return must be positive,
             // taken as the new member's key.
             MemberInput m;
             m.meno = QStringLiteral("Jana");
             m.priezvisko = QStringLiteral("Nová");
             m.amount = QStringLiteral("10");
             return add_member(c.db(), m) > 0;
         }},
        {"update_member",
         [](Club &c) {
             // Only the city changes, so the update differs from the stored row of member 1 and
             // the snapshot shows it.
             MemberInput m = c.member;
             m.mesto = QStringLiteral("Senec");
             return update_member(c.db(), 1, m);
         }},
        {"add_past_membership", [](Club &c) { return add_past_membership(c.db(), 2, QStringLiteral("2019"), QStringLiteral("riadny")); }},
        {"delete_membership_row", [](Club &c) { return delete_membership_row(c.db(), c.pastMembership); }},
        {"add_membership_fee",
         [](Club &c) {
             // Same shape as the seeded fee but for member 1 and with different date and period
             // fields, so it does not repeat the stored fee.
             const MembershipFeeInput in{QStringLiteral("1"), QStringLiteral("3.2.2026"), QStringLiteral("20"), true, QStringLiteral("1"),
                                         QString(),           QStringLiteral("2026"),     QStringLiteral("1")};
             return add_membership_fee(c.db(), in) > 0;
         }},
        {"generate_test_cashbook_rows", [](Club &c) { return generate_test_cashbook_rows(c.db(), {}); }, {kYes}},
        {"add_tracked_item",
         [](Club &c) {
             return add_tracked_item(c.db(), {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1.1.2027")}) > 0;
         }},
        {"change_tracked_item",
         [](Club &c) {
             // Changes the seeded tracked item's second field and due date.
             return change_tracked_item(c.db(), c.trackedItem, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1.1.2028")});
         }},
        {"delete_tracked_item", [](Club &c) { return delete_tracked_item(c.db(), c.trackedItem); }},
        {"delete_cashbook_entry",
         [](Club &c) { return delete_cashbook_entry(c.db(), c.deposit, 0) == CashbookDeletionOutcome::Deleted; },
         {kOk, kYes}},
        {"zrus_vklad", [](Club &c) { return zrus_vklad(c.db(), c.depositRow) == CashbookDeletionOutcome::Deleted; }},
        {"ask_and_delete_membership_fee",
         [](Club &c) { return ask_and_delete_membership_fee(c.db(), c.paidFee.key) == FeeDeletionOutcome::Deleted; },
         {kYes}},
        {"delete_membership_fee", [](Club &c) { return delete_membership_fee(c.db(), c.paidFee) == FeeDeletionOutcome::Deleted; }},
        {"select_voting_right", [](Club &c) { return select_voting_right(c.db(), QStringLiteral("riadny"), 0, 2026); }},
        {"select_paid_membership", [](Club &c) { return select_paid_membership(c.db(), QStringLiteral("riadny"), 2020); }},
        {"select_unpaid_membership", [](Club &c) { return select_unpaid_membership(c.db(), 2026); }},
        {"ask_and_delete_member", [](Club &c) { return ask_and_delete_member(c.db(), 5) == MemberDeletionOutcome::Deleted; }, {kOk, kYes}},
        {"delete_member",
         [](Club &c) {
             // The relations passed are those read in the constructor, not read again at call
             // time.
             return delete_member(c.db(), {5, c.newMemberRelations}) == MemberDeletionOutcome::Deleted;
         }},
        {"start_new_period",
         [](Club &c) {
             // The date given is the fixed clock's day.
             return start_new_period(c.db(), {QString::fromLatin1(kSupervisorNick), true, QDate(2026, 6, 15)}, QStringLiteral("d_obdobie"));
         }},
        // aircraft
        {"add_aircraft",
         [](Club &c) {
             AircraftInput a = c.aircraft;
             // A new number and registration keep the copy from clashing with aircraft 30, whose
             // fields it carries.
             a.number = 50;
             a.registration = QStringLiteral("OM-NEW");
             return add_aircraft(a, c.db()).has_value();
         }},
        {"update_aircraft",
         [](Club &c) {
             AircraftInput a = c.aircraft;
             // Only engine hours differ; the copy keeps aircraft 30's number, so the update
             // targets that aircraft.
             a.engineHours = QStringLiteral("6:00");
             return update_aircraft(a, c.db());
         }},
        {"add_price",
         [](Club &c) {
             return add_price({30, 2, QStringLiteral("komerčná"), QStringLiteral("150")}, c.db());
         }},
        {"update_price",
         [](Club &c) {
             // Targets the seeded price key with new category and amount values for aircraft 30.
             return update_price(c.price, {30, 1, QStringLiteral("aeroklubová"), QStringLiteral("130")}, c.db());
         }},
        {"delete_price", [](Club &c) { return delete_price(c.price, c.db()); }},
        {"delete_price_with_question", [](Club &c) { return delete_price_with_question(c.db(), c.price); }, {kYes}},
        {"delete_aircraft", [](Club &c) { return delete_aircraft(40, c.db()); }},
        {"delete_aircraft_with_questions", [](Club &c) { return delete_aircraft_with_questions(c.db(), 40); }, {kOk, kYes}},
        {"add_inspection",
         [](Club &c) {
             // A date-kind inspection fills only the date field and leaves the hours empty; the
             // engine-hours kind below does the reverse.
             return add_inspection(c.db(), {30, InspectionKind::Date, QStringLiteral("2"), QString(), QStringLiteral("1.1.2027")}) > 0;
         }},
        {"change_inspection",
         [](Club &c) {
             return change_inspection(c.db(), c.inspection,
                                      {30, InspectionKind::EngineHours, QStringLiteral("2"), QStringLiteral("100"), QString()});
         }},
        {"delete_inspection", [](Club &c) { return delete_inspection(c.db(), c.inspection); }},
        {"add_technical_record",
         [](Club &c) {
             return add_technical_record(
                        c.db(), {30, QStringLiteral("2"), QStringLiteral("M-7"), QStringLiteral("1"), QStringLiteral("1.1.2027")}) > 0;
         }},
        {"delete_technical_record", [](Club &c) { return delete_technical_record(c.db(), c.technicalRecord); }},
        {"add_fuel_price", [](Club &c) { return add_fuel_price(c.db(), 2, QStringLiteral("1,9")) > 0; }},
        {"edit_fuel_price", [](Club &c) { return edit_fuel_price(c.db(), c.fuelPrice, 1, QStringLiteral("2,6")); }},
        {"delete_fuel_price", [](Club &c) { return delete_fuel_price(c.db(), c.fuelPrice); }},
        {"add_refuelling", [](Club &c) { return add_refuelling(c.db(), c.refuelling()) > 0; }},
        {"delete_refuelling", [](Club &c) { return delete_refuelling(c.db(), c.drawing); }},
        {"deliver_fuel", [](Club &c) { return deliver_fuel(c.db(), 1, QStringLiteral("50")); }},
        {"build_deadlines_overview",
         [](Club &c) {
             // The 30 is the window the seeded tracked item's due day falls into; ok is taken as
             // the routine's success.
             return build_deadlines_overview(c.db(), {QString(), current_date_time(), 30, 10}).ok;
         }},
        // flights
        {"record_glider_logbook_flight",
         [](Club &c) { return record_glider_logbook_flight(c.db(), aerotow_flight()) == WriteOutcome::Committed; }},
        {"record_motor_logbook_flight",
         [](Club &c) { return record_motor_logbook_flight(c.db(), motor_flight()) == WriteOutcome::Committed; }},
        {"delete_glider_flight",
         [](Club &c) { return delete_glider_flight(c.db(), c.gliderFlight) == DeletionOutcome::Deleted; },
         {kOk, kYes}},
        {"delete_motor_flight",
         [](Club &c) { return delete_motor_flight(c.db(), c.motorFlight) == DeletionOutcome::Deleted; },
         {kOk, kYes}},
        {"generate_test_flights",
         [](Club &c) {
             // The callable passed first always returns 50; the routine's question is answered
             // with kYes once the database is back.
             return generate_test_flights(c.db(), {[] { return 50; }, {}});
         },
         {kYes}},
        // maintenance
        {"empty_database",
         [](Club &c) { return empty_database(c.db(), QString::fromLatin1(kSupervisorNick), QStringLiteral("d_databaza")); }},
        // the program database
        {"add_user",
         [](Club &c) {
             // Password and its repetition are equal, so the input itself passes.
             return add_user(c.programDb(), {QStringLiteral("eva"), QStringLiteral("heslo"), QStringLiteral("heslo"), true, {}},
                             kSupervisor) > 0;
         }},
        {"delete_user",
         [](Club &c) {
             // Deletes the user the constructor created, by its key.
             return delete_user(c.programDb(), {c.user, QString()}, kSupervisor);
         },
         {kYes}},
    };
    // Returns a reference to the one static list, so all callers share it.
    return all;
}

}  // namespace velmora::test
