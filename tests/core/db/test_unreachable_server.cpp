// A PostgreSQL server PC that is switched off or cut off answers nothing at
// all: no refusal, no close. The club connection notices a dead peer within
// about 30 seconds and gives an opening up after its connect timeout, so the
// window answers again; the address may set other values. The silent peer is
// a relay in front of the suite's server that stops forwarding and closes
// nothing.
#include <QElapsedTimer>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "support/relay.h"
#include "support/test_support.h"

using namespace velmora;
using test::PasswordForRelay;
using test::Relay;
using test::with_options;

namespace {

// The TCP settings of the socket of the connection db: found among this
// process's sockets by its own port, which the server sees.
struct TcpSettings {
    int keepalive = -1, idle = -1, interval = -1, count = -1, userTimeout = -1;
    bool operator==(const TcpSettings &) const = default;
};
TcpSettings tcp_settings(const Db &db)
{
    const int port = int(int_of(db.scalar(QStringLiteral("SELECT inet_client_port()"))));
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in a{};
        socklen_t size = sizeof a;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) != 0 || a.sin_family != AF_INET || ntohs(a.sin_port) != port) continue;
        TcpSettings s;
        const auto get = [&](int level, int name, int *value) {
            socklen_t n = sizeof *value;
            getsockopt(fd, level, name, value, &n);
        };
        get(SOL_SOCKET, SO_KEEPALIVE, &s.keepalive);
        get(IPPROTO_TCP, TCP_KEEPIDLE, &s.idle);
        get(IPPROTO_TCP, TCP_KEEPINTVL, &s.interval);
        get(IPPROTO_TCP, TCP_KEEPCNT, &s.count);
        get(IPPROTO_TCP, TCP_USER_TIMEOUT, &s.userTimeout);
        return s;
    }
    return {};
}

// The same settings of the server's side of the session, as the server
// reports them (the socket's own where the session sets none).
TcpSettings server_side(const Db &db)
{
    const auto setting = [&](const char *name) {
        return int(int_of(db.scalar(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"), {QString::fromLatin1(name)})));
    };
    return {-1, setting("tcp_keepalives_idle"), setting("tcp_keepalives_interval"), setting("tcp_keepalives_count"),
            setting("tcp_user_timeout")};
}

const QString kCount = QStringLiteral("SELECT count(*) FROM osoba");

}  // namespace

namespace QTest {
template <>
char *toString(const TcpSettings &s)
{
    return qstrdup(QStringLiteral("keepalive %1, idle %2 s, interval %3 s, count %4, user timeout %5 ms")
                       .arg(s.keepalive)
                       .arg(s.idle)
                       .arg(s.interval)
                       .arg(s.count)
                       .arg(s.userTimeout)
                       .toUtf8()
                       .constData());
}
}  // namespace QTest

class TestUnreachableServer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!test::postgres_mode()) QSKIP("Needs the suite's PostgreSQL server.");
    }

    // Without a word in the address a dead peer is noticed within about 30
    // seconds: idle 10 s, then 4 probes 5 s apart, and 30 s for data the
    // peer does not acknowledge. An address sets its own. The server probes
    // the program alike, so a session the program gave up on a dead path
    // does not hold its locks for hours; and it ends a transaction left
    // idle 5 s beyond the statement deadline (120 s and 5 s).
    void deadPeerIsNoticedBySocketSettings_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<TcpSettings>("expected");
        QTest::newRow("defaults") << QString() << TcpSettings{1, 10, 5, 4, 30000};
        QTest::newRow("the address's own") << QStringLiteral("keepalives_idle=60&keepalives_count=2&tcp_user_timeout=5000")
                                           << TcpSettings{1, 60, 5, 2, 5000};
        QTest::newRow("keepalives off") << QStringLiteral("keepalives=0&tcp_user_timeout=0") << TcpSettings{0, 7200, 75, 9, 0};
    }
    void deadPeerIsNoticedBySocketSettings()
    {
        QFETCH(QString, options);
        QFETCH(TcpSettings, expected);
        test::TempClubDb club(QStringLiteral("setup"));
        const Db db = Db::openPostgres(QStringLiteral("c"), with_options(club, options));
        const TcpSettings got = tcp_settings(db);
        TcpSettings server = server_side(db);
        server.keepalive = got.keepalive;
        const qint64 idleLimit =
            int_of(db.scalar(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'idle_in_transaction_session_timeout'")));
        Db::close(QStringLiteral("c"));
        QCOMPARE(server, got);
        QCOMPARE(idleLimit, 130000);
        if (!expected.keepalive) {
            // Off, the probes keep the kernel's own timing.
            expected.idle = got.idle;
            expected.interval = got.interval;
            expected.count = got.count;
        }
        QCOMPARE(got, expected);
    }

    // An option's value is passed whole: a blank in it cannot start another
    // option of the connection.
    void addressValueCannotAddAnOption()
    {
        test::TempClubDb club(QStringLiteral("setup"));
        QUrl url(club.path());
        QUrlQuery q(url);
        const QString name = QStringLiteral("klub port=1 'x' \\");
        q.addQueryItem(QStringLiteral("application_name"), name);
        url.setQuery(q);
        const Db db = Db::openPostgres(QStringLiteral("c"), url.toString(QUrl::FullyEncoded));
        QCOMPARE(db.scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(), name);
        Db::close(QStringLiteral("c"));
    }

    // The server gone silent under an open program: the first statement
    // after its connection ended, and each write, wait one connect timeout
    // (here the address's 2 s), not two minutes, and tell the user in
    // Slovak; timers and activations meanwhile fail at once and try nothing;
    // the user's next action tries again and, once the server answers,
    // goes on.
    void silentServerIsGivenUpWithinTheConnectTimeout()
    {
        test::TempClubDb club(QStringLiteral("setup"));
        const quint16 server = quint16(QUrl(club.path()).port());
        Relay relay(server);
        const PasswordForRelay password(server, relay.port());
        const Db db =
            Db::openPostgres(QString::fromLatin1(kClubConnection), with_options(club, QStringLiteral("connect_timeout=2"), &relay));
        const auto closed = qScopeGuard([] { Db::close(QString::fromLatin1(kClubConnection)); });
        QCOMPARE(int_of(db.scalar(kCount)), 0);
        // The server ended the session, then fell silent.
        test::break_connection(db, club.path());
        QTRY_COMPARE(relay.forwarding(), 0);
        relay.silence();

        test::Script script;
        QElapsedTimer waited;
        const auto lost = [&](const std::function<void()> &statement) {
            waited.start();
            try {
                statement();
            } catch (const DbError &e) {
                return e.isConnectionLost();
            }
            return false;
        };
        // The window answers after the connect timeout, not before: it
        // waited on the silent peer, not on a refusal; and not much later:
        // a peer that answers nothing is not waited out as a server that
        // restarts is.
        QVERIFY(lost([&] { db.scalar(kCount); }));
        QVERIFY2(waited.elapsed() >= 1500 && waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(relay.accepted(), 2);

        {
            const UnpromptedWork unprompted;
            for (int tick = 0; tick < 5; ++tick) {
                QVERIFY(lost([&] { db.scalar(kCount); }));
                QVERIFY2(waited.elapsed() < 500, qPrintable(QString::number(waited.elapsed())));
            }
        }
        QCOMPARE(relay.accepted(), 2);

        // A write tries once and tells that nothing was stored.
        waited.start();
        QCOMPARE(run_write_outcome(db, {},
                                   [&] {
                                       db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 1}});
                                   }),
                 WriteOutcome::NotStored);
        QVERIFY2(waited.elapsed() >= 1500 && waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(relay.accepted(), 3);
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNotStoredText)});

        relay.resume();
        QCOMPARE(run_write_outcome(db, {},
                                   [&] {
                                       db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 1}});
                                   }),
                 WriteOutcome::Committed);
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT count(*) FROM obraty"))), 1);
        QCOMPARE(script.messages.size(), 1);
        QVERIFY(script.errors.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestUnreachableServer)
#include "test_unreachable_server.moc"
