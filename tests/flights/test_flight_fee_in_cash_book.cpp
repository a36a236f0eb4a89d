// A flight fee deleted in the cash book before its flight: the flight's
// deletion then refunds only the payers whose charge is still there.
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "members/cashbook_deletion.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

class TestFlightFeeInCashBook : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Grants every right, since the test deletes in the cash book and then deletes the flight.
        for (bool &r : program_state().rights) r = true;
    }

    void flightDeletionRefundsOnlyTheOtherPayer()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("Horák"), QStringLiteral("100.000"));
        add_member(db, 2, QStringLiteral("Kováč"), QStringLiteral("100.000"));
        add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false, QStringLiteral("10:40"));
        // A glider flight of member 1 in payment group 1, paid 30 by member 1 and 20 by member 2,
        // both from their accounts.
        const qint64 flight = add_flight(db, leg(0, 1, 10, 40, 0, 1));
        const qint64 first = add_payment(db, 1, 1, QStringLiteral("30"), true);
        const qint64 second = add_payment(db, 1, 2, QStringLiteral("20"), true);
        const qint64 firstCash = int_of(db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna WHERE id_platba_za_let = ?"), {first}));
        Script script;
        script.answer(kOk).answer(kYes);
        // Deleting member 1's cash-book row gives his 30 back and removes his payment row, leaving
        // member 2's.
        QCOMPARE(delete_cashbook_entry(db, firstCash, 0), CashbookDeletionOutcome::Deleted);
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let")), 1);
        script.answer(kOk).answer(kYes);
        // Only member 2's 20 comes back. Member 1 stays at 100.000, and no payment or cash-book
        // row remains.
        QCOMPARE(delete_glider_flight(db, flight), DeletionOutcome::Deleted);
        QCOMPARE(balance_of(db, 1), QStringLiteral("100.000"));
        QCOMPARE(balance_of(db, 2), QStringLiteral("100.000"));
        QCOMPARE(count_rows(db, QStringLiteral("platba_za_let"), QStringLiteral("id_platba_za_let = ?"), {second}), 0);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 0);
    }
};

VELMORA_TEST_MAIN(TestFlightFeeInCashBook)
#include "test_flight_fee_in_cash_book.moc"
