/*
 * Creates, loads and edits the members in osoba from the dialog's MemberInput, and records past
 * memberships. Input is checked by member_entry_refusals before any transaction, so a refusal box
 * never waits with the write lock held. personal_fields maps the input to the columns shared by
 * add_member and update_member, and load_member reverses that mapping for the dialog. add_member
 * writes the member, his balance history and the opening cash-book row in one transaction.
 * update_member rebuilds the balance from the cash book only when the stored balance is empty, and
 * carries a rename into the second-person texts.
 */
#include "members/member_records.h"

#include <QSqlQuery>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/settings/settings.h"
#include "members/balances.h"

namespace velmora {

namespace {

const QString kServiceWindow = QStringLiteral("fHlavnyProgram");
// Balance and balance-history amounts are stored with three decimals. Cash-book amounts come from
// amount_of, which rounds to cents.
constexpr int kBalanceDecimals = 3;

bool members_right_granted()
{
    if (has_right(kRightMembers)) return true;
    show_message_box(QStringLiteral("Nemáte oprávnenie na správu členov."), QStringLiteral("Správa členov"), kError);
    return false;
}

// The dialog leaves an empty amount as "0".
Money amount_of(const MemberInput &in)
{
    // Cents, as the opening row keeps them, so balance and cash book agree.
    return in.amount.trimmed().isEmpty() ? Money() : Money::tryParse(in.amount).value_or(Money()).rounded(2);
}

// pohlavie is stored as 1 only for 1, anything else as 0. spojene_pole is rebuilt from the names
// on every write. Each section gives three role columns with one true or, for -1, none; for
// example rolaBalon 2 gives only p_balon true.
QList<Field> personal_fields(const MemberInput &in)
{
    QList<Field> f = {{QStringLiteral("meno"), in.meno},
                      {QStringLiteral("priezvisko"), in.priezvisko},
                      {QStringLiteral("JIK"), in.jik},
                      {QStringLiteral("junior"), in.junior},
                      {QStringLiteral("pohlavie"), in.pohlavie == 1 ? 1 : 0},
                      {QStringLiteral("adresa"), in.adresa},
                      {QStringLiteral("mesto"), in.mesto},
                      {QStringLiteral("kontakt_telefon"), in.kontaktTelefon},
                      {QStringLiteral("kontakt_mobil"), in.kontaktMobil},
                      {QStringLiteral("kontakt_email"), in.kontaktEmail},
                      {QStringLiteral("kontakt_iny"), in.kontaktIny},
                      {QStringLiteral("aktivny_zaznam"), in.aktivny},
                      {QStringLiteral("prislusnost_moto"), in.moto},
                      {QStringLiteral("prislusnost_bezmoto"), in.bezmoto},
                      {QStringLiteral("prislusnost_balon"), in.balon},
                      {QStringLiteral("prislusnost_para"), in.para},
                      {QStringLiteral("prislusnost_aeromodel"), in.aeromodel},
                      {QStringLiteral("prislusnost_zavesne_lietanie"), in.zavesne},
                      {QStringLiteral("vlekar"), in.vlekar},
                      {QStringLiteral("spojene_pole"), member_display_base(in.priezvisko, in.meno)}};
    // The sections in the order i_/z_/p_ columns are named; role_choice reads them back the same
    // way.
    const struct {
        const char *section;
        int choice;
    } roles[] = {{"moto", in.rolaMoto}, {"bmoto", in.rolaBezmoto}, {"balon", in.rolaBalon}};
    for (const auto &r : roles) {
        const QString s = QString::fromLatin1(r.section);
        f << Field{QStringLiteral("i_") + s, r.choice == 0} << Field{QStringLiteral("z_") + s, r.choice == 1}
          << Field{QStringLiteral("p_") + s, r.choice == 2};
    }
    // An emptied date field keeps the stored date.
    if (!in.datumNarodenia.trimmed().isEmpty())
        f << Field{QStringLiteral("datum_narodenia"), date_value(parse_date_text(in.datumNarodenia.trimmed()))};
    // Same rule as the birth date: an empty text leaves clen_od out of the fields.
    if (!in.clenOd.trimmed().isEmpty()) f << Field{QStringLiteral("clen_od"), date_value(parse_date_text(in.clenOd.trimmed()))};
    return f;
}

// The detail text of the write context: names, JIK, both dates and the amount, joined by spaces.
QString inputs_text(const MemberInput &in)
{
    return QStringList{in.meno, in.priezvisko, in.jik, in.datumNarodenia, in.clenOd, in.amount}.join(u' ');
}

// Refusal shown before any transaction begins, so no box waits while the
// write lock is held.
bool refuse_if_invalid(const MemberInput &in, bool amountTyped)
{
    // Only the first refusal is shown; the others are collected but not used here.
    const EntryRefusals refusals = member_entry_refusals(in, amountTyped);
    if (refusals.isEmpty()) return false;
    show_message_box(refusals.first().text, QStringLiteral("Člen"), kError);
    return true;
}

QString choice_text(const QSqlQuery &q, const char *name) { return q.value(QString::fromLatin1(name)).toString(); }

// Tested in the order i_, z_, p_: if several are set, the first wins, and none gives -1. This is
// the inverse of the roles part of personal_fields.
int role_choice(const QSqlQuery &q, const QString &section)
{
    if (q.value(QStringLiteral("i_") + section).toBool()) return 0;
    if (q.value(QStringLiteral("z_") + section).toBool()) return 1;
    if (q.value(QStringLiteral("p_") + section).toBool()) return 2;
    return -1;
}

}  // namespace

// Also what update_member compares with the stored spojene_pole to detect a rename.
QString member_display_base(const QString &priezvisko, const QString &meno) { return priezvisko + u' ' + meno; }

bool member_date_ok(const QString &text) { return is_valid_date_text(text.trimmed()); }

// False unless both dates are present and valid. A membership starting on the birth day itself is
// accepted, because the comparison is strict.
bool member_since_before_birth(const QString &birth, const QString &since)
{
    if (birth.trimmed().isEmpty() || since.trimmed().isEmpty() || !member_date_ok(birth) || !member_date_ok(since)) return false;
    return parse_date_text(since.trimmed()) < parse_date_text(birth.trimmed());
}

bool member_amount_ok(const QString &text) { return member_amount_refusal(text).isEmpty(); }

// The bound is checked before parsing, so a number that is too large gets the bound message rather
// than the generic "not an amount".
QString member_amount_refusal(const QString &text)
{
    if (text.trimmed().isEmpty()) return {};
    if (Money::isBeyondBound(text)) return QString::fromUtf8(kAmountBoundMessage);
    if (!Money::tryParse(text)) return QString::fromUtf8(kNotAmountMessage);
    return {};
}

// Refusals are listed in field order. The names add at most one entry, for meno first. With
// amountTyped false, as on update, the amount is not checked.
EntryRefusals member_entry_refusals(const MemberInput &in, bool amountTyped)
{
    EntryRefusals refusals;
    const QString notDate = QString::fromUtf8(kNotDateMessage);
    if (!member_date_ok(in.datumNarodenia)) refusals.append({QStringLiteral("datumNarodenia"), notDate});
    if (!member_date_ok(in.clenOd)) refusals.append({QStringLiteral("clenOd"), notDate});
    if (member_since_before_birth(in.datumNarodenia, in.clenOd))
        refusals.append({QStringLiteral("clenOd"), QString::fromUtf8(kBornLaterMessage)});
    if (amountTyped && !member_amount_ok(in.amount)) refusals.append({QStringLiteral("amount"), member_amount_refusal(in.amount)});
    const QString names = QStringLiteral("Zadajte meno a priezvisko osoby, prosím.");
    if (in.meno.trimmed().isEmpty())
        refusals.append({QStringLiteral("meno"), names});
    else if (in.priezvisko.trimmed().isEmpty())
        refusals.append({QStringLiteral("priezvisko"), names});
    return refusals;
}

qint64 highest_member_number(const Db &db) { return int_of(db.scalar(QStringLiteral("SELECT max(ID) FROM osoba"))); }

// Returns 0 when the right is missing, the input is refused or the transaction fails; otherwise
// the new member number.
qint64 add_member(const Db &db, const MemberInput &in)
{
    if (!members_right_granted() || refuse_if_invalid(in, true)) return 0;
    const Money amount = amount_of(in);
    qint64 number = 0;
    const WriteContext ctx{kServiceWindow, QStringLiteral("nová osoba/pokladňa/obrat"), inputs_text(in), true};
    const bool ok = run_write(db, ctx, [&] {
        // Drawn under the write lock, so two PCs adding at once get
        // different numbers; UNIQUE on osoba.ID is the last guard.
        number = db.nextNumber(QStringLiteral("osoba"), QStringLiteral("ID"));
        QList<Field> f = personal_fields(in);
        // The opening amount becomes the balance with three decimals, and v_minuse follows its
        // sign.
        f << Field{QStringLiteral("ID"), number} << Field{QStringLiteral("konto"), money_value(amount, kBalanceDecimals)}
          << Field{QStringLiteral("v_minuse"), amount.isNegative()};
        db.insert(QStringLiteral("osoba"), f);
        append_balance_history(db, number, amount);
        refresh_club_total_after_transaction(db);
        // The opening cash-book row keeps the sign in vydaj and a positive suma. Example: -20.5
        // gives vydaj true and suma 20.5. z_konta is true because the row moves the account, and
        // the note is what find_cashbook_id_by_note searches for later.
        db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(current_date())},
                                               {QStringLiteral("ID"), number},
                                               {QStringLiteral("vydaj"), amount.isNegative()},
                                               {QStringLiteral("suma"), money_value(amount.isNegative() ? -amount : amount)},
                                               {QStringLiteral("z_konta"), true},
                                               {QStringLiteral("poznamka"), QString::fromUtf8(kOpeningBalanceNote)}});
    });
    return ok ? number : 0;
}

// nullopt when no osoba row has the number. Dates come back as display texts.
std::optional<MemberInput> load_member(const Db &db, qint64 memberNumber)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM osoba WHERE ID = ?"), {memberNumber});
    if (!q.next()) return std::nullopt;
    MemberInput in;
    in.meno = choice_text(q, "meno");
    in.priezvisko = choice_text(q, "priezvisko");
    in.jik = choice_text(q, "JIK");
    in.datumNarodenia = format_date(date_of(q.value(QStringLiteral("datum_narodenia"))));
    in.junior = q.value(QStringLiteral("junior")).toBool();
    // Normalised the same way as personal_fields writes it, so any stored value other than 1 loads
    // as 0.
    in.pohlavie = q.value(QStringLiteral("pohlavie")).toInt() == 1 ? 1 : 0;
    in.adresa = choice_text(q, "adresa");
    in.mesto = choice_text(q, "mesto");
    in.clenOd = format_date(date_of(q.value(QStringLiteral("clen_od"))));
    in.kontaktTelefon = choice_text(q, "kontakt_telefon");
    in.kontaktMobil = choice_text(q, "kontakt_mobil");
    in.kontaktEmail = choice_text(q, "kontakt_email");
    in.kontaktIny = choice_text(q, "kontakt_iny");
    in.aktivny = q.value(QStringLiteral("aktivny_zaznam")).toBool();
    in.moto = q.value(QStringLiteral("prislusnost_moto")).toBool();
    in.bezmoto = q.value(QStringLiteral("prislusnost_bezmoto")).toBool();
    in.balon = q.value(QStringLiteral("prislusnost_balon")).toBool();
    in.para = q.value(QStringLiteral("prislusnost_para")).toBool();
    in.aeromodel = q.value(QStringLiteral("prislusnost_aeromodel")).toBool();
    in.zavesne = q.value(QStringLiteral("prislusnost_zavesne_lietanie")).toBool();
    in.vlekar = q.value(QStringLiteral("vlekar")).toBool();
    in.rolaMoto = role_choice(q, QStringLiteral("moto"));
    in.rolaBezmoto = role_choice(q, QStringLiteral("bmoto"));
    in.rolaBalon = role_choice(q, QStringLiteral("balon"));
    // The balance is shown to the cent, as every amount, though it is stored
    // with three decimals; an empty one stays empty (the dialog shows "0"),
    // one that is no number is shown as stored.
    const QString konto = choice_text(q, "konto").trimmed();
    const std::optional<Money> m = Money::tryParse(konto);
    in.amount = konto.isEmpty() ? QString() : (m ? amount_text(*m) : konto);
    return in;
}

namespace {

// The stored balance was empty: the opening row takes the dialog's amount
// and balance and history are rebuilt from the member's account movements.
// Rows outside the account (z_konta false) never touched the balance, so
// they are left out of both.
void rebuild_account(const Db &db, qint64 number, Money amount)
{
    // The member's latest opening row. Without one, nothing is rebuilt and the balance stays
    // empty.
    const qint64 opening = find_cashbook_id_by_note(db, QString::number(number));
    if (opening <= 0) return;
    // The opening row takes the dialog's amount, with the sign moved into vydaj as add_member does
    // it.
    db.update(
        QStringLiteral("pokladna"),
        {{QStringLiteral("vydaj"), amount.isNegative()}, {QStringLiteral("suma"), money_value(amount.isNegative() ? -amount : amount)}},
        QStringLiteral("id_pokladna = ?"), {opening});
    // The whole history is rewritten from scratch, so the old rows go first.
    db.exec(QStringLiteral("DELETE FROM obraty WHERE ID = ?"), {number});
    // Ordered by id_pokladna, the order the rows were inserted, not by date.
    QSqlQuery q = db.exec(QStringLiteral("SELECT datum, suma, vydaj FROM pokladna WHERE ID = ? AND z_konta = ? ORDER BY id_pokladna"),
                          {number, true});
    struct Step {
        QVariant datum;
        Money balance;
    };
    QList<Step> steps;
    Money running;
    while (q.next()) {
        // An empty suma counts as zero. A non-empty text that is no number throws, which rolls
        // back the whole update including the personal fields.
        const std::optional<Money> suma = Money::tryParse(q.value(1).toString());
        if (!suma && !q.value(1).toString().trimmed().isEmpty())
            throw DbError(QStringLiteral("pokladna"), QStringLiteral("Suma v pokladni nie je číslo: ") + q.value(1).toString());
        const Money s = suma.value_or(Money());
        // Example: opening +100, an expense of 30, then income of 5.125 gives balances 100, 70 and
        // 75.125, each rounded to three decimals.
        running = (q.value(2).toBool() ? running - s : running + s).rounded(kBalanceDecimals);
        steps.append({q.value(0), running});
    }
    // Ends the read so the inserts and updates below run on a connection with no open result.
    q.finish();
    // With no account rows, the history stays deleted and konto is left as it was.
    if (steps.isEmpty()) return;
    for (const Step &s : steps)
        db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), number},
                                             {QStringLiteral("datum"), date_value(date_of(s.datum))},
                                             {QStringLiteral("suma"), money_value(s.balance, kBalanceDecimals)}});
    // The balance becomes the last running total, which matches the last history row.
    db.update(QStringLiteral("osoba"), {{QStringLiteral("konto"), money_value(running, kBalanceDecimals)}}, QStringLiteral("ID = ?"),
              {number});
}

}  // namespace

// Returns false when the right is missing, the input is refused or the transaction fails.
bool update_member(const Db &db, qint64 memberNumber, const MemberInput &in)
{
    // The balance shown while editing is not typed by the user: a stored
    // balance that is no number must not keep the member from being edited.
    if (!members_right_granted() || refuse_if_invalid(in, false)) return false;
    const WriteContext ctx{kServiceWindow, QStringLiteral("úprava osoby"), inputs_text(in), true};
    const bool ok = run_write(db, ctx, [&] {
        // Locks the member row. A missing member throws DbError, so nothing is written.
        QSqlQuery q = db.exec(QStringLiteral("SELECT spojene_pole, konto FROM osoba WHERE ID = ?") + db.forUpdate(), {memberNumber});
        if (!q.next()) throw DbError(QStringLiteral("osoba"), QStringLiteral("Člen číslo %1 neexistuje.").arg(memberNumber));
        const QString oldName = q.value(0).toString();
        const QString oldKonto = q.value(1).toString().trimmed();
        // Ends the read before the updates that follow.
        q.finish();
        db.update(QStringLiteral("osoba"), personal_fields(in), QStringLiteral("ID = ?"), {memberNumber});
        // Only an empty stored balance is rebuilt. A stored numeric balance is never replaced by
        // the dialog's amount, which the user did not type.
        if (oldKonto.isEmpty()) {
            rebuild_account(db, memberNumber, amount_of(in));
            refresh_club_total_after_transaction(db);
        }
        // Read again so v_minuse follows the balance whether it was rebuilt or left unchanged.
        const Money konto = money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {memberNumber}));
        db.update(QStringLiteral("osoba"), {{QStringLiteral("v_minuse"), konto.isNegative()}}, QStringLiteral("ID = ?"), {memberNumber});
        // The flights keep the second person's display text: carry the
        // rename into exactly the rows that hold the old one.
        const QString newName = member_display_base(in.priezvisko, in.meno);
        // Compared with the stored spojene_pole. Both let and zapisnik rows holding the old text
        // get the new one.
        if (newName != oldName) {
            for (const char *table : {"let", "zapisnik"})
                db.exec(QStringLiteral("UPDATE %1 SET osoba2 = ? WHERE osoba2 = ?").arg(QString::fromLatin1(table)), {newName, oldName});
        }
    });
    return ok;
}

// The number arrives as text, and anything that does not parse gives 0. Among several opening rows
// the latest dated one wins, undated rows come last, and ties go to the highest id_pokladna.
qint64 find_cashbook_id_by_note(const Db &db, const QString &memberNumber)
{
    bool ok = false;
    const qint64 number = memberNumber.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    // A row without a date comes last in both databases.
    return int_of(db.scalar(
        QStringLiteral(
            "SELECT id_pokladna FROM pokladna WHERE ID = ? AND poznamka = ? ORDER BY datum IS NULL, datum DESC, id_pokladna DESC"),
        {number, QString::fromUtf8(kOpeningBalanceNote)}));
}

// From last year down to 2000 inclusive, newest first; the current year is left out. The list is
// empty when the current year is 2000 or earlier.
QStringList past_membership_years(const QDate &today)
{
    QStringList years;
    for (int y = today.year() - 1; y >= 2000; --y) years << QString::number(y);
    return years;
}

// A bad year, a non-positive number or an empty type returns false without any message; a missing
// right shows its own message.
bool add_past_membership(const Db &db, qint64 memberNumber, const QString &year, const QString &typeText)
{
    bool ok = false;
    const int y = year.trimmed().toInt(&ok);
    if (!ok || memberNumber <= 0 || typeText.isEmpty() || !members_right_granted()) return false;
    const WriteContext ctx{QStringLiteral("z_predosle_clenstva"), QStringLiteral("nove clenstvo"),
                           QString::number(memberNumber) + u' ' + year + u' ' + typeText, false};
    // The existence check runs in the read phase, so its message never appears inside the write
    // transaction.
    const bool memberExists = reads_before_write(db, ctx, [&] {
        // A membership for a number nobody holds yet would attach to whoever
        // is added next.
        if (int_of(db.scalar(QStringLiteral("SELECT count(*) FROM osoba WHERE ID = ?"), {memberNumber})) > 0) return true;
        show_message_box(QStringLiteral("Predošlé členstvá môžete pridať až zapísanému členovi."), QStringLiteral("Predošlé členstvá"),
                         kInformation);
        return false;
    });
    if (!memberExists) return false;
    return run_write(db, ctx, [&] {
        // The fee date is always January 31 of the chosen year, and za_rok and the note carry the
        // same year.
        db.insert(QStringLiteral("clenstvo"),
                  {{QStringLiteral("ID"), memberNumber},
                   {QStringLiteral("datum"), date_value(QDate(y, 1, 31))},
                   {QStringLiteral("za_rok"), y},
                   {QStringLiteral("typ_clenstva"), typeText},
                   {QStringLiteral("poznamka"), QStringLiteral("členský poplatok za rok ") + QString::number(y)}});
    });
}

bool delete_membership_row(const Db &db, qint64 membershipKey)
{
    const WriteContext ctx{QStringLiteral("z_predosle_clenstva"), QStringLiteral("zmazanie clenstva"), QString::number(membershipKey),
                           false};
    // Deletes the one membership row with this key; a key that matches no row deletes nothing.
    return run_write(db, ctx, [&] { db.exec(QStringLiteral("DELETE FROM clenstvo WHERE id_clenstvo = ?"), {membershipKey}); });
}

}  // namespace velmora
