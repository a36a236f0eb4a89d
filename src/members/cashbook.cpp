/*
 * Checks and writes cash book entries (pokladna) and builds the queries of the accounts list.
 * entry_refusals collects one refusal per faulty field, with the payment-method lookup only when a
 * database is given. add_cashbook_entry checks the right, runs the same checks before the
 * transaction, then inside run_write locks both balances and inserts the payer's row. It moves the
 * payer's balance through change_member_balance; a transfer adds the receiver's half, links the
 * two halves and credits the receiver.
 */
#include "members/cashbook.h"

#include <QSqlQuery>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/settings/date_filter.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/member_records.h"

namespace velmora {

namespace {

qint64 number_of(const QString &text)
{
    // Any text that is not a whole number gives 0, which callers treat as no member because they
    // test for <= 0.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

std::optional<Money> cashbook_amount(const QString &text)
{
    // The cash book keeps cents: the balance moves by exactly what the row
    // shows.
    const std::optional<Money> m = Money::tryParse(text);
    // The bound is checked before rounding, and the rounded value must still be positive: "0.004"
    // rounds to 0.00 and is refused.
    if (!m || !m->inBound() || !m->rounded(2).isPositive()) return std::nullopt;
    return m->rounded(2);
}

QString cashbook_amount_refusal(const QString &text)
{
    // An amount beyond what Money holds gets the bound message; anything else refused gets the
    // cash book amount message.
    if (Money::isBeyondBound(text)) return QString::fromUtf8(kAmountBoundMessage);
    return QString::fromUtf8(kCashbookAmountMessage);
}

namespace {

// Without a database the payment method is only required, not looked up.
EntryRefusals entry_refusals(const Db *db, const CashbookEntryInput &in)
{
    // Each refusal pairs the name of the field with its text, in checking order;
    // add_cashbook_entry shows only the first one.
    EntryRefusals refusals;
    const auto refuse = [&](const char *field, const QString &text) { refusals.append({QString::fromLatin1(field), text}); };
    const QString date = in.date.trimmed();
    // The date is refused when it is empty as well as when it is no date.
    if (date.isEmpty() || !is_valid_date_text(date)) refuse("date", QString::fromUtf8(kNotDateMessage));
    if (!cashbook_amount(in.amount)) refuse("amount", cashbook_amount_refusal(in.amount));
    if (in.paymentTypeId.trimmed().isEmpty()) refuse("paymentTypeId", QStringLiteral("Zvoľte typ obratu, prosím."));
    const qint64 payer = number_of(in.memberNumber);
    // 0 covers an empty number and one that is not a number.
    if (payer <= 0) refuse("memberNumber", QStringLiteral("Zvoľte osobu, prosím."));
    const QString method = in.paymentMethodId.trimmed();
    // The method is always required; whether its id exists in the lookup is checked only when a
    // database is given.
    if (method.isEmpty())
        refuse("paymentMethodId", QStringLiteral("Zvoľte spôsob platby, prosím."));
    else if (db && !get_payment_method_text_by_id(*db, method))
        refuse("paymentMethodId", QStringLiteral("Spôsob platby \"%1\" sa v číselníku nenachádza.").arg(method));
    // The remaining checks apply only to transfers.
    if (!in.transfer) return refusals;
    if (!in.vydaj) refuse("vydaj", QStringLiteral("Prevod medzi kontami je výdajom z konta osoby.\rZaškrtnite, prosím, výdaj."));
    const qint64 receiver = number_of(in.receiverNumber);
    // A receiver equal to the payer is refused, so a transfer cannot move money onto the same
    // account.
    if (receiver <= 0)
        refuse("receiverNumber", QStringLiteral("Zvoľte osobu, ktorej sa suma vloží, prosím."));
    else if (receiver == payer)
        refuse("receiverNumber", QStringLiteral("Sumu nie je možné previesť na konto tej istej osoby."));
    return refusals;
}

}  // namespace

EntryRefusals cashbook_entry_refusals(const Db &db, const CashbookEntryInput &in) { return entry_refusals(&db, in); }

// The same checks without the lookup: a method id missing from the lookup still counts as complete
// here.
bool cashbook_entry_complete(const CashbookEntryInput &in) { return entry_refusals(nullptr, in).isEmpty(); }

QString cashbook_member_display(const Db &db, qint64 memberNumber)
{
    // An unknown member gives empty text rather than a failure.
    return get_member_display_name_by_id(db, QString::number(memberNumber)).value_or(QString());
}

qint64 add_cashbook_entry(const Db &db, const CashbookEntryInput &in)
{
    // Without the accounts right this returns 0 after a message, before any check.
    if (!has_right(kRightAccounts)) {
        show_message_box(QStringLiteral("Nemáte oprávnenie na správu kont."), QStringLiteral("Správa kont"), kError);
        return 0;
    }
    const WriteContext ctx{QStringLiteral("fHlavnyProgram"), QStringLiteral("pridat obrat"), QString(), true};
    // Checked before the transaction: no box waits under the write lock.
    const bool valid = check_before_write(db, ctx, QStringLiteral("Detail obratu"), [&] {
        // An empty text tells check_before_write the entry is valid; otherwise the first refusal
        // is the text shown.
        const EntryRefusals refusals = cashbook_entry_refusals(db, in);
        return refusals.isEmpty() ? QString() : refusals.first().text;
    });
    if (!valid) return 0;
    const qint64 payer = number_of(in.memberNumber);
    const qint64 receiver = in.transfer ? number_of(in.receiverNumber) : 0;
    // The dereference holds because the checks above refused any amount cashbook_amount rejects.
    const Money amount = *cashbook_amount(in.amount);
    const QDate date = parse_date_text(in.date.trimmed());
    // Set inside the write; if run_write fails it stays 0, and 0 is what this function returns.
    qint64 payerKey = 0;
    // The closure may run again when the connection breaks, so each run assigns payerKey afresh.
    const bool ok = run_write(db, ctx, [&] {
        // Both balances locked up front, in the order of the data layer.
        db.lockRows(QStringLiteral("osoba"), QStringLiteral("ID"), {payer, receiver});
        // The payer's row: osoba2 names the receiver only for a transfer, and is NULL otherwise.
        payerKey = db.insert(QStringLiteral("pokladna"),
                             {{QStringLiteral("vydaj"), in.vydaj},
                              {QStringLiteral("z_konta"), true},
                              {QStringLiteral("je_prevod"), in.transfer},
                              {QStringLiteral("ID"), payer},
                              {QStringLiteral("datum"), date_value(date)},
                              {QStringLiteral("suma"), money_value(amount)},
                              {QStringLiteral("typ_platby"), text_or_null(in.paymentTypeText)},
                              {QStringLiteral("ID_sposob_platby"), int_or_null(in.paymentMethodId)},
                              {QStringLiteral("osoba2"), text_or_null(in.transfer ? cashbook_member_display(db, receiver) : QString())},
                              {QStringLiteral("poznamka"), in.poznamka},
                              {QStringLiteral("doklad"), in.doklad}},
                             QStringLiteral("id_pokladna"));
        // add is !vydaj, so an outflow subtracts: 20.00 paid out of a balance of 50.000 leaves
        // 30.000.
        change_member_balance(db, payer, amount, !in.vydaj);
        // A plain entry ends here, with only the payer's row and balance changed.
        if (!in.transfer) return;
        const QString payerText = cashbook_member_display(db, payer);
        // The receiver's half is always income. It has no typ_platby, carries a note naming the
        // payer, and points back to payerKey.
        const qint64 receiverKey = db.insert(QStringLiteral("pokladna"),
                                             {{QStringLiteral("vydaj"), false},
                                              {QStringLiteral("z_konta"), true},
                                              {QStringLiteral("je_prevod"), true},
                                              {QStringLiteral("ID"), receiver},
                                              {QStringLiteral("datum"), date_value(date)},
                                              {QStringLiteral("suma"), money_value(amount)},
                                              {QStringLiteral("ID_sposob_platby"), int_or_null(in.paymentMethodId)},
                                              {QStringLiteral("osoba2"), payerText},
                                              {QStringLiteral("poznamka"), QStringLiteral("príjem z účtu ") + payerText},
                                              {QStringLiteral("doklad"), in.doklad},
                                              {QStringLiteral("id_pokladna_prevod"), payerKey}},
                                             QStringLiteral("id_pokladna"));
        // The halves name each other, so deleting one finds the other
        // whatever rows other PCs wrote in between.
        db.update(QStringLiteral("pokladna"), {{QStringLiteral("id_pokladna_prevod"), receiverKey}}, QStringLiteral("id_pokladna = ?"),
                  {payerKey});
        // The receiver is credited the same amount; each balance change schedules its own club
        // total refresh for after the transaction.
        change_member_balance(db, receiver, amount, true);
    });
    return ok ? payerKey : 0;
}

AccountsQuery accounts_list_query(qint64 memberNumber)
{
    AccountsQuery q;
    // LEFT JOINs keep a cash book row even when its member, payment method or membership type has
    // no matching row.
    q.sql = QStringLiteral(
        "SELECT pokladna.datum, osoba.meno, osoba.priezvisko, osoba.JIK, pokladna.typ_platby, pokladna.suma, sposob_platby.text_, "
        "typ_clenstva.text_ AS typ_clenstva_text, pokladna.osoba2, pokladna.poznamka, pokladna.doklad, pokladna.id_pokladna, pokladna.ID, "
        "pokladna.vydaj, "
        "pokladna.z_konta, pokladna.je_prevod, pokladna.je_clenske, pokladna.za_let, pokladna.id_sposob_platby, pokladna.id_typ_clenstva, "
        "osoba.spojene_pole FROM ((pokladna LEFT JOIN osoba ON pokladna.ID = osoba.ID) LEFT JOIN sposob_platby ON "
        "pokladna.id_sposob_platby = "
        "sposob_platby.ID) LEFT JOIN typ_clenstva ON pokladna.id_typ_clenstva = typ_clenstva.ID ");
    // Rows without a datum are never listed.
    q.sql += QStringLiteral(" WHERE ( datum is not null ) ");
    // By number: exact for namesakes and for names holding quotes or "/".
    if (memberNumber > 0) {
        // Filtering by number: a member number of 0 or less lists every member.
        q.sql += QStringLiteral(" and ( pokladna.ID = ? ) ");
        q.params << memberNumber;
    }
    // The date filter's parameters follow the member number, in the order of their placeholders.
    append_date_filter(q.sql, q.params);
    // Without the auto_zoradovanie setting no order is set, and orderBy stays as AccountsQuery
    // leaves it.
    if (settings().auto_zoradovanie) q.orderBy = QStringLiteral(" order by id_pokladna DESC ");
    return q;
}

QString accounts_list_caption(const Db &db, qint64 memberNumber)
{
    // A member number of 0 or less is the list of every member, with the plain caption.
    if (memberNumber <= 0) return QStringLiteral("Správa kont");
    return QStringLiteral("Správa kont - ") + cashbook_member_display(db, memberNumber);
}

}  // namespace velmora
