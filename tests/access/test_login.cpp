/*
 * Tests check_login and run_login against a temporary program database filled through the access
 * fixtures. Each case starts from a state with every right and may_administer set, so a failed,
 * cancelled or narrower login has to clear them visibly. Data-driven rows cover nick and password
 * matching, the service account, cancelling, stored SHA-1 digests being rewritten salted, right
 * rows ordered by key, and dropped tables. The run_login cases check that the version is read
 * before the credentials callback runs, and that an unreadable version table stops the login
 * before it asks.
 */
#include "access/login.h"
#include "access/passwords.h"
#include "access_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Its sha1_hex is passed as the service digest; an empty digest, as in the "switched off" row,
// refuses the account even with the right password.
const QString kServicePassword = QStringLiteral("servis-heslo");

// The state a previous login (or the login switched off) leaves: every right
// and may administer, so a login that fails or grants less must take them.
ProgramState previous_login()
{
    ProgramState s;
    for (bool &r : s.rights) r = true;
    s.may_administer = true;
    return s;
}

// One '1' or '0' per right in array order, so a single string compares every right; Jan's pattern
// {true, true, false, true, false, true} gives "110101".
QString rights_text(const ProgramState &s)
{
    QString t;
    for (bool r : s.rights) t += r ? u'1' : u'0';
    return t;
}

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void loginCases_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("serviceDigest");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("nickAfter");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("mayAdminister");
        // The digest, not the password, is what check_login is given for the service account.
        const QString service = sha1_hex(kServicePassword);
        QTest::newRow("right nick and password") << false << "Jan"
                                                 << "tajne" << service << true << "Jan"
                                                 << "110101" << false;
        // The service account gets every right and may administer, yet leaves the nick empty.
        QTest::newRow("service account") << false << "vlmadm" << kServicePassword << service << true << ""
                                         << "111111" << true;
        // The nick is matched case-sensitively, so capitals, like "jan" below, are refused.
        QTest::newRow("service nick in capitals") << false << "VLMADM" << kServicePassword << service << false << ""
                                                  << "000000" << false;
        QTest::newRow("service account switched off") << false << "vlmadm" << kServicePassword << "" << false << ""
                                                      << "000000" << false;
        // Differs from the stored "tajne" only by the accent, so it must not match.
        QTest::newRow("wrong password") << false << "Jan"
                                        << "tajné" << service << false << ""
                                        << "000000" << false;
        QTest::newRow("unknown nick") << false << "Fero"
                                      << "tajne" << service << false << ""
                                      << "000000" << false;
        QTest::newRow("nick in other case") << false << "jan"
                                            << "tajne" << service << false << ""
                                            << "000000" << false;
        QTest::newRow("Cancel") << true << "Jan"
                                << "tajne" << service << false << ""
                                << "000000" << false;
        // Eva is stored as a bare SHA-1 digest and flagged for administration, so she gets all
        // rights.
        QTest::newRow("stored SHA-1 digest") << false << "Eva"
                                             << "heslo1" << service << true << "Eva"
                                             << "111111" << true;
    }
    void loginCases()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, nick);
        QFETCH(QString, password);
        QFETCH(QString, serviceDigest);
        QFETCH(bool, granted);
        QFETCH(QString, nickAfter);
        QFETCH(QString, rights);
        QFETCH(bool, mayAdminister);
        // Jan is stored salted with hash_password and a mixed rights pattern; Eva is stored
        // unsalted through sha1_hex.
        test::TempProgramDb program;
        test::add_user_row(program.db(), QStringLiteral("Jan"), hash_password(QStringLiteral("tajne")), false,
                           {true, true, false, true, false, true});
        test::add_user_row(program.db(), QStringLiteral("Eva"), sha1_hex(QStringLiteral("heslo1")), true, test::all_rights());
        ProgramState state = previous_login();
        std::optional<Credentials> typed;
        // A cancelled dialog is modelled as an empty optional.
        if (!cancelled) typed = Credentials{nick, password};

        const LoginOutcome outcome = check_login(program.db(), typed, serviceDigest, state);
        QCOMPARE(outcome.granted, granted);
        // Only a granted login with the exact nick "vlmadm" counts as the service account.
        QCOMPARE(outcome.serviceAccount, granted && nick == QStringLiteral("vlmadm"));
        QVERIFY(outcome.error.isEmpty());
        // At start nobody is logged in: the service account leaves the nick
        // empty, so the menu "Nová" stays hidden for it.
        QCOMPARE(state.user_nick, nickAfter);
        QCOMPARE(rights_text(state), rights);
        QCOMPARE(state.may_administer, mayAdminister);

        // The digest of the original program is stored salted once it matched,
        // and the same password keeps working.
        const QString eva = test::stored_heslo(program.db(), QStringLiteral("Eva"));
        // Eva's value stays a SHA-1 digest unless this row logged her in; after that it must still
        // verify "heslo1" and grant a second login.
        QCOMPARE(is_sha1_digest(eva), !(granted && nick == QStringLiteral("Eva")));
        if (!is_sha1_digest(eva)) {
            QVERIFY(verify_password(QStringLiteral("heslo1"), eva));
            QVERIFY(check_login(program.db(), Credentials{QStringLiteral("Eva"), QStringLiteral("heslo1")}, serviceDigest, state).granted);
        }
    }

    // The rights are the user's rows in id_opravnenie order; a right without a
    // row is not granted, whatever the previous user had.
    void rightsFollowTheRows_data()
    {
        // With no keys, add_user_row inserts the rows in list order; with keys, the user gets no
        // rows and the loop inserts each one with its given id_opravnenie.
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<QList<bool>>("rows");
        QTest::addColumn<QString>("rights");
        QTest::newRow("third row false") << QList<qint64>{} << QList<bool>{true, true, false, true, true, true} << "110111";
        QTest::newRow("two rows only") << QList<qint64>{} << QList<bool>{true, true} << "110000";
        QTest::newRow("no rows") << QList<qint64>{} << QList<bool>{} << "000000";
        // Eight rows still yield a six-character string, so rows after the sixth are ignored.
        QTest::newRow("rows beyond the sixth") << QList<qint64>{} << QList<bool>{true, true, true, true, true, false, true, true}
                                               << "111110";
        // Keys, not insertion order, decide which right a row is.
        QTest::newRow("key order") << QList<qint64>{50, 40, 30} << QList<bool>{true, false, false} << "001000";
    }
    void rightsFollowTheRows()
    {
        QFETCH(QList<qint64>, keys);
        QFETCH(QList<bool>, rows);
        QFETCH(QString, rights);
        test::TempProgramDb program;
        const Db &db = program.db();
        // b is the user's key, used both as id_pristup for the inserted rows and to check
        // state.user_key.
        const qint64 b =
            test::add_user_row(db, QStringLiteral("B"), hash_password(QStringLiteral("b")), false, keys.isEmpty() ? rows : QList<bool>{});
        for (qsizetype i = 0; i < keys.size(); ++i)
            db.insert(QStringLiteral("opravnenie"),
                      {{QStringLiteral("id_opravnenie"), keys[i]}, {QStringLiteral("id_pristup"), b}, {QStringLiteral("moze"), rows[i]}});
        ProgramState state = previous_login();
        // An empty service digest, since this test is not about the service account.
        QVERIFY(check_login(db, Credentials{QStringLiteral("B"), QStringLiteral("b")}, QString(), state).granted);
        QCOMPARE(rights_text(state), rights);
        QCOMPARE(state.user_key, b);
        QCOMPARE(state.may_administer, false);
    }

    // A program database that cannot be read fails the login (never leaves
    // the program open) and says why.
    void unreadableTablesFailTheLogin_data()
    {
        // Each row names a table to drop after the user is added, so the login fails while reading
        // it.
        QTest::addColumn<QString>("damage");
        QTest::newRow("pristup") << QStringLiteral("DROP TABLE pristup");
        QTest::newRow("opravnenie") << QStringLiteral("DROP TABLE opravnenie");
    }
    void unreadableTablesFailTheLogin()
    {
        QFETCH(QString, damage);
        test::TempProgramDb program;
        test::add_user_row(program.db(), QStringLiteral("Jan"), hash_password(QStringLiteral("tajne")), true, test::all_rights());
        program.db().exec(damage);
        ProgramState state = previous_login();
        const LoginOutcome outcome =
            check_login(program.db(), Credentials{QStringLiteral("Jan"), QStringLiteral("tajne")}, QString(), state);
        QVERIFY(!outcome.granted);
        QVERIFY(!outcome.error.isEmpty());
        // The rights are cleared even though the failure is a read error rather than a refused
        // password.
        QCOMPARE(rights_text(state), QStringLiteral("000000"));
        QVERIFY(!state.may_administer);
    }

    // The callback records the status text at the moment it is asked, proving run_login has
    // already read the version from the database by then.
    void runLoginReadsTheVersionThenAsks()
    {
        test::Script script;
        test::TempProgramDb program;
        test::add_user_row(program.db(), QStringLiteral("Jan"), hash_password(QStringLiteral("tajne")), false, test::all_rights());
        ProgramState state;
        QString shownVersion;
        const LoginOutcome outcome = run_login(
            program.db(),
            [&]() -> std::optional<Credentials> {
                shownVersion = version_status_text(state);
                return Credentials{QStringLiteral("Jan"), QStringLiteral("tajne")};
            },
            ProgramSettings(), state);
        QVERIFY(outcome.granted);
        QCOMPARE(state.version_number, QStringLiteral("1.0"));
        QCOMPARE(shownVersion, QStringLiteral("verzia: 1.0 12.12.2026"));
        // A successful login shows no message through the scripted dialogs.
        QVERIFY(script.messages.isEmpty());
    }

    void runLoginFailsClosedOnAnUnreadableVersion()
    {
        test::Script script;
        test::TempProgramDb program;
        // Dropping the version table makes the version unreadable before any credentials are
        // requested.
        program.db().exec(QStringLiteral("DROP TABLE verzia"));
        ProgramState state = previous_login();
        bool asked = false;
        const LoginOutcome outcome = run_login(
            program.db(),
            [&]() -> std::optional<Credentials> {
                asked = true;
                return std::nullopt;
            },
            ProgramSettings(), state);
        QVERIFY(!outcome.granted);
        // The callback must never run: the login fails before asking.
        QVERIFY(!asked);
        QCOMPARE(rights_text(state), QStringLiteral("000000"));
        QCOMPARE(script.messages.size(), 1);
        // The single message starts and ends with fixed lines joined by '\r'.
        QVERIFY(script.messages[0].text.startsWith(QStringLiteral("Prístupové práva nemožno overiť.\r")));
        QVERIFY(script.messages[0].text.endsWith(QStringLiteral("\rProgram bude teraz ukončený.")));
    }
};

VELMORA_TEST_MAIN(TestLogin)
#include "test_login.moc"
