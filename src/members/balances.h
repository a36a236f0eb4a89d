#pragma once
// Member balances (osoba.konto) and their history (obraty). Every change runs
// inside the caller's write transaction; a failure is reported once and
// raised as ReportedFailure, so the caller rolls everything back.
#include <QString>

#include "core/base/money.h"
#include "core/db/db.h"

namespace velmora {

// Adds (add = true) or subtracts the amount from the member's balance, sets
// v_minuse, appends the history row and has the club total text refreshed
// once the transaction has ended. The text form refuses (reported) a member
// number or an amount that is no number; a balance beyond the bound of Money
// is refused with AmountOutOfRange, which rolls the caller back.
void change_member_balance(const Db &db, const QString &memberNumber, const QString &amount, bool add);
void change_member_balance(const Db &db, qint64 memberNumber, Money amount, bool add);
void append_balance_history(const Db &db, qint64 memberNumber, Money newBalance);
Money get_total_of_member_balances(const Db &db);
// Rewrites only balances whose stored text is not already canonical "0.000".
void normalise_account_balances(const Db &db);
void delete_membership_rows_by_account_id(const Db &db, qint64 cashbookKey);
void delete_cashbook_rows_by_id(const Db &db, qint64 cashbookKey);
// program_state().club_total_text := the total of the stored balances as
// money is shown, with two decimals ("50,50"), read in one statement.
void refresh_club_total_text(const Db &db);
// refresh_club_total_text once the running transaction has ended, committed
// or rolled back: the total shows what is stored, never a change that may
// still be rolled back, and it is read once per transaction, outside the
// write lock. Outside a transaction at once. Failures leave the text as it is.
void refresh_club_total_after_transaction(const Db &db);

}  // namespace velmora
