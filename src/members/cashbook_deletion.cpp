#include "members/cashbook_deletion.h"

#include <QSqlQuery>
#include <functional>

#include "core/base/interaction.h"
#include "members/balances.h"
#include "members/cashbook_list.h"
#include "members/flight_fees.h"

namespace velmora {

namespace {

const QString kCaption = QString::fromUtf8(kDeletionCaption);
const QString kSure = QStringLiteral("Skutočne si prajete vymazať zvolený záznam?\r");

// The row alone, so that PostgreSQL can lock it (no outer join).
std::optional<CashbookRow> read_row(const Db &db, qint64 key, const QString &lock = QString())
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT id_pokladna, ID, suma, vydaj, z_konta, je_prevod, je_clenske, id_pokladna_prevod "
                                         "FROM pokladna WHERE id_pokladna = ?") +
                              lock,
                          {key});
    if (!q.next()) return std::nullopt;
    CashbookRow r;
    r.key = q.value(0).toLongLong();
    r.memberNumber = int_of(q.value(1));
    r.amount = money_of(q.value(2));
    r.vydaj = q.value(3).toBool();
    r.zKonta = q.value(4).toBool();
    r.jePrevod = q.value(5).toBool();
    r.jeClenske = q.value(6).toBool();
    r.transferKey = int_of(q.value(7));
    return r;
}

// What the user confirmed, compared without the member's name: a rename
// in between changes nothing that is reversed.
bool same_row(CashbookRow a, const CashbookRow &b)
{
    a.spojenePole = b.spojenePole;
    return a == b;
}

// The member rows a deletion changes balances of: the row's own member and,
// for the payer half of a transfer, the receiver half's member as stored
// now. Read without a lock, to be locked before any cash-book row.
QList<qint64> members_of(const Db &db, const CashbookRow &row)
{
    QList<qint64> members{row.memberNumber};
    if (cashbook_deletion_rule(row) == CashbookDeletionRule::Transfer && row.transferKey > 0)
        if (const std::optional<CashbookRow> receiver = read_row(db, row.transferKey)) members.append(receiver->memberNumber);
    return members;
}

void tell_gone() { show_message_box(QString::fromUtf8(kCashbookRowGone), kCaption, kInformation); }

// One deletion: the accounts right, one transaction without retry that
// first checks the row is still the confirmed one, then the write. Locks in
// the order of the data layer: the payments table when a flight payment
// row may go with it, the members whose balances change, and only then the
// row itself, so that a flight deletion on another PC, which locks its
// payers before the cash-book rows, never waits for it in a circle.
CashbookDeletionOutcome run_deletion(const Db &db, const CashbookRow &confirmed, const char *label, const std::function<void()> &write)
{
    if (!ensure_accounts_right()) return CashbookDeletionOutcome::Cancelled;
    bool changed = false, gone = false;
    const WriteContext ctx{QString::fromLatin1(kCashbookWindow), QString::fromUtf8(label), QString::number(confirmed.key), false};
    const bool committed = run_write(db, ctx, [&] {
        if (cashbook_deletion_rule(confirmed) == CashbookDeletionRule::Expense) db.lockTableForWrites(QStringLiteral("platba_za_let"));
        db.lockRows(QStringLiteral("osoba"), QStringLiteral("ID"), members_of(db, confirmed));
        const std::optional<CashbookRow> now = lock_cashbook_row(db, confirmed.key);
        gone = !now;
        changed = now && !same_row(*now, confirmed);
        if (gone || changed) throw ReportedFailure("cash-book row changed");
        write();
    });
    // The balance service rewrote the total inside a transaction that may
    // have been rolled back.
    refresh_club_total_after_write(db);
    if (committed) return CashbookDeletionOutcome::Deleted;
    if (gone) {
        tell_gone();
        return CashbookDeletionOutcome::Gone;
    }
    if (!changed) return CashbookDeletionOutcome::Failed;
    show_message_box(QString::fromUtf8(kRowChangedMessage), kCaption, kInformation);
    return CashbookDeletionOutcome::Changed;
}

bool confirmed(const QString &first)
{
    return show_message_box(first, kCaption, kOkCancel) == kOk && show_message_box(kSure, kCaption, kQuestion) == kYes;
}

QString receipt_message(qint64 payerKey)
{
    QString text = QStringLiteral("Záznam je príjmom z prevodu medzi účtami.\rVymazaný môže byť iba výdaj prevodom medzi účtami.");
    if (payerKey > 0) text += QStringLiteral("\r\rZáznam výdaja má poradové číslo ") + QString::number(payerKey) + u'.';
    return text;
}

}  // namespace

std::optional<CashbookRow> read_cashbook_row(const Db &db, qint64 key)
{
    std::optional<CashbookRow> r = read_row(db, key);
    if (r) r->spojenePole = db.scalar(QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = ?"), {r->memberNumber}).toString();
    return r;
}

std::optional<CashbookRow> lock_cashbook_row(const Db &db, qint64 key) { return read_row(db, key, db.forUpdate()); }

// The links are emptied here too: files made before the fee link was
// declared do not empty it on their own, and a fee or a transfer half left
// behind must never point at a row that is gone.
void remove_cashbook_row(const Db &db, qint64 key)
{
    db.exec(QStringLiteral("UPDATE clenstvo SET ID_konto = NULL WHERE ID_konto = ?"), {key});
    db.exec(QStringLiteral("UPDATE pokladna SET id_pokladna_prevod = NULL WHERE id_pokladna_prevod = ?"), {key});
    delete_cashbook_rows_by_id(db, key);
}

CashbookDeletionRule cashbook_deletion_rule(const CashbookRow &r)
{
    if (r.vydaj && r.zKonta && r.jePrevod) return CashbookDeletionRule::Transfer;
    if (r.vydaj && r.jeClenske && !r.jePrevod) return CashbookDeletionRule::FeePayment;
    if (r.vydaj && r.zKonta && !r.jeClenske && !r.jePrevod) return CashbookDeletionRule::Expense;
    if (!r.vydaj && r.jePrevod && r.zKonta) return CashbookDeletionRule::TransferReceipt;
    if (!r.vydaj && !r.jePrevod && r.zKonta) return CashbookDeletionRule::Deposit;
    return CashbookDeletionRule::NotFromAccount;
}

CashbookDeletionOutcome zrus_prevod(const Db &db, const CashbookRow &payer)
{
    return run_deletion(db, payer, "Zmazanie prevodu", [&] {
        change_member_balance(db, payer.memberNumber, payer.amount, true);
        // The receiver half is the row the link names, whatever rows other
        // PCs wrote between the two halves; it is taken back from its own
        // member by its own amount.
        if (payer.transferKey > 0) {
            const std::optional<CashbookRow> receiver = lock_cashbook_row(db, payer.transferKey);
            if (receiver && receiver->jePrevod && !receiver->vydaj) {
                change_member_balance(db, receiver->memberNumber, receiver->amount, false);
                remove_cashbook_row(db, receiver->key);
            }
        }
        remove_cashbook_row(db, payer.key);
    });
}

CashbookDeletionOutcome zrus_clenske(const Db &db, const CashbookRow &row, bool cancelMembership)
{
    return run_deletion(db, row, "zmazanie členstva", [&] {
        if (cancelMembership) delete_membership_rows_by_account_id(db, row.key);
        remove_cashbook_row(db, row.key);
        change_member_balance(db, row.memberNumber, row.amount, true);
    });
}

CashbookDeletionOutcome zrus_vydaj(const Db &db, const CashbookRow &row)
{
    return run_deletion(db, row, "zmazanie vydaja", [&] {
        change_member_balance(db, row.memberNumber, row.amount, true);
        // Only the payment row this cash-book row is linked to, and only
        // when it is the same member's: another payer of the flight keeps
        // his.
        const qint64 payment = find_flight_payment_id(db, row.key);
        remove_cashbook_row(db, row.key);
        if (payment > 0) db.exec(QStringLiteral("DELETE FROM platba_za_let WHERE id_platba_za_let = ?"), {payment});
    });
}

CashbookDeletionOutcome zrus_vklad(const Db &db, const CashbookRow &row)
{
    return run_deletion(db, row, "zmazanie vkladu", [&] {
        remove_cashbook_row(db, row.key);
        change_member_balance(db, row.memberNumber, row.amount, false);
    });
}

CashbookDeletionOutcome delete_cashbook_entry(const Db &db, qint64 key, qint64 windowMember)
{
    if (!ensure_accounts_right()) return CashbookDeletionOutcome::Cancelled;
    std::optional<CashbookRow> row;
    bool refused = false;
    const WriteContext ctx{QString::fromLatin1(kCashbookWindow), kCaption, QString::number(key), false};
    const bool read = reads_before_write(db, ctx, [&] {
        row = read_cashbook_row(db, key);
        if (row && cashbook_deletion_rule(*row) == CashbookDeletionRule::TransferReceipt) {
            // Only the payer half is deleted, and only where the window
            // shows it.
            const qint64 payerKey = row->transferKey;
            const std::optional<CashbookRow> payer = payerKey > 0 ? read_cashbook_row(db, payerKey) : std::nullopt;
            refused = !payer || cashbook_deletion_rule(*payer) != CashbookDeletionRule::Transfer ||
                      (windowMember > 0 && payer->memberNumber != windowMember);
            if (refused) show_message_box(receipt_message(payerKey), kCaption, kInformation);
            row = payer;
        }
        return !refused;
    });
    if (refused) return CashbookDeletionOutcome::Refused;
    if (!read) return CashbookDeletionOutcome::Failed;
    // The list may show a row another PC has deleted since.
    if (!row) {
        tell_gone();
        return CashbookDeletionOutcome::Gone;
    }
    switch (cashbook_deletion_rule(*row)) {
        case CashbookDeletionRule::Transfer:
            if (!confirmed(QStringLiteral("Chystáte sa vymazať výber z účtu, ktorým sa prevádzali peniaze medzi kontami.\r")))
                return CashbookDeletionOutcome::Cancelled;
            return zrus_prevod(db, *row);
        case CashbookDeletionRule::FeePayment: {
            if (!confirmed(QStringLiteral("Chystáte sa zmazať výber z účtu, ktorým bolo zaplatené členstvo.\r")))
                return CashbookDeletionOutcome::Cancelled;
            // Asked before the transaction: a box may wait long, and a held
            // write lock would stop every other PC meanwhile.
            const bool cancelMembership =
                show_message_box(QStringLiteral("Prajete si zrušiť členstvo, ktoré bolo zmazávaných obratom zaplatené?\r"), kCaption,
                                 kQuestion) == kYes;
            return zrus_clenske(db, *row, cancelMembership);
        }
        case CashbookDeletionRule::Expense:
            if (!confirmed(QStringLiteral("Chystáte sa zmazať výber z účtu.\r\r") + row->amount.toDisplay(2) + u'\r' + row->spojenePole))
                return CashbookDeletionOutcome::Cancelled;
            return zrus_vydaj(db, *row);
        case CashbookDeletionRule::Deposit:
            if (!confirmed(QStringLiteral("Chystáte sa zmazať vklad na účet.\r"))) return CashbookDeletionOutcome::Cancelled;
            return zrus_vklad(db, *row);
        case CashbookDeletionRule::TransferReceipt:
        case CashbookDeletionRule::NotFromAccount:
            break;
    }
    show_message_box(QStringLiteral("Testovacie dáta môžete pridať aj do ostrej verzie.\rIch vymazanie je možné prostredníctvom menu "
                                    "\rDatabáza -> Nová -> Za obdobie alebo \rDatabáza -> Nová -> Prázdna."),
                     kCaption, kInformation);
    return CashbookDeletionOutcome::Refused;
}

}  // namespace velmora
