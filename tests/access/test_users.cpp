/*
 * Tests adding and deleting program users through add_user, check_user_deletion and delete_user,
 * and the SQL behind the users grid. Each test opens a temporary program database and writes users
 * through add_user or directly with test::add_user_row. It passes an AccessActor giving whether
 * the login is on, whether the actor may administer, and the actor's nick. test::Script records
 * messages and errors and supplies queued answers to questions, so a test can assert what the user
 * was asked or told. Injected database failures check that a failed add or delete leaves the
 * pristup and opravnenie tables as they were.
 */
#include <QSqlRecord>

#include "access/passwords.h"
#include "access/users.h"
#include "access_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Password and repeat are the same unless a test overrides passwordRepeat; the rights default to
// all six.
NewUser new_user(const QString &nick, const QString &password = QStringLiteral("heslo"), bool admin = false,
                 std::array<bool, 6> rights = {true, true, true, true, true, true})
{
    return {nick, password, password, admin, rights};
}

// A user with every right and the nick in lower case as password.
qint64 user(const Db &db, const QString &nick, bool mayAdminister)
{
    // Writes the row directly, past add_user's checks, with the password hashed by hash_password.
    return test::add_user_row(db, nick, hash_password(nick.toLower()), mayAdminister, test::all_rights());
}

// The login switched on and someone logged in.
AccessActor logged_in(const QString &nick, bool mayAdminister) { return {true, mayAdminister, nick}; }

// Row count of the whole table, used to show whether rows were written or removed.
int count(const Db &db, const QString &table) { return int(int_of(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table))); }

// Refusal text expected wherever a deletion below is refused because of the users it would leave
// behind.
const QString kLastUser = QStringLiteral("Program neumožňuje vymazať posledného používateľa.");

}  // namespace

class TestUsers : public QObject {
    Q_OBJECT
private slots:
    // "Jan" twice is refused; "jan" is another person. Each new user has a
    // salted password and six rights rows on its own key, in list order.
    void addUsers()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        const AccessActor admin = logged_in(QStringLiteral("supervisor"), true);
        // Rights given in list order come back from stored_rights as 101001.
        const qint64 jan =
            add_user(db, new_user(QStringLiteral("Jan"), QStringLiteral("tajné"), true, {true, false, true, false, false, true}), admin);
        QVERIFY(jan > 0);
        // A second identical nick returns 0 and shows the duplicate message; the check is
        // case-sensitive, so "jan" below is accepted.
        QCOMPARE(add_user(db, new_user(QStringLiteral("Jan"), QStringLiteral("ine")), admin), 0);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Osoba sa už nachádza v databáze.")});
        const qint64 lowerJan =
            add_user(db, new_user(QStringLiteral("jan"), QStringLiteral("ine"), false, {false, true, false, false, true, false}), admin);
        // The second user's key is larger than the first.
        QVERIFY(lowerJan > jan);

        QCOMPARE(test::stored_rights(db, jan), QStringLiteral("101001"));
        QCOMPARE(test::stored_rights(db, lowerJan), QStringLiteral("010010"));
        // Twelve rights rows: six for each of the two users.
        QCOMPARE(count(db, QStringLiteral("opravnenie")), 12);
        const QString heslo = test::stored_heslo(db, QStringLiteral("Jan"));
        // The password is stored in crypt form, not as a SHA-1 digest, yet verifies against what
        // was typed.
        QVERIFY(!is_sha1_digest(heslo));
        QVERIFY(verify_password(QStringLiteral("tajné"), heslo));
        // The admin flag from NewUser is stored as moze_pridavat: 1 for Jan, 0 for jan.
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT moze_pridavat FROM pristup WHERE id_pristup = ?"), {jan})), 1);
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT moze_pridavat FROM pristup WHERE id_pristup = ?"), {lowerJan})), 0);
        // The duplicate refusal was a message, not a logged error.
        QVERIFY(script.errors.isEmpty());
    }

    // The routine is the last gate: what the dialog would not let through is
    // refused with nothing written.
    void addRefusals_data()
    {
        // loginOn and mayAdminister form the actor; message is the single text expected, after
        // which nothing may be written.
        QTest::addColumn<bool>("loginOn");
        QTest::addColumn<bool>("mayAdminister");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        const QString ok = QStringLiteral("heslo");
        const QString incomplete = QStringLiteral("Vyplňte meno, heslo a rovnaké heslo znovu.");
        // The right is checked even when the nick and password are valid, since the login is on
        // and the actor lacks it.
        QTest::newRow("not an administrator") << true << false << "Jan" << ok << ok << "Nemáte oprávnenie spravovať oprávnené osoby.";
        QTest::newRow("no nick") << true << true << "" << ok << ok << incomplete;
        QTest::newRow("no password") << true << true << "Jan"
                                     << ""
                                     << "" << incomplete;
        // The repeat comparison is case-sensitive: "heslO" differs from "heslo".
        QTest::newRow("repeat differs") << true << true << "Jan" << ok << "heslO" << incomplete;
        QTest::newRow("no repeat") << true << true << "Jan" << ok << "" << incomplete;
        // Cyrillic letters have no windows-1250 byte, so the password cannot be stored.
        QTest::newRow("character outside windows-1250") << true << true << "Jan"
                                                        << "пароль"
                                                        << "пароль"
                                                        << "Heslo obsahuje znak, ktorý nemožno použiť.";
        // One character more than crypt(3) takes; it gets the length refusal.
        const QString tooLong(kMaxPasswordLength + 1, u'a');
        QTest::newRow("password too long to hash")
            << true << true << "Jan" << tooLong << tooLong << QString::fromUtf8(kPasswordLengthRefusal);
    }
    void addRefusals()
    {
        QFETCH(bool, loginOn);
        QFETCH(bool, mayAdminister);
        QFETCH(QString, nick);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        test::Script script;
        test::TempProgramDb program;
        NewUser user = new_user(nick, password);
        // Set after new_user so the repeat can differ from the password.
        user.passwordRepeat = repeat;
        // A refused add returns 0 and shows exactly one message.
        QCOMPARE(add_user(program.db(), user, {loginOn, mayAdminister, QStringLiteral("X")}), 0);
        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(count(program.db(), QStringLiteral("pristup")), 0);
        QCOMPARE(count(program.db(), QStringLiteral("opravnenie")), 0);
    }

    // With the login off the user at the PC may administer, so the first
    // users can be added.
    void firstUserWithTheLoginOff()
    {
        test::Script script;
        test::TempProgramDb program;
        // With the login off, the actor is let through although its mayAdminister is false.
        QVERIFY(add_user(program.db(), new_user(QStringLiteral("supervisor"), QStringLiteral("s"), true), {false, false, QString()}) > 0);
        QVERIFY(script.messages.isEmpty());
    }

    void failedAddWritesNothing()
    {
        test::Script script;
        test::TempProgramDb program;
        // The trigger fails inserts into opravnenie with moze = 0; the three given rights leave
        // the other three false, so the third rights row fails.
        test::inject_failure(program.db(), QStringLiteral("BEFORE INSERT ON opravnenie"), QStringLiteral("NEW.moze = 0"));
        QCOMPARE(
            add_user(program.db(), new_user(QStringLiteral("Jan"), QStringLiteral("h"), false, {true, true, false}), {false, false, {}}),
            0);
        // The failure is logged once as an error naming the window and routine, and both tables
        // stay empty, so the user row does not survive a failed rights insert.
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].window, QStringLiteral("fNastavenie"));
        QCOMPARE(script.errors[0].label, QStringLiteral("pridaj_pristup"));
        QVERIFY(script.errors[0].message.contains(QStringLiteral("injected")));
        QCOMPARE(count(program.db(), QStringLiteral("pristup")), 0);
        QCOMPARE(count(program.db(), QStringLiteral("opravnenie")), 0);
    }

    void usersGridNeverShowsThePassword()
    {
        test::TempProgramDb program;
        user(program.db(), QStringLiteral("Jan"), true);
        for (bool admin : {false, true}) {
            // Two columns without the administer right, three with it; column 1 is the nick, and
            // heslo is never selected.
            QSqlQuery q = program.db().exec(users_list_sql(admin));
            QVERIFY(q.next());
            QCOMPARE(q.value(1).toString(), QStringLiteral("Jan"));
            QCOMPARE(q.record().count(), admin ? 3 : 2);
            QCOMPARE(q.record().indexOf(QStringLiteral("heslo")), -1);
        }
    }

    // {supervisor, X}: X may not delete himself, the last user but one;
    // supervisor may delete X. The supervisor row is never deleted.
    void supervisorAndOneUser()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        const qint64 supervisor = user(db, QStringLiteral("supervisor"), true);
        const qint64 x = user(db, QStringLiteral("X"), true);
        const AccessActor asX = logged_in(QStringLiteral("X"), true);
        const AccessActor asSupervisor = logged_in(QStringLiteral("supervisor"), true);

        // X deleting himself is refused by the check and again by delete_user, so the message
        // appears twice.
        QCOMPARE(check_user_deletion(db, x, asX), DeletionCheck::Refused);
        QVERIFY(!delete_user(db, {x, {}}, asX));
        QCOMPARE(script.texts(), (QStringList{kLastUser, kLastUser}));
        script.messages.clear();
        // The supervisor row is refused for either actor with no message, even with a yes answer
        // queued; clearing the answers keeps the unused one from reaching the next call.
        for (const AccessActor &actor : {asX, asSupervisor}) {
            QCOMPARE(check_user_deletion(db, supervisor, actor), DeletionCheck::Refused);
            script.answer(kYes);
            QVERIFY(!delete_user(db, {supervisor, QStringLiteral("supervisor")}, actor));
            script.answers.clear();
        }
        QVERIFY(script.messages.isEmpty());

        // The supervisor may delete X: after the yes answer one pristup row is left and X's rights
        // rows are gone, while the supervisor keeps all six.
        QCOMPARE(check_user_deletion(db, x, asSupervisor), DeletionCheck::Ready);
        script.answer(kYes);
        QVERIFY(delete_user(db, {x, {}}, asSupervisor));
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.messages[0].text, QStringLiteral("Prajete si zrušiť prístupové práva k programu \rpre osobu: X"));
        QCOMPARE(script.messages[0].caption, QStringLiteral("Zmazanie prístupu k programu"));
        QCOMPARE(count(db, QStringLiteral("pristup")), 1);
        QCOMPARE(test::stored_rights(db, x), QString());
        QCOMPARE(test::stored_rights(db, supervisor), QStringLiteral("111111"));
    }

    // Deleting another administrator takes that person's password; a wrong
    // one, or "Nie" to the question, deletes nothing. Deleting oneself needs none.
    void deletingAnAdministrator()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        user(db, QStringLiteral("supervisor"), true);
        // A keeps a SHA-1 digest as its password, which verify_password still accepts.
        const qint64 a = test::add_user_row(db, QStringLiteral("A"), sha1_hex(QStringLiteral("a-heslo")), true, test::all_rights());
        const qint64 b = user(db, QStringLiteral("B"), true);
        const qint64 c = user(db, QStringLiteral("C"), false);
        const AccessActor asB = logged_in(QStringLiteral("B"), true);

        // B needs A's password because A is another administrator; deleting the non-administrator
        // C or B himself needs none, nor does the supervisor actor deleting A.
        QCOMPARE(check_user_deletion(db, a, asB), DeletionCheck::NeedsPassword);
        QCOMPARE(check_user_deletion(db, c, asB), DeletionCheck::Ready);
        QCOMPARE(check_user_deletion(db, b, asB), DeletionCheck::Ready);
        QCOMPARE(check_user_deletion(db, a, logged_in(QStringLiteral("supervisor"), true)), DeletionCheck::Ready);

        // A wrong password stops the deletion with its message before any question.
        QVERIFY(!delete_user(db, {a, QStringLiteral("zle")}, asB));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Nesprávne heslo na vymazanie údajov.")});
        script.messages.clear();
        // The question is still shown once; with no answer queued the deletion does not go on and
        // all four users stay.
        QVERIFY(!delete_user(db, {a, QStringLiteral("a-heslo")}, asB));  // "Nie"
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(count(db, QStringLiteral("pristup")), 4);
        QCOMPARE(test::stored_rights(db, a), QStringLiteral("111111"));

        script.answer(kYes);
        QVERIFY(delete_user(db, {a, QStringLiteral("a-heslo")}, asB));
        // One user fewer; 18 rights rows remain, six for each of the three users left.
        QCOMPARE(count(db, QStringLiteral("pristup")), 3);
        QCOMPARE(test::stored_rights(db, a), QString());
        QCOMPARE(count(db, QStringLiteral("opravnenie")), 18);
    }

    // With the login on, the last user who may administer cannot go; with it
    // off nobody can be locked out, so the same deletion is allowed.
    void lastAdministratorStays()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        user(db, QStringLiteral("supervisor"), false);
        const qint64 a = user(db, QStringLiteral("A"), true);
        user(db, QStringLiteral("B"), false);

        // With the login on, A is the only stored user who may administer, so neither A nor the
        // supervisor actor may delete A.
        QCOMPARE(check_user_deletion(db, a, logged_in(QStringLiteral("A"), true)), DeletionCheck::Refused);
        QCOMPARE(check_user_deletion(db, a, logged_in(QStringLiteral("supervisor"), true)), DeletionCheck::Refused);
        QCOMPARE(script.texts(), (QStringList{kLastUser, kLastUser}));
        // With the login off the refusal goes away; A is still an administrator, so a password is
        // still required.
        QCOMPARE(check_user_deletion(db, a, {false, false, QString()}), DeletionCheck::NeedsPassword);
        // B is logged in without the administer right and is refused with that message instead.
        QCOMPARE(check_user_deletion(db, a, logged_in(QStringLiteral("B"), false)), DeletionCheck::Refused);
        QCOMPARE(script.texts().last(), QStringLiteral("Nemáte oprávnenie spravovať oprávnené osoby."));
    }

    // The transaction checks again what the question was about.
    void rowChangedAfterTheQuestion()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        user(db, QStringLiteral("supervisor"), true);
        const qint64 a = user(db, QStringLiteral("A"), true);
        user(db, QStringLiteral("B"), true);
        // Another PC takes the last other administrator's right while the
        // question waits.
        QStringList shown;
        // The hook answers every non-question box with kNone. On the question it first removes the
        // administer right from all other users, as another PC might, then answers yes.
        interaction().messageBox = [&](const QString &text, const QString &, int kind) {
            shown << text;
            if (kind != kQuestion) return int(kNone);
            db.exec(QStringLiteral("UPDATE pristup SET moze_pridavat = 0 WHERE nick <> 'A'"));
            return int(kYes);
        };
        // The deletion checks again, finds A would be the last administrator, and refuses after
        // the question with nothing deleted.
        QVERIFY(!delete_user(db, {a, {}}, logged_in(QStringLiteral("A"), true)));
        // Two boxes: the question, then the refusal.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last(), kLastUser);
        QCOMPARE(count(db, QStringLiteral("pristup")), 3);
    }

    void failedDeletionKeepsBoth()
    {
        test::Script script;
        test::TempProgramDb program;
        const Db &db = program.db();
        user(db, QStringLiteral("supervisor"), true);
        const qint64 x = user(db, QStringLiteral("X"), false);
        // The trigger makes any delete from opravnenie fail.
        test::inject_failure(db, QStringLiteral("BEFORE DELETE ON opravnenie"));
        script.answer(kYes);
        QVERIFY(!delete_user(db, {x, {}}, logged_in(QStringLiteral("supervisor"), true)));
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("zmaz_pristup"));
        QCOMPARE(script.errors[0].window, QStringLiteral("fNastavenie"));
        // The error is logged under zmaz_pristup, and both X's user row and its six rights rows
        // stay.
        QCOMPARE(count(db, QStringLiteral("pristup")), 2);
        QCOMPARE(test::stored_rights(db, x), QStringLiteral("111111"));
    }
};

VELMORA_TEST_MAIN(TestUsers)
#include "test_users.moc"
