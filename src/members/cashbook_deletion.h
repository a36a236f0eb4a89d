#pragma once
// Deleting a cash-book row ("Zmazať" of the accounts list) together with
// everything it caused: the other half of a transfer, the membership fee it
// paid, the flight payment row and the balance changes.
//
// The other rows are found only through their links (id_pokladna_prevod,
// id_platba_za_let, clenstvo.ID_konto), and every row is reversed on its own
// member number by its own amount, never through a display name. All
// questions come before the write transaction; each write then checks, under
// the lock of the row's members and the row, that the row is still what the
// user confirmed, and otherwise writes nothing: a row another PC deleted is
// told (kCashbookRowGone), one it changed too (kRowChangedMessage).
#include <QString>
#include <optional>

#include "core/base/money.h"
#include "core/db/db.h"

namespace velmora {

// A cash-book row as the deletion reads it.
struct CashbookRow {
    qint64 key = 0;           // id_pokladna
    qint64 memberNumber = 0;  // pokladna.ID
    Money amount;             // suma
    bool vydaj = false, zKonta = false, jePrevod = false, jeClenske = false;
    qint64 transferKey = 0;  // id_pokladna_prevod, 0 when empty
    QString spojenePole;     // of the row's member, for the questions
    bool operator==(const CashbookRow &) const = default;
};

inline constexpr const char *kDeletionCaption = "Vymazanie záznamu";
inline constexpr const char *kCashbookRowGone =
    "Záznam pokladne sa v databáze už nenachádza (bol zmazaný na inom počítači).\rZmeny neboli zapísané.";
inline constexpr const char *kRowChangedMessage =
    "Záznam sa medzitým zmenil alebo bol vymazaný, nič nebolo vymazané.\rZopakujte operáciu Zmazať, prosím.";

std::optional<CashbookRow> read_cashbook_row(const Db &db, qint64 key);
// Inside a write transaction: the row, locked against other writers, without
// the member's name.
std::optional<CashbookRow> lock_cashbook_row(const Db &db, qint64 key);
// Inside a write transaction: deletes the row and empties every link that
// names it (a fee's ID_konto, the other transfer half's link).
void remove_cashbook_row(const Db &db, qint64 key);

// The rules of "Zmazať", in the order they are tried.
enum class CashbookDeletionRule {
    Transfer,         // 1: the payer half of a transfer
    FeePayment,       // 2: a membership fee paid from the account
    Expense,          // 3: a payment from the account, such as a flight fee
    TransferReceipt,  // 4: the receiver half: its payer half is deleted
    Deposit,          // 5: a deposit to the account
    NotFromAccount,   // 6: a row that did not go through an account
};
CashbookDeletionRule cashbook_deletion_rule(const CashbookRow &row);

enum class CashbookDeletionOutcome {
    Deleted,
    Cancelled,  // no right, or a question declined
    Refused,    // the row cannot be deleted here; the user has been told
    Changed,    // the row changed since it was confirmed; told so
    Gone,       // another PC deleted the row first: told (kCashbookRowGone), nothing written
    Failed,     // error report with the rule's label
};

// The writes, one transaction each without a lock retry, on the row as the
// user confirmed it. Each checks the accounts right.
//
// "Zmazanie prevodu": the payer half and, when its linked receiver half
// still exists, that half; each member gets back his own row's amount.
CashbookDeletionOutcome zrus_prevod(const Db &db, const CashbookRow &payer);
// "zmazanie členstva": the fee's cash-book row with its refund. With
// cancelMembership the fee rows it paid are deleted; otherwise they stay,
// no longer linked, so deleting them later refunds nothing a second time.
CashbookDeletionOutcome zrus_clenske(const Db &db, const CashbookRow &row, bool cancelMembership);
// "zmazanie vydaja": a payment from the account with its refund and the
// flight payment row it belongs to.
CashbookDeletionOutcome zrus_vydaj(const Db &db, const CashbookRow &row);
// "zmazanie vkladu": a deposit, taken back from the account.
CashbookDeletionOutcome zrus_vklad(const Db &db, const CashbookRow &row);

// "Zmazať" as a whole on the row with the given key: the rule, its
// questions, then its write. windowMember is the member number of a
// one-member window (0 for all members): there a transfer's receiver half
// whose payer half belongs to another member is not deleted; the message
// names the payer half's key instead.
CashbookDeletionOutcome delete_cashbook_entry(const Db &db, qint64 key, qint64 windowMember);

}  // namespace velmora
