#pragma once
// Cash-book entries made by hand: deposits to a member's account, payments
// from it and transfers between two accounts; and the query of the
// accounts list.
#include <QString>
#include <QVariantList>
#include <optional>

#include "core/base/entry_refusal.h"
#include "core/db/db.h"

namespace velmora {

// What the entry dialog collects, as typed.
struct CashbookEntryInput {
    QString memberNumber;
    QString date;    // "d.M.yyyy"
    QString amount;  // "30,5"
    QString doklad;
    QString paymentTypeId;    // typ_platby id
    QString paymentTypeText;  // typ_platby label, stored in pokladna.typ_platby
    QString paymentMethodId;  // sposob_platby id
    QString poznamka;
    bool vydaj = false;     // money leaves the member's account
    bool transfer = false;  // the amount goes to the receiver's account
    QString receiverNumber;
};

inline constexpr const char *kCashbookAmountMessage = "Zadaná hodnota je nesprávna.\rZadajte číslo väčšie ako 0.";

// The amount as the entry takes it; nullopt unless it is a number above 0
// and within the bound of Money.
std::optional<Money> cashbook_amount(const QString &text);
// Why an amount is refused: the bound for an amount too large, otherwise
// kCashbookAmountMessage.
QString cashbook_amount_refusal(const QString &text);
// The closing check of the entry dialog, which add_cashbook_entry makes
// again: every refusal in the order of the dialog's fields, naming the
// CashbookEntryInput member it concerns; empty when the entry may be
// written. Reads whether the payment method exists.
EntryRefusals cashbook_entry_refusals(const Db &db, const CashbookEntryInput &in);
// The rule that enables "Potvrdiť": the refusals that need no database.
bool cashbook_entry_complete(const CashbookEntryInput &in);

// Writes the payer row with its balance change and, for a transfer, the
// receiver row with its own, the two rows linked to each other; one
// transaction with the lock retry. Returns the payer row's key, 0 when
// nothing was written.
qint64 add_cashbook_entry(const Db &db, const CashbookEntryInput &in);

// Member display text: spojene_pole, followed by "/" + JIK when JIK is set.
QString cashbook_member_display(const Db &db, qint64 memberNumber);

struct AccountsQuery {
    QString sql;  // without ORDER BY: the base of title-click sorting
    QVariantList params;
    QString orderBy;  // appended when the list opens sorted
};
// The accounts list: every cash-book row, or one member's rows (by number).
AccountsQuery accounts_list_query(qint64 memberNumber);
// The rows of one member show in the caption.
QString accounts_list_caption(const Db &db, qint64 memberNumber);

}  // namespace velmora
