/*
 * Fee rows in clenstvo are checked, written, listed and deleted here, each write inside run_write
 * so a failure leaves no partial rows. Adding checks the rights, then the input (capturing the
 * type label the row stores), then writes the optional cash-book payment, the fee row linked to
 * that payment's key, and the balance change. Deletion has two stages:
 * ask_and_delete_membership_fee reads the row and asks, then delete_membership_fee locks the
 * member rows, re-reads the fee under lock and goes on only if it still matches what was
 * confirmed. Both add and delete refresh the club total after the transaction, whether or not it
 * committed.
 */
#include "members/membership_fees.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/settings/date_filter.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/cashbook.h"
#include "members/cashbook_deletion.h"
#include "members/cashbook_list.h"
#include "members/member_list.h"
#include "members/member_records.h"

namespace velmora {

namespace {

// One fee row by key, without member names. The lock text is appended to the query, so an empty
// string gives a plain read and db.forUpdate() a locked one. Returns nullopt when no row has the
// key.
std::optional<FeeRow> read_fee(const Db &db, qint64 key, const QString &lock)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT id_clenstvo, ID, ID_konto FROM clenstvo WHERE id_clenstvo = ?") + lock, {key});
    if (!q.next()) return std::nullopt;
    FeeRow r;
    r.key = q.value(0).toLongLong();
    r.memberNumber = int_of(q.value(1));
    r.accountKey = int_of(q.value(2));
    return r;
}

// The members right, and the accounts right too for a fee whose payment
// still exists: giving it back moves money on an account.
bool may_delete_fee(const Db &db, const FeeRow &row)
{
    // This short-circuits. The cash book is read only for a fee linked to a payment, and the
    // accounts right is asked for only when that payment row still exists. A fee with accountKey 0
    // needs the members right alone.
    if (!ensure_members_right()) return false;
    return row.accountKey <= 0 || !read_cashbook_row(db, row.accountKey) || ensure_accounts_right();
}

// The read check and the write of one deletion share this context, so both report under "zmazanie
// členstva" with the fee's key.
WriteContext deletion_context(qint64 key)
{
    return {QString::fromLatin1(kFeeOverviewWindow), QStringLiteral("zmazanie členstva"), QString::number(key), false};
}

FeeDeletionOutcome fee_gone()
{
    show_message_box(QString::fromUtf8(kFeeGone), QString::fromUtf8(kDeletionCaption), kInformation);
    return FeeDeletionOutcome::Gone;
}

// a is a copy, and the names are taken from b so that only key, member number and account key are
// compared. read_fee's locked re-read has no names, while the confirmed row carries them from
// read_fee_row.
bool same_fee(FeeRow a, const FeeRow &b)
{
    a.meno = b.meno;
    a.priezvisko = b.priezvisko;
    return a == b;
}

}  // namespace

// Whitespace-only or invalid text gives ""; "5.3.2024" gives "2024".
QString fee_year_of_date(const QString &dateText)
{
    const QString t = dateText.trimmed();
    if (t.isEmpty() || !is_valid_date_text(t)) return {};
    return QString::number(parse_date_text(t).year());
}

// The doubled "za rok" is what the club's notes have always read.
QString fee_note_for_year(const QString &year) { return QStringLiteral("členský poplatok za rok za rok ") + year; }

// A field of spaces counts as empty. poznamka and fromAccount are not required.
bool membership_fee_complete(const MembershipFeeInput &in)
{
    for (const QString *f : {&in.memberNumber, &in.date, &in.amount, &in.year, &in.typeId, &in.paymentMethodId})
        if (f->trimmed().isEmpty()) return false;
    return true;
}

// The checks run in this order and the first failing one's message is returned, so an incomplete
// form is refused before its date is looked at.
QString check_membership_fee(const Db &db, const MembershipFeeInput &in)
{
    if (!membership_fee_complete(in)) return QStringLiteral("Zadajte člena, dátum, sumu, rok, typ členstva a spôsob platby, prosím.");
    if (!is_valid_date_text(in.date.trimmed())) return QString::fromUtf8(kNotDateMessage);
    // "1,2,3" used to be stored as 0.
    if (!cashbook_amount(in.amount)) return QString::fromUtf8(kFeeAmountMessage);
    // Exactly four ASCII digits after trimming: "0999" passes, while "24" and "20245" are refused.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(in.year.trimmed()).hasMatch())
        return QStringLiteral("Zadaná hodnota je nesprávna.\rZadajte rok štyrmi číslicami.");
    if (!get_member_display_name_by_id(db, in.memberNumber))
        return QStringLiteral("Člen číslo ") + in.memberNumber.trimmed() + QStringLiteral(" neexistuje.");
    if (!get_membership_type_text_by_id(db, in.typeId))
        return QStringLiteral("Typ členstva číslo ") + in.typeId.trimmed() + QStringLiteral(" neexistuje.");
    if (!get_payment_method_text_by_id(db, in.paymentMethodId))
        return QStringLiteral("Spôsob platby číslo ") + in.paymentMethodId.trimmed() + QStringLiteral(" neexistuje.");
    return {};
}

qint64 add_membership_fee(const Db &db, const MembershipFeeInput &in)
{
    // The rights are asked for before the input is checked; the accounts right is asked for only
    // for a fee paid from the account.
    if (!ensure_members_right()) return 0;
    if (in.fromAccount && !ensure_accounts_right()) return 0;
    const WriteContext ctx{QStringLiteral("fHlavnyProgram"), QStringLiteral("Pridat clenstvo"), QString(), true};
    QString typeLabel;
    // typeLabel is filled only when the check passes, so the fee row stores the label read during
    // the check, not the id typed.
    const bool valid = check_before_write(db, ctx, QString::fromUtf8(kFeeDialogCaption), [&] {
        const QString refusal = check_membership_fee(db, in);
        if (refusal.isEmpty()) typeLabel = get_membership_type_text_by_id(db, in.typeId).value_or(QString());
        return refusal;
    });
    if (!valid) return 0;
    const qint64 member = in.memberNumber.trimmed().toLongLong();
    // cashbook_amount already passed inside the check above, so the optional is not empty here.
    const Money amount = *cashbook_amount(in.amount);
    const QDate date = parse_date_text(in.date.trimmed());
    qint64 feeKey = 0;
    const bool ok = run_write(db, ctx, [&] {
        qint64 cashbookKey = 0;
        // The cash-book row comes first so its key exists for the fee row's ID_konto. A fee paid
        // otherwise keeps cashbookKey 0 and stores a typed null link.
        if (in.fromAccount) {
            cashbookKey = db.insert(QStringLiteral("pokladna"),
                                    {{QStringLiteral("vydaj"), true},
                                     {QStringLiteral("z_konta"), true},
                                     {QStringLiteral("je_clenske"), true},
                                     {QStringLiteral("je_prevod"), false},
                                     {QStringLiteral("ID"), member},
                                     {QStringLiteral("datum"), date_value(date)},
                                     {QStringLiteral("suma"), money_value(amount)},
                                     {QStringLiteral("typ_platby"), QString::fromUtf8(kFeeCashbookType)},
                                     {QStringLiteral("ID_sposob_platby"), int_or_null(in.paymentMethodId)},
                                     {QStringLiteral("id_typ_clenstva"), int_or_null(in.typeId)},
                                     {QStringLiteral("poznamka"), in.poznamka},
                                     {QStringLiteral("doklad"), QString()}},
                                    QStringLiteral("id_pokladna"));
        }
        // The link is the cash-book row's own new key, never the highest
        // one: another PC may write a row at the same moment.
        feeKey =
            db.insert(QStringLiteral("clenstvo"),
                      {{QStringLiteral("ID"), member},
                       {QStringLiteral("datum"), date_value(date)},
                       {QStringLiteral("za_rok"), in.year.trimmed().toInt()},
                       {QStringLiteral("suma"), money_value(amount)},
                       {QStringLiteral("typ_clenstva"), typeLabel},
                       {QStringLiteral("poznamka"), in.poznamka},
                       {QStringLiteral("ID_sposob_platby"), int_or_null(in.paymentMethodId)},
                       {QStringLiteral("ID_konto"), cashbookKey > 0 ? QVariant(cashbookKey) : QVariant(QMetaType::fromType<qint64>())}},
                      QStringLiteral("id_clenstvo"));
        // Only a payment from the account moves the balance; the deletion's refund of such a
        // payment passes true instead of false.
        if (in.fromAccount) change_member_balance(db, member, amount, false);
    });
    // This runs whether or not the transaction committed.
    refresh_club_total_after_write(db);
    // feeKey may have been set before a later step failed, so only a committed write returns it.
    return ok ? feeKey : 0;
}

ListQuery build_fee_overview_query(qint64 memberNumber)
{
    ListQuery q;
    // An empty link is a fee not paid from the account: the list and its
    // exports show it as 0.
    q.baseSql = QStringLiteral(
        "SELECT clenstvo.datum, osoba.priezvisko, osoba.meno, osoba.JIK, clenstvo.typ_clenstva, clenstvo.za_rok, clenstvo.suma, "
        "sposob_platby.text_, clenstvo.poznamka, osoba.ID, clenstvo.id_clenstvo, clenstvo.ID_sposob_platby, "
        "COALESCE(clenstvo.ID_konto, 0) AS ID_konto FROM (clenstvo LEFT JOIN osoba ON clenstvo.ID = osoba.ID) LEFT JOIN "
        "sposob_platby ON clenstvo.ID_sposob_platby = sposob_platby.ID WHERE ( clenstvo.datum is not null )");
    // The global date filter is appended with its own parameters before the member condition,
    // keeping the placeholders in step with baseParams.
    append_date_filter(q.baseSql, q.baseParams, global_date_filter(), QStringLiteral("clenstvo.datum"));
    // A member number of 0 or below lists every member's fees.
    if (memberNumber > 0) {
        q.baseSql += QStringLiteral(" AND ( clenstvo.ID = ? )");
        q.baseParams << memberNumber;
    }
    q.kinds.insert(QStringLiteral("datum"), ColumnKind::Date);
    q.kinds.insert(QStringLiteral("suma"), ColumnKind::Money);
    for (const char *f : {"za_rok", "id", "id_clenstvo", "id_sposob_platby", "id_konto"})
        q.kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    // The true flag is the descending one, as datum uses it in fee_overview_predefined_order.
    q.order = {{QStringLiteral("za_rok"), true}};
    return q;
}

QList<SortKey> fee_overview_predefined_order() { return {{QStringLiteral("datum"), true}, {QStringLiteral("priezvisko"), false}}; }

QString fee_overview_caption(const Db &db, qint64 memberNumber)
{
    const QString caption = QString::fromUtf8(kFeeOverviewCaption);
    // A member that no longer exists still gets the " - " separator, followed by an empty name.
    if (memberNumber <= 0) return caption;
    return caption + QStringLiteral(" - ") + get_member_display_name_by_id(db, QString::number(memberNumber)).value_or(QString());
}

QString fee_report_name(qint64 memberNumber) { return name_for_member("clenstvo", memberNumber); }

QString fee_export_name(qint64 memberNumber) { return name_for_member("zoznam_poplatkov", memberNumber); }

std::optional<FeeRow> read_fee_row(const Db &db, qint64 key)
{
    std::optional<FeeRow> r = read_fee(db, key, QString());
    if (!r) return r;
    // The names come from a separate unlocked read. A fee whose member row is missing is still
    // returned, with empty names.
    QSqlQuery q = db.exec(QStringLiteral("SELECT meno, priezvisko FROM osoba WHERE ID = ?"), {r->memberNumber});
    if (q.next()) {
        r->meno = q.value(0).toString();
        r->priezvisko = q.value(1).toString();
    }
    return r;
}

FeeDeletionOutcome delete_membership_fee(const Db &db, const FeeRow &confirmed)
{
    const WriteContext ctx = deletion_context(confirmed.key);
    bool refused = false;
    // Rights are checked again here because this routine can be called without
    // ask_and_delete_membership_fee. The refused flag separates a refusal (Cancelled) from a read
    // that failed (Failed).
    const bool allowed = reads_before_write(db, ctx, [&] {
        refused = !may_delete_fee(db, confirmed);
        return !refused;
    });
    if (!allowed) return refused ? FeeDeletionOutcome::Cancelled : FeeDeletionOutcome::Failed;
    bool changed = false, gone = false;
    const bool committed = run_write(db, ctx, [&] {
        // The member rows before the fee and cash-book rows, in the order
        // of the data layer, as the cash book's own deletion of the payment
        // locks them: the fee's member and the payment's, as stored now.
        QList<qint64> members{confirmed.memberNumber};
        if (confirmed.accountKey > 0)
            if (const std::optional<CashbookRow> payment = read_cashbook_row(db, confirmed.accountKey))
                members.append(payment->memberNumber);
        // Because these locks are taken in the same order as the cash book's deletion takes them,
        // two PCs cannot each hold a lock the other is waiting for.
        db.lockRows(QStringLiteral("osoba"), QStringLiteral("ID"), members);
        // The fee is re-read under lock. If the row vanished, or its member or link changed since
        // it was confirmed, the throw ends the transaction with nothing written, and the flags
        // record which case it was.
        const std::optional<FeeRow> now = read_fee(db, confirmed.key, db.forUpdate());
        gone = !now;
        changed = now && !same_fee(*now, confirmed);
        if (gone || changed) throw ReportedFailure("fee row changed");
        // Only a link whose row still exists is followed: a fee whose
        // payment was already deleted in the cash book was refunded there.
        const std::optional<CashbookRow> payment =
            now->accountKey > 0 ? lock_cashbook_row(db, now->accountKey) : std::optional<CashbookRow>();
        if (!payment) {
            db.exec(QStringLiteral("DELETE FROM clenstvo WHERE id_clenstvo = ?"), {now->key});
            return;
        }
        // Every fee row this payment paid is deleted, not just the confirmed one, and then the
        // payment itself. The refund uses the payment's member and amount as locked, which can
        // differ from the fee's member.
        delete_membership_rows_by_account_id(db, payment->key);
        remove_cashbook_row(db, payment->key);
        change_member_balance(db, payment->memberNumber, payment->amount, true);
    });
    refresh_club_total_after_write(db);
    // Deleted is returned only on commit. gone is tested before changed, so a vanished row gets
    // kFeeGone; a failure that was neither gives Failed with no message here.
    if (committed) return FeeDeletionOutcome::Deleted;
    if (gone) return fee_gone();
    if (!changed) return FeeDeletionOutcome::Failed;
    show_message_box(QString::fromUtf8(kRowChangedMessage), QString::fromUtf8(kDeletionCaption), kInformation);
    return FeeDeletionOutcome::Changed;
}

FeeDeletionOutcome ask_and_delete_membership_fee(const Db &db, qint64 key)
{
    if (!ensure_members_right()) return FeeDeletionOutcome::Cancelled;
    std::optional<FeeRow> row;
    bool gone = false, refused = false;
    const bool read = reads_before_write(db, deletion_context(key), [&] {
        row = read_fee_row(db, key);
        // The overview may show a fee another PC has deleted since.
        gone = !row;
        refused = row && !may_delete_fee(db, *row);
        return !gone && !refused;
    });
    // gone is tested before read because a missing row also makes read false, and it must give the
    // kFeeGone message rather than Failed.
    if (gone) return fee_gone();
    if (!read) return refused ? FeeDeletionOutcome::Cancelled : FeeDeletionOutcome::Failed;
    // Any answer but Yes cancels. The row read here is the one delete_membership_fee later
    // compares against under lock.
    if (show_message_box(QStringLiteral("Skutočne si prajete vymazať zvolený záznam?\r") + row->meno + u' ' + row->priezvisko + u'\r',
                         QString::fromUtf8(kDeletionCaption), kQuestion) != kYes)
        return FeeDeletionOutcome::Cancelled;
    return delete_membership_fee(db, *row);
}

}  // namespace velmora
