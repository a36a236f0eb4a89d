#include "members/balances.h"

#include <QSqlQuery>

#include "core/base/interaction.h"
#include "core/db/sql_functions.h"
#include "core/settings/settings.h"
#include "members/member_records.h"

namespace velmora {

namespace {

// The window named in error reports of the balance service.
const QString kServiceWindow = QStringLiteral("fHlavnyProgram");
const QString kChangeLabel = QStringLiteral("uprav konto");
// A balance is kept with three decimals ("-7.500").
constexpr int kBalanceDecimals = 3;

// An empty stored balance is a member without any movement yet: zero.
// A text that is no number is refused rather than silently taken as 0,
// which would wipe the member's balance on the next change.
Money stored_balance(const QVariant &konto, bool *ok)
{
    const QString text = konto.isNull() ? QString() : konto.toString().trimmed();
    *ok = true;
    if (text.isEmpty()) return Money();
    const std::optional<Money> m = Money::tryParse(text);
    if (!m) *ok = false;
    return m.value_or(Money());
}

[[noreturn]] void fail_reported(const QString &inputs, const QString &message)
{
    report_error(kServiceWindow, kChangeLabel, inputs, message);
    throw ReportedFailure(message.toStdString());
}

}  // namespace

void change_member_balance(const Db &db, const QString &memberNumber, const QString &amount, bool add)
{
    const QString number = memberNumber.trimmed();
    if (number.isEmpty()) {
        show_message_box(QStringLiteral("Prišiel prázdny údaj, kontaktujte prosím zodpovednú osobu."), QString(), kInformation);
        throw ReportedFailure("empty member number");
    }
    bool ok = false;
    const qint64 id = number.toLongLong(&ok);
    if (!ok) fail_reported(number + u' ' + amount, QStringLiteral("Člen číslo %1 neexistuje.").arg(number));
    // An amount that is no number changes nothing and leaves no history row.
    const std::optional<Money> m = Money::tryParse(amount);
    if (!m) fail_reported(number + u' ' + amount, QString::fromUtf8(kNotAmountMessage));
    change_member_balance(db, id, *m, add);
}

void change_member_balance(const Db &db, qint64 memberNumber, Money amount, bool add)
{
    const QString inputs = QString::number(memberNumber) + u' ' + amount.toText(2);
    try {
        // Joins the caller's transaction; on its own it still reads and
        // writes the balance under one write lock.
        Transaction tx(db);
        const QVariant stored = db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?") + db.forUpdate(), {memberNumber});
        if (!stored.isValid()) fail_reported(inputs, QStringLiteral("Člen číslo %1 neexistuje.").arg(memberNumber));
        bool ok = false;
        const Money old = stored_balance(stored, &ok);
        if (!ok)
            fail_reported(inputs, QStringLiteral("Stav konta člena číslo %1 nie je číslo: %2").arg(memberNumber).arg(stored.toString()));
        const Money balance = (add ? old + amount : old - amount).rounded(kBalanceDecimals);
        if (!balance.inBound())
            throw AmountOutOfRange(
                QStringLiteral(
                    "Stav konta člena číslo %1 by bol mimo povoleného rozsahu.\rStav konta môže byť od -999999999,99 do 999999999,99.")
                    .arg(memberNumber));
        db.update(QStringLiteral("osoba"),
                  {{QStringLiteral("konto"), money_value(balance, kBalanceDecimals)}, {QStringLiteral("v_minuse"), balance.isNegative()}},
                  QStringLiteral("ID = ?"), {memberNumber});
        append_balance_history(db, memberNumber, balance);
        tx.commit();
    } catch (const DbError &e) {
        // A lock goes to the caller's guard, which may offer the retry; a
        // broken connection too, which reruns the caller's whole write.
        if (e.isLock() || e.isConnectionLost()) throw;
        fail_reported(inputs, e.message());
    }
    refresh_club_total_after_transaction(db);
}

void append_balance_history(const Db &db, qint64 memberNumber, Money newBalance)
{
    db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), memberNumber},
                                         {QStringLiteral("datum"), date_value(current_date())},
                                         {QStringLiteral("suma"), money_value(newBalance, kBalanceDecimals)}});
    refresh_club_total_after_transaction(db);
}

Money get_total_of_member_balances(const Db &db)
{
    // One exact aggregate in SQL: every balance read as parse_decimal_text
    // reads it (an empty one counts 0), rounded to ten-thousandths and
    // summed without floating point. A total beyond what Money holds fails
    // the statement rather than wrapping into a wrong figure.
    const QVariant sum = db.scalar(QStringLiteral("SELECT ") + exact_sum_sql(db, QStringLiteral("konto")) + QStringLiteral(" FROM osoba"));
    if (sum.isNull()) return Money();  // no member, or none with a balance
    const std::optional<Money> total = Money::tryParse(sum.toString());
    if (!total) throw AmountOutOfRange();
    return *total;
}

void normalise_account_balances(const Db &db)
{
    struct Pending {
        qint64 key;
        QString oldText, newText;
    };
    QList<Pending> pending;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT id_osoba, konto FROM osoba"));
        while (q.next()) {
            if (q.value(1).isNull()) continue;
            const QString text = q.value(1).toString();
            // An empty balance stays empty: it tells the member edit that
            // the account has to be rebuilt from the cash book.
            if (text.trimmed().isEmpty()) continue;
            const std::optional<Money> m = Money::tryParse(text);
            // One balance that is no number leaves every balance as it was.
            if (!m) return;
            const QString canonical = m->toText(kBalanceDecimals);
            if (canonical != text) pending.append({q.value(0).toLongLong(), text, canonical});
        }
    } catch (const DbError &) {
        return;
    }
    if (pending.isEmpty()) return;
    try {
        Transaction tx(db);
        for (const Pending &p : pending) {
            // Only a balance nobody changed since it was read is rewritten.
            db.update(QStringLiteral("osoba"), {{QStringLiteral("konto"), p.newText}}, QStringLiteral("id_osoba = ? AND konto = ?"),
                      {p.key, p.oldText});
        }
        tx.commit();
    } catch (const DbError &) {
        // Only the form would have changed: the program goes on.
    }
}

void delete_membership_rows_by_account_id(const Db &db, qint64 cashbookKey)
{
    db.exec(QStringLiteral("DELETE FROM clenstvo WHERE ID_konto = ?"), {cashbookKey});
}

void delete_cashbook_rows_by_id(const Db &db, qint64 cashbookKey)
{
    db.exec(QStringLiteral("DELETE FROM pokladna WHERE id_pokladna = ?"), {cashbookKey});
}

void refresh_club_total_text(const Db &db) { program_state().club_total_text = get_total_of_member_balances(db).toDisplay(2); }

void refresh_club_total_after_transaction(const Db &db)
{
    Transaction::afterEnd(db, QStringLiteral("club_total"), [db] {
        try {
            refresh_club_total_text(db);
        } catch (const std::exception &) {
            // The stored balances stand; the total is rewritten on the next
            // change or when the members list opens.
        }
    });
}

}  // namespace velmora
