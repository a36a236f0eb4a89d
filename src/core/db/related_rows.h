#pragma once
// Rows of other tables that belong to a member or an aircraft, counted before
// the member or aircraft is deleted and deleted with it. Both routines join
// the caller's transaction; a failure raises so that the caller rolls back
// everything.
#include <QString>

#include "core/db/db.h"

namespace velmora {

// Table selectors as the member and aircraft deletions pass them. 0, 2 and 8
// name no table.
enum RelatedTable : int {
    kMemberFlights = 1,          // let.ID
    kMemberFees = 3,             // clenstvo.ID
    kMemberBalanceRows = 4,      // obraty.ID
    kMemberCashBook = 5,         // pokladna.ID
    kMemberLogbook = 6,          // zapisnik.ID
    kAircraftFlights = 7,        // let.id_lietadlo
    kAircraftPrices = 9,         // cena.id_lietadlo
    kAircraftLogbook = 10,       // zapisnik.id_lietadlo
    kMemberFlightPayments = 11,  // platba_za_let.id_osoba
    kAircraftFuel = 12,          // PHM.id_lietadlo
    kMemberFuel = 13,            // PHM.ID
    kMemberTrackedData = 14,     // kvalifikacie.ID
    kAircraftTechnical = 15,     // sposobilost.id_lietadlo
    kAircraftInspections = 16,   // prehliadky.id_lietadlo
};

// The number of rows of the selector's table that refer to the member or
// aircraft number id, as text ("0" when there is none). An unknown selector,
// or an id that is empty or not a whole number, raises DbError.
QString count_related_rows(const Db &db, int selector, const QString &id);

// Deletes those rows inside the caller's transaction (it begins none of its
// own when one is open). Links of other members' rows to the deleted rows
// become empty through the schema's references. Raises as count_related_rows.
void delete_related_rows(const Db &db, int selector, const QString &id);

}  // namespace velmora
