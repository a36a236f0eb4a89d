#pragma once
// The account history window ("História konta") without its window: one
// member's balance history (obraty), narrowed by typed dates.
#include <QString>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kHistoryWindow = "d_historia_konta";
inline constexpr const char *kHistoryCaption = "História konta";

// "Stavy konta - " + the member's spojene_pole: the caption, and the name
// of the HTML report.
QString account_history_caption(const Db &db, qint64 memberNumber);
// The member's obraty rows with the global date filter, newest first.
ListQuery account_history_query(qint64 memberNumber);

// "Aktivovať" of a date panel: "od" and "do" as typed, each may be empty.
// Both are read as dates and bound as inclusive bounds on the field, so a
// row of either day is in. False, and the query as it was, when a text
// given is no date; both empty clear the bounds.
bool set_typed_date_range(ListQuery &q, const QString &field, const QString &od, const QString &doDate);

}  // namespace velmora
