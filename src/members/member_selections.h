#pragma once
// The members list's three selections. Each marks the selected members in
// osoba.pravo_hlasovat (the list then shows the marked ones) and runs in one
// transaction that first clears every mark, so a failure leaves the previous
// selection whole. The membership type is asked for before the routine runs.
#include <QList>
#include <QString>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kVotingSelectionCaption = "riadny člen s právom hlasovať";
inline constexpr const char *kVotingTypeDialogCaption = "Hlasovať o majetkových otázkach môže...";
inline constexpr const char *kRepeatTypeQuestion = "Zopakovať zadanie?";
inline constexpr const char *kNoVotingTypeCaption = "Nevybrali ste typ členstva pre hlasovanie.";

// True when the member has a fee row of the type for each of the years
// feeYear, feeYear − 1, …, feeYear − years + 1; years ≤ 0 passes everyone.
bool has_membership_for_last_years(const Db &db, qint64 memberNumber, const QString &typeLabel, int years, int feeYear);
// With pocet_phomo and the fee year of the settings and the clock.
bool has_membership_for_last_years(const Db &db, qint64 memberNumber, const QString &typeLabel);

// "Právo hlasovať": marks the members who pass has_membership_for_last_years
// for the type. An empty type (the type dialog left without one and "Nie"
// to "Zopakovať zadanie?") only clears the marks.
bool select_voting_right(const Db &db, const QString &typeLabel, int years, int feeYear);
// "Výber podľa členstva": marks the members with a fee row of the type for
// the fee year.
bool select_paid_membership(const Db &db, const QString &typeLabel, int feeYear);
// "Nezaplatené členské za rok": marks the members without a fee row of any
// type for the fee year.
bool select_unpaid_membership(const Db &db, int feeYear);

enum class MemberSelection { VotingRight, PaidMembership, UnpaidMembership };
// The order the members list shows a selection in, whatever order it had
// before: a fee selection by surname, then number; the voting right with no
// sort of its own, which is the order the members were entered in.
QList<SortKey> member_selection_order(MemberSelection selection);

}  // namespace velmora
