#pragma once
// Member records (osoba): adding a member with its opening balance, editing
// one with the account rebuild and the rename into the flights, and the
// earlier memberships kept in clenstvo.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/base/entry_refusal.h"
#include "core/base/money.h"
#include "core/db/db.h"

namespace velmora {

inline constexpr const char *kOpeningBalanceNote = "úvodný stav konta";
inline constexpr const char *kNotDateMessage = "Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.";
inline constexpr const char *kBornLaterMessage = "Člen nemôže získať členstvo v klube skôr, ako sa narodil.";
inline constexpr const char *kNotAmountMessage = "Zadaná suma nie je číslom.\rZadajte sumu v tvare 150,50 alebo -150,50, prosím.";

// What the member dialog collects. Texts as typed; dates as "d.M.yyyy" text
// ("" = none); role choices 0 instructor, 1 student, 2 pilot, -1 none.
struct MemberInput {
    QString meno, priezvisko, jik;
    QString datumNarodenia;
    bool junior = false;
    int pohlavie = 0;  // 0 muž, 1 žena
    QString adresa, mesto;
    QString clenOd;
    QString kontaktTelefon, kontaktMobil, kontaktEmail, kontaktIny;
    bool aktivny = false;
    bool moto = false, bezmoto = false, balon = false;
    bool para = false, aeromodel = false, zavesne = false;
    bool vlekar = false;
    int rolaMoto = -1, rolaBezmoto = -1, rolaBalon = -1;
    QString amount = QStringLiteral("0");  // opening balance (new) / the balance shown (edit)
};

// surname + " " + first name
QString member_display_base(const QString &priezvisko, const QString &meno);

// The closing check of the member dialog, which add_member and update_member
// make again: every refusal in the order of the dialog's fields (birth date,
// member since, amount, names), empty when the input may be written.
// amountTyped: the amount is an opening balance the user typed (a new
// member), not the balance shown while editing.
EntryRefusals member_entry_refusals(const MemberInput &in, bool amountTyped);
// The checks of single fields as the dialog makes them when a field is left.
bool member_date_ok(const QString &text);
bool member_since_before_birth(const QString &birth, const QString &since);
bool member_amount_ok(const QString &text);
// "" for an amount the member may open with, else the message that refuses
// it (not a number, or beyond the bound of Money).
QString member_amount_refusal(const QString &text);

// The highest member number (0 for an empty table); the dialog proposes it
// plus one, the write draws the real number inside its transaction.
qint64 highest_member_number(const Db &db);

// Writes the member, its opening cash-book row and first history row in one
// transaction (lock retry offered). Returns the member's number, 0 when
// nothing was written (the failure has been reported).
qint64 add_member(const Db &db, const MemberInput &in);

// The stored member as the dialog shows it; nullopt when there is none.
std::optional<MemberInput> load_member(const Db &db, qint64 memberNumber);

// Writes the changes in one transaction (lock retry offered): the account
// rebuild when the stored balance was empty, the rename of the member's
// display text in let and zapisnik. False when nothing was written.
bool update_member(const Db &db, qint64 memberNumber, const MemberInput &in);

// The newest opening-balance row of the member; 0 when there is none.
qint64 find_cashbook_id_by_note(const Db &db, const QString &memberNumber);

// Earlier memberships ---------------------------------------------------

// The years offered for an earlier membership: last year down to 2000.
QStringList past_membership_years(const QDate &today);
// Adds a membership for a past year without a fee (no cash-book row, no
// balance change). False when it was not written (reported).
bool add_past_membership(const Db &db, qint64 memberNumber, const QString &year, const QString &typeText);
// Deletes one membership row in its own transaction; false when nothing was
// deleted (reported).
bool delete_membership_row(const Db &db, qint64 membershipKey);

}  // namespace velmora
