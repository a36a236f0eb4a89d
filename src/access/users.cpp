/*
 * Manages the pristup rows and their opravnenie rights: listing, adding and deleting, each gated
 * by the acting user's AccessActor. Every change has two phases. reads_before_write checks the
 * rules and may show a message; run_write then repeats the checks another PC could have changed
 * before writing. Deletion runs deletion_rule in both phases. check_user_deletion tells the window
 * whether to ask for a password before delete_user is called with it.
 */
#include "access/users.h"

#include <QSqlQuery>

#include "access/passwords.h"
#include "core/base/interaction.h"
#include "core/settings/settings.h"

namespace velmora {
namespace {

const QString kNoRight = QStringLiteral("Nemáte oprávnenie spravovať oprávnené osoby.");
const QString kDuplicate = QStringLiteral("Osoba sa už nachádza v databáze.");
const QString kLastUser = QStringLiteral("Program neumožňuje vymazať posledného používateľa.");
const QString kWrongPassword = QStringLiteral("Nesprávne heslo na vymazanie údajov.");
const QString kGone = QStringLiteral("Osoba sa už v databáze nenachádza.");

// Every refusal here is an error box with an empty title.
void tell(const QString &text) { show_message_box(text, QString(), kError); }

bool nick_exists(const Db &programDb, const QString &nick)
{
    return programDb.scalar(QStringLiteral("SELECT count(*) FROM pristup WHERE nick = ?"), {nick}).toLongLong() > 0;
}

struct TargetRow {
    QString nick;
    QString heslo;
    bool mayAdminister = false;
};

// The outcomes of deletion_rule, in the order it tests them; only NeedsPassword and Ready let a
// deletion go on.
enum class Rule { NotAdministrator, Gone, Supervisor, LastUser, NeedsPassword, Ready };

// The deletion rules on the row as it is stored now. Throws DbError.
Rule deletion_rule(const Db &programDb, qint64 key, const AccessActor &actor, TargetRow &row)
{
    // Tested before any query, so a non-administrator causes no read.
    if (!actor.canAdminister()) return Rule::NotAdministrator;
    QSqlQuery q = programDb.exec(QStringLiteral("SELECT nick, heslo, moze_pridavat FROM pristup WHERE id_pristup = ?"), {key});
    if (!q.next()) return Rule::Gone;
    // row is filled only when the key exists; on Gone it keeps what the caller passed.
    row = {q.value(0).toString(), q.value(1).toString(), int_of(q.value(2)) != 0};
    q.finish();
    const QString supervisor = QString::fromLatin1(kSupervisorNick);
    if (row.nick == supervisor) return Rule::Supervisor;
    const bool actorIsSupervisor = actor.nick == supervisor;
    // Unless the acting nick is kSupervisorNick, deletion is refused while pristup holds exactly
    // two rows.
    if (!actorIsSupervisor && int_of(programDb.scalar(QStringLiteral("SELECT count(*) FROM pristup"))) == 2) return Rule::LastUser;
    // With the login on, a row that may administer is kept when no other row may.
    if (actor.loginOn && row.mayAdminister && !administrator_exists(programDb, key)) return Rule::LastUser;
    // Deleting another administrator needs that person's password; deleting oneself, or acting as
    // supervisor, does not.
    if (!actorIsSupervisor && row.nick != actor.nick && row.mayAdminister) return Rule::NeedsPassword;
    return Rule::Ready;
}

// Shows why a rule refuses; true when it does. The supervisor row is refused
// without a word, as its disabled button would.
bool refused(Rule rule)
{
    switch (rule) {
        case Rule::NotAdministrator:
            tell(kNoRight);
            return true;
        case Rule::Gone:
            tell(kGone);
            return true;
        case Rule::LastUser:
            tell(kLastUser);
            return true;
        case Rule::Supervisor:
            return true;
        case Rule::NeedsPassword:
        case Rule::Ready:
            return false;
    }
    // Reached only for a value outside the enum, which counts as a refusal.
    return true;
}

WriteContext deletion_context()
{
    return {QString::fromLatin1(kSettingsDialogName), QString::fromLatin1(kDeleteUserLabel), QString(), false};
}

}  // namespace

// The login setting, plus the rights flag and nick of whoever logged in, read afresh at each call.
AccessActor current_actor() { return {settings().overovat_totoznost, program_state().may_administer, program_state().user_nick}; }

QStringList module_right_names()
{
    return {QStringLiteral("Databáza (výber/info)"), QStringLiteral("Správa členov"), QStringLiteral("Správa lietadiel"),
            QStringLiteral("Správa kont"),           QStringLiteral("Správa letov"),  QStringLiteral("Správa PHM")};
}

QString users_list_sql(bool administrator)
{
    return administrator ? QStringLiteral("SELECT id_pristup, nick, moze_pridavat FROM pristup ORDER BY id_pristup")
                         : QStringLiteral("SELECT id_pristup, nick FROM pristup ORDER BY id_pristup");
}

bool administrator_exists(const Db &programDb, qint64 exceptKey)
{
    // The row equal to exceptKey is left out, so this asks whether any other row may administer.
    return int_of(programDb.scalar(QStringLiteral("SELECT count(*) FROM pristup WHERE moze_pridavat <> 0 AND id_pristup <> ?"),
                                   {exceptKey})) > 0;
}

bool new_user_confirmable(const NewUser &user)
{
    // The repeat must match exactly; whether the password can be stored is checked by
    // new_user_refusal.
    return !user.nick.isEmpty() && !user.password.isEmpty() && !user.passwordRepeat.isEmpty() && user.password == user.passwordRepeat;
}

QString new_user_refusal(const NewUser &user)
{
    if (!new_user_confirmable(user)) return QStringLiteral("Vyplňte meno, heslo a rovnaké heslo znovu.");
    return password_refusal(user.password);
}

qint64 add_user(const Db &programDb, const NewUser &user, const AccessActor &actor)
{
    if (!actor.canAdminister()) {
        tell(kNoRight);
        return 0;
    }
    if (const QString refusal = new_user_refusal(user); !refusal.isEmpty()) {
        tell(refusal);
        return 0;
    }
    const WriteContext ctx{QString::fromLatin1(kSettingsDialogName), QString::fromLatin1(kAddUserLabel), QString(), false};
    QString heslo;
    // The duplicate check and the hashing run in the read phase; a false return stops before any
    // write. heslo is captured by reference for the insert below.
    const bool fresh = reads_before_write(programDb, ctx, [&] {
        if (nick_exists(programDb, user.nick)) {
            tell(kDuplicate);
            return false;
        }
        // Hashing takes a while by design: never under the write lock.
        heslo = hash_password(user.password);
        return true;
    });
    if (!fresh) return 0;
    bool duplicate = false;
    qint64 key = 0;
    const bool written = run_write(programDb, ctx, [&] {
        // Another PC may have added the nick since the check above.
        if (nick_exists(programDb, user.nick)) {
            duplicate = true;
            // The flag lets the message be shown after run_write returns rather than inside the
            // write.
            throw ReportedFailure("duplicate nick");
        }
        key = programDb.insert(
            QStringLiteral("pristup"),
            {{QStringLiteral("nick"), user.nick}, {QStringLiteral("heslo"), heslo}, {QStringLiteral("moze_pridavat"), user.mayAdminister}},
            QStringLiteral("id_pristup"));
        // The rights go to the row just inserted, in list order, so their
        // id_opravnenie order is the right order.
        for (bool right : user.rights)
            programDb.insert(QStringLiteral("opravnenie"), {{QStringLiteral("id_pristup"), key}, {QStringLiteral("moze"), right}});
    });
    if (duplicate) tell(kDuplicate);
    // 0 is the result of every refusal and failure.
    return written ? key : 0;
}

DeletionCheck check_user_deletion(const Db &programDb, qint64 key, const AccessActor &actor)
{
    Rule rule = Rule::Gone;
    TargetRow row;
    const bool allowed = reads_before_write(programDb, deletion_context(), [&] {
        rule = deletion_rule(programDb, key, actor, row);
        return !refused(rule);
    });
    if (!allowed) return DeletionCheck::Refused;
    // Only NeedsPassword makes the window ask for the target's password before calling
    // delete_user.
    return rule == Rule::NeedsPassword ? DeletionCheck::NeedsPassword : DeletionCheck::Ready;
}

bool delete_user(const Db &programDb, const UserDeletion &deletion, const AccessActor &actor)
{
    const WriteContext ctx = deletion_context();
    TargetRow row;
    const bool allowed = reads_before_write(programDb, ctx, [&] {
        const Rule rule = deletion_rule(programDb, deletion.key, actor, row);
        if (refused(rule)) return false;
        // The typed password is checked against the target row's own heslo.
        if (rule == Rule::NeedsPassword && !verify_password(deletion.adminPassword, row.heslo)) {
            tell(kWrongPassword);
            return false;
        }
        return true;
    });
    if (!allowed) return false;
    // Asked before the transaction: no question waits under the write lock.
    if (show_message_box(QStringLiteral("Prajete si zrušiť prístupové práva k programu \rpre osobu: ") + row.nick,
                         QStringLiteral("Zmazanie prístupu k programu"), kQuestion) != kYes)
        return false;
    QString refusal;
    const bool written = run_write(programDb, ctx, [&] {
        // What was asked about must still hold: the same person under the
        // same rules, and the same password where one was asked for.
        TargetRow now;
        const Rule rule = deletion_rule(programDb, deletion.key, actor, now);
        // A different nick under the same key counts as gone, so only the person asked about is
        // deleted.
        if (rule == Rule::Gone || now.nick != row.nick)
            refusal = kGone;
        else if (rule == Rule::LastUser)
            refusal = kLastUser;
        else if (rule == Rule::NeedsPassword && !verify_password(deletion.adminPassword, now.heslo))
            refusal = kWrongPassword;
        if (!refusal.isEmpty()) throw ReportedFailure("user deletion refused");
        // The pristup row and its opravnenie rows are deleted in the same write.
        programDb.execAffected(QStringLiteral("DELETE FROM pristup WHERE id_pristup = ?"), {deletion.key});
        programDb.execAffected(QStringLiteral("DELETE FROM opravnenie WHERE id_pristup = ?"), {deletion.key});
    });
    if (!refusal.isEmpty()) tell(refusal);
    return written;
}

}  // namespace velmora
