#pragma once
// Deleting a flight undoes everything its recording wrote: the flight rows
// (with the tow leg of an aerotow), the personal logbook rows, the payment
// rows of its payment group, the cash-book rows of payments taken from an
// account together with the refund, and the engine hours. One transaction,
// between two questions; the last answer decides commit or rollback.
//
// Rows are found only through their links (zapisnik.id_let,
// pokladna.id_platba_za_let, let.id_aerovlek) and the payer's own number,
// never through display names, amounts or matching minutes.
#include "core/db/db.h"

namespace velmora {

enum class DeletionOutcome {
    Cancelled,   // the first question was declined: nothing touched, no refresh
    Deleted,     // committed
    RolledBack,  // "Nie" at the last question, or a failure (already reported)
    Gone,        // another PC deleted the flight first: told (kFlightGone), nothing written
};

inline constexpr const char *kFlightGone = "Let sa v databáze už nenachádza (bol zmazaný na inom počítači).\rZmeny neboli zapísané.";

// A flight already gone when the deletion starts is told before either
// question; one deleted between the questions and the write, or by another
// PC whose deletion this one waited for, is told after. The flight's rows
// are read again under the locks of the payers and aircraft it moves, so
// that nothing is refunded or taken back twice.
// The glider flight with the given id_let, together with its tow leg.
DeletionOutcome delete_glider_flight(const Db &db, qint64 flightId);
// The motor flight with the given id_let.
DeletionOutcome delete_motor_flight(const Db &db, qint64 flightId);

// The glider row whose tow leg the given row is; 0 when no glider row links it.
qint64 find_glider_row_of_tow(const Db &db, qint64 towFlightId);

// Engine hours after taking a flight's minutes back; never below "00:00".
QString engine_hours_without(const QString &hhmm, qint64 minutes);

}  // namespace velmora
