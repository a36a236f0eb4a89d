#pragma once
// The users of the program database and their six rights, as the settings
// dialog's tab "Prístup" administers them. Each routine checks for itself who
// may do it, so a disabled button is never the only guard, and writes in one
// transaction of the program database; a failure rolls back and opens the
// error report (no lock retry here).
//
// Nobody can lock the club out: with the login off the user at the PC may
// administer users; with it on, the last user who may administer cannot be
// deleted, and the login cannot be switched on while no such user exists
// (settings_form.h).
#include <QString>
#include <QStringList>
#include <array>

#include "core/db/db.h"

namespace velmora {

inline constexpr const char *kSettingsDialogName = "fNastavenie";
inline constexpr const char *kAddUserLabel = "pridaj_pristup";
inline constexpr const char *kDeleteUserLabel = "zmaz_pristup";

// Who sits at the PC.
struct AccessActor {
    bool loginOn = false;        // overovat_totoznost
    bool mayAdminister = false;  // moze_pridavat of the logged-in user
    QString nick;                // the logged-in nick
    bool canAdminister() const { return !loginOn || mayAdminister; }
};
// From settings() and program_state().
AccessActor current_actor();

// The six items of "môže pristupovať k modulom", in right order.
QStringList module_right_names();

// The users grid's query: id_pristup and nick, with moze_pridavat for an
// administrator; never heslo.
QString users_list_sql(bool administrator);

// True when some pristup row may administer, the row `exceptKey` left out.
// Throws DbError.
bool administrator_exists(const Db &programDb, qint64 exceptKey = 0);

struct NewUser {
    QString nick;
    QString password;
    QString passwordRepeat;
    bool mayAdminister = false;    // "môže spravovať oprávnené osoby"
    std::array<bool, 6> rights{};  // the module items in list order
};

// The rule of "Potvrdiť" in Td_pristup: nick, password and repeat filled and
// the two passwords equal.
bool new_user_confirmable(const NewUser &user);
// What Td_pristup refuses on "Potvrdiť", with the message shown: an input
// "Potvrdiť" would not take, or a password that cannot be stored; "" when
// the input may be added.
QString new_user_refusal(const NewUser &user);

// Adds the user: "Osoba sa už nachádza v databáze." for a nick already there
// (exact, checked again inside the transaction); otherwise the pristup row
// (heslo in crypt(3) form) and its six opravnenie rows on that row's own key.
// Refuses, with a message and nothing written, an actor who may not
// administer, an input "Potvrdiť" would not take, and a password that cannot
// be stored. Returns the new id_pristup, or 0.
qint64 add_user(const Db &programDb, const NewUser &user, const AccessActor &actor = current_actor());

enum class DeletionCheck { Refused, NeedsPassword, Ready };

// The rules before "Zmazať" asks anything, on the user row `key`: a refusal
// shows its message (or none for the supervisor row, as the disabled button
// would); NeedsPassword when the row may administer and the actor, neither
// "supervisor" nor that user, must type that user's password.
DeletionCheck check_user_deletion(const Db &programDb, qint64 key, const AccessActor &actor = current_actor());

struct UserDeletion {
    qint64 key = 0;         // id_pristup of the row to delete
    QString adminPassword;  // that user's password, when the check asked for it
};

// Checks again, verifies the password ("Nesprávne heslo na vymazanie
// údajov."), asks "Prajete si zrušiť prístupové práva k programu \rpre osobu:
// " + nick, then deletes the row and its opravnenie rows in one transaction
// that first checks the row and the rules still hold. True when deleted.
bool delete_user(const Db &programDb, const UserDeletion &deletion, const AccessActor &actor = current_actor());

}  // namespace velmora
