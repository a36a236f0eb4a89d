#pragma once
// Deleting a member ("Zmazať" of the members list) with the rows that belong
// to him. Both questions are asked before the write transaction begins; the
// transaction then checks that what the user confirmed still holds (no
// flights, no cash-book rows, the same relations, a zero balance) and
// otherwise deletes nothing and says why.
#include <QString>

#include "core/db/db.h"

namespace velmora {

inline constexpr const char *kDeleteMemberLabel = "Zmazanie osoby";
inline constexpr const char *kDeleteMemberRefusal = "Odstráňte vzťahy člena z letov a pokladne, až potom vymažte člena.";

// The member's rows in the tables the deletion removes (selectors of
// count_related_rows).
struct MemberRelations {
    qint64 flights = 0;         // 1 let
    qint64 fees = 0;            // 3 clenstvo
    qint64 balanceRows = 0;     // 4 obraty
    qint64 cashBook = 0;        // 5 pokladna
    qint64 logbook = 0;         // 6 zapisnik
    qint64 flightPayments = 0;  // 11 platba_za_let
    qint64 fuel = 0;            // 13 PHM
    qint64 trackedData = 0;     // 14 kvalifikacie
    // Flights and cash-book rows keep the member: they are removed first
    // where they belong (flights list, accounts).
    bool refused() const { return flights + cashBook > 0; }
    bool operator==(const MemberRelations &) const = default;
};

MemberRelations read_member_relations(const Db &db, qint64 memberNumber);
// "Prehľad vzťahov člena … v tabuľkách:" with one line per table.
QString member_relations_overview(const QString &spojenePole, const MemberRelations &relations);

// What the user confirmed: the member and the relations the overview showed.
struct MemberDeletionInput {
    qint64 memberNumber = 0;
    MemberRelations confirmed;
};

enum class MemberDeletionOutcome {
    Deleted,
    Cancelled,       // no right, no such member, or a question declined
    Refused,         // flights or cash-book rows: the refusal was shown
    NonZeroBalance,  // the balance message was shown
    Changed,         // the relations changed since they were shown; told so
    Failed,          // error report "Zmazanie osoby"
};

// The write alone: one transaction, no lock retry. Reads the balance first;
// deletes the related rows (selectors 1, 3, 4, 5, 6, 11, 13, 14), empties
// let.osoba2 where it names this member, and deletes the member. Messages
// follow the rollback, never inside the transaction.
MemberDeletionOutcome delete_member(const Db &db, const MemberDeletionInput &in);

// "Zmazať" as a whole: the first question (OK/Cancel), the overview and the
// refusal or the second question (Áno/Nie), then delete_member.
MemberDeletionOutcome ask_and_delete_member(const Db &db, qint64 memberNumber);

}  // namespace velmora
