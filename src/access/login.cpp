#include "access/login.h"

#include <QSqlQuery>
#include <array>

#include "access/passwords.h"
#include "core/base/interaction.h"
#include "core/base/report.h"

namespace velmora {
namespace {

void clear_login(ProgramState &state)
{
    for (bool &r : state.rights) r = false;
    state.may_administer = false;
}

LoginOutcome failed(ProgramState &state, const QString &error = QString())
{
    clear_login(state);
    return {false, false, error};
}

// A digest just verified is replaced by the crypt(3) form. The row is
// rewritten only while it still holds that digest, so a password changed
// meanwhile on another PC is never overwritten.
void rewrite_digest(const Db &programDb, qint64 key, const QString &digest, const QString &password)
{
    try {
        const QString hashed = hash_password(password);
        Transaction tx(programDb);
        programDb.execAffected(QStringLiteral("UPDATE pristup SET heslo = ? WHERE id_pristup = ? AND heslo = ?"), {hashed, key, digest});
        tx.commit();
    } catch (const std::exception &) {
        // The digest still verifies; the next login tries again.
    }
}

}  // namespace

void read_version(const Db &programDb, ProgramState &state)
{
    QSqlQuery q = programDb.exec(QStringLiteral("SELECT cislo_verzie, datum_verzie FROM verzia ORDER BY id_verzia"));
    if (!q.next()) throw DbError(QStringLiteral("SELECT verzia"), QStringLiteral("Tabuľka verzia neobsahuje riadok verzie."));
    state.version_number = q.value(0).toString();
    state.version_date = q.value(1).toString();
}

QString version_status_text(const ProgramState &state)
{
    return QStringLiteral("verzia: ") + state.version_number + u' ' + state.version_date;
}

LoginOutcome check_login(const Db &programDb, const std::optional<Credentials> &typed, const QString &serviceDigest, ProgramState &state)
{
    if (!typed) return failed(state);
    if (typed->nick == QLatin1String(kServiceNick) && !serviceDigest.isEmpty() && verify_password(typed->password, serviceDigest)) {
        for (bool &r : state.rights) r = true;
        state.may_administer = true;
        return {true, true, QString()};
    }
    try {
        QSqlQuery user =
            programDb.exec(QStringLiteral("SELECT id_pristup, nick, heslo, moze_pridavat FROM pristup WHERE nick = ?"), {typed->nick});
        if (!user.next()) return failed(state);
        const qint64 key = user.value(0).toLongLong();
        const QString nick = user.value(1).toString();
        const QString stored = user.value(2).toString();
        const bool mayAdminister = int_of(user.value(3)) != 0;
        user.finish();
        if (!verify_password(typed->password, stored)) return failed(state);
        // A right without its row stays off, whoever held it before.
        std::array<bool, 6> rights{};
        QSqlQuery rows = programDb.exec(QStringLiteral("SELECT moze FROM opravnenie WHERE id_pristup = ? ORDER BY id_opravnenie"), {key});
        for (std::size_t i = 0; i < rights.size() && rows.next(); ++i) rights[i] = int_of(rows.value(0)) != 0;
        rows.finish();
        for (std::size_t i = 0; i < rights.size(); ++i) state.rights[i] = rights[i];
        state.may_administer = mayAdminister;
        state.user_nick = nick;
        state.user_key = key;
        if (is_sha1_digest(stored)) rewrite_digest(programDb, key, stored, typed->password);
        return {true, false, QString()};
    } catch (const DbError &e) {
        return failed(state, e.message());
    }
}

LoginOutcome run_login(const Db &programDb, const LoginPrompt &prompt, const ProgramSettings &s, ProgramState &state)
{
    // The login is the user's to answer, whoever opened it (the inactivity
    // check too): the reads for its window and the check of what he typed
    // try the program database again after an earlier failed reopening,
    // rather than fail at once and end the program though it is back.
    const UsersOwnWork own;
    LoginOutcome outcome;
    try {
        read_version(programDb, state);
    } catch (const DbError &e) {
        outcome = failed(state, e.message());
    }
    if (outcome.error.isEmpty()) outcome = check_login(programDb, prompt(), s.servisny_ucet_heslo, state);
    if (!outcome.error.isEmpty())
        show_message_box(
            QStringLiteral("Prístupové práva nemožno overiť.\r") + outcome.error + QStringLiteral("\rProgram bude teraz ukončený."),
            QString::fromLatin1(kProgramTitle), kError);
    return outcome;
}

}  // namespace velmora
