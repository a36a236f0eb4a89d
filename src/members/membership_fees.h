#pragma once
// Membership fees (clenstvo) without their windows: the write of the fee
// dialog, the query of the fee overview and the overview's deletion.
//
// A fee paid from the account is tied to the cash-book row that paid it by
// clenstvo.ID_konto; a fee paid otherwise has it empty (shown as 0). The
// link is followed only while its row exists.
#include <QString>
#include <optional>

#include "core/base/money.h"
#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kFeeDialogCaption = "Členský poplatok";
inline constexpr const char *kFeeOverviewWindow = "z_clenstvo";
inline constexpr const char *kFeeOverviewCaption = "Prehľad členských poplatkov";
inline constexpr const char *kFeeCashbookType = "členský poplatok za rok";
inline constexpr const char *kFeeGone =
    "Členský poplatok sa v databáze už nenachádza (bol zmazaný na inom počítači).\rZmeny neboli zapísané.";
inline constexpr const char *kFeeAmountMessage = "Zadaná hodnota je nesprávna.\rZadajte číslo väčšie ako 0.";

// The dialog's derived fields: the year of a valid date ("" otherwise), and
// the note the year field writes when it is left.
QString fee_year_of_date(const QString &dateText);
QString fee_note_for_year(const QString &year);

// What the fee dialog collects, as typed.
struct MembershipFeeInput {
    QString memberNumber;
    QString date;  // "d.M.yyyy"
    QString amount;
    bool fromAccount = false;  // "platba z konta"
    QString typeId;            // typ_clenstva id; the label is stored
    QString poznamka;
    QString year;             // za_rok
    QString paymentMethodId;  // sposob_platby id
};

// The rule that enables "Potvrdiť": every field but the note filled in.
bool membership_fee_complete(const MembershipFeeInput &in);
// "" when the input may be written, else the message that refuses it: all
// fields filled in, a real date, a fee above zero (rounded to cents, the one
// amount the fee row, the cash-book row and the balance all take), a year
// of four digits, and a member, a membership type and a way of payment that
// exist.
QString check_membership_fee(const Db &db, const MembershipFeeInput &in);

// "Pridat clenstvo": checks the members right (and the accounts right for a
// fee from the account) and the input, then in one transaction with the
// lock retry writes the cash-book row (from the account only), the fee row
// linked to it and the balance change. Returns the fee row's own key, 0
// when nothing was written.
qint64 add_membership_fee(const Db &db, const MembershipFeeInput &in);

// The fee overview: every fee, or one member's, with the global date
// filter, opened by za_rok descending. ID_konto reads 0 when empty.
ListQuery build_fee_overview_query(qint64 memberNumber);
// "Zoradiť preddefinovane": datum descending, then priezvisko.
QList<SortKey> fee_overview_predefined_order();
// "Prehľad členských poplatkov", for one member + " - " + his display text.
QString fee_overview_caption(const Db &db, qint64 memberNumber);
// "clenstvo" (HTML) and "zoznam_poplatkov" (XML, CSV), in a one-member
// window + "_" + the member number (pass 0 in the all-members window).
QString fee_report_name(qint64 memberNumber);
QString fee_export_name(qint64 memberNumber);

// A fee row as its deletion reads it.
struct FeeRow {
    qint64 key = 0;  // id_clenstvo
    qint64 memberNumber = 0;
    qint64 accountKey = 0;  // ID_konto, 0 when empty
    QString meno, priezvisko;
    bool operator==(const FeeRow &) const = default;
};
std::optional<FeeRow> read_fee_row(const Db &db, qint64 key);

enum class FeeDeletionOutcome {
    Deleted,
    Cancelled,
    Changed,  // the row changed since it was confirmed; told so
    Gone,     // another PC deleted the fee first: told (kFeeGone), nothing written
    Failed,
};

// "zmazanie členstva", one transaction without retry, on the row as the
// user confirmed it. Paid from an account whose cash-book row still exists:
// every fee row that row paid, the row itself, and the refund of that row's
// amount to its own member (which needs the accounts right too). Otherwise
// only this fee row.
FeeDeletionOutcome delete_membership_fee(const Db &db, const FeeRow &confirmed);
// "Zmazať" of the overview: the question, then delete_membership_fee.
FeeDeletionOutcome ask_and_delete_membership_fee(const Db &db, qint64 key);

}  // namespace velmora
