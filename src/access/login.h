#pragma once
// The login's check of a typed nick and password against the program
// database, and the six module rights it grants. The login window and what
// follows a failure (the program ends) belong to the window side; here the
// window is a replaceable prompt, so every case runs without one.
#include <QString>
#include <functional>
#include <optional>

#include "core/db/db.h"
#include "core/settings/settings.h"

namespace velmora {

// The nick of the service account: it needs no pristup row and gets every
// right while its digest (the setting servisny_ucet_heslo) is not empty.
inline constexpr const char *kServiceNick = "vlmadm";

struct Credentials {
    QString nick;
    QString password;
};

struct LoginOutcome {
    bool granted = false;
    bool serviceAccount = false;
    // Why the program database could not be read; "" when it could. Such a
    // login has failed too.
    QString error;
};

// Reads cislo_verzie and datum_verzie of table verzia into state. Throws
// DbError; state is unchanged then.
void read_version(const Db &programDb, ProgramState &state = program_state());

// "verzia: " with the version number and date, for the login window's status bar.
QString version_status_text(const ProgramState &state = program_state());

// Checks what the login window returned (nothing: Cancel). The service
// account first (exact nick, serviceDigest not empty), then the pristup row of
// exactly that nick and its heslo. On success the user's rights are read from
// opravnenie in id_opravnenie order: all six are cleared first, so a right
// without a row is not granted. A stored SHA-1 digest is rewritten in
// crypt(3) form once the password matched (a failed rewrite keeps the digest
// for the next login). On any failure, a read error included, every right
// and may_administer are cleared. Nothing is shown and no password is kept.
LoginOutcome check_login(const Db &programDb, const std::optional<Credentials> &typed,
                         const QString &serviceDigest = settings().servisny_ucet_heslo, ProgramState &state = program_state());

// The login window, replaceable: the typed nick and password, or nothing
// when it was cancelled.
using LoginPrompt = std::function<std::optional<Credentials>()>;

// The login up to the rights: verzia read again for the window, the prompt,
// check_login. A read error is shown ("Prístupové práva nemožno overiť." with
// the driver's text) and fails the login before the prompt opens; the caller
// ends the program on any failure. All of it is the user's own work
// (UsersOwnWork), also when the inactivity check opened it.
LoginOutcome run_login(const Db &programDb, const LoginPrompt &prompt, const ProgramSettings &s = settings(),
                       ProgramState &state = program_state());

}  // namespace velmora
