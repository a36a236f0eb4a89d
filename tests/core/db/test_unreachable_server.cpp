// A PostgreSQL server PC that is switched off or cut off answers nothing at
// all: no refusal, no close. The club connection notices a dead peer within
// about 30 seconds and gives an opening up after its connect timeout, so the
// window answers again; the address may set other values. The silent peer is
// a relay in front of the suite's server that stops forwarding and closes
// nothing.
#include <QElapsedTimer>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "support/test_support.h"

using namespace velmora;

namespace {

// A TCP relay on the loopback to the given port. Silenced, it forwards
// nothing and closes nothing, and holds every connection made meanwhile
// unanswered, as a peer that is gone does (the kernel still takes the
// bytes, so a statement already sent would wait for ever: the relay falls
// silent between statements).
class Relay {
public:
    explicit Relay(quint16 target) : target_(target)
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener_, 16) != 0)
            qFatal("relay: %s", strerror(errno));
        socklen_t size = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &size);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~Relay()
    {
        stop_ = true;
        thread_.join();
        for (const Pair &p : pairs_) close_pair(p);
        ::close(listener_);
    }
    quint16 port() const { return port_; }
    void silence() { silent_ = true; }
    void resume() { silent_ = false; }
    int accepted() const { return accepted_; }
    int forwarding() const { return forwarding_; }

private:
    struct Pair {
        int client, server;  // server -1: held unanswered
    };
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    static void close_pair(const Pair &p)
    {
        ::close(p.client);
        if (p.server >= 0) ::close(p.server);
    }
    void run()
    {
        // Bounded: a test that forgets the relay still ends.
        QElapsedTimer alive;
        alive.start();
        while (!stop_ && alive.elapsed() < 120000) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            const bool silent = silent_;
            if (!silent)
                for (const Pair &p : pairs_) {
                    if (p.server < 0) continue;
                    fds.push_back({p.client, POLLIN, 0});
                    fds.push_back({p.server, POLLIN, 0});
                }
            if (poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) take();
            for (size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents) forward(fds[i].fd);
            std::erase_if(pairs_, [](const Pair &p) { return p.client < 0; });
            forwarding_ = int(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair &p) { return p.server >= 0; }));
        }
    }
    void take()
    {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        ++accepted_;
        int server = -1;
        if (!silent_) {
            server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in a = loopback(target_);
            if (::connect(server, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
                ::close(server);
                ::close(client);
                return;
            }
        }
        pairs_.push_back({client, server});
    }
    void forward(int from)
    {
        for (Pair &p : pairs_) {
            if (p.client != from && p.server != from) continue;
            const int to = from == p.client ? p.server : p.client;
            char buffer[16384];
            const ssize_t n = recv(from, buffer, sizeof buffer, 0);
            if (n <= 0 || send(to, buffer, size_t(n), MSG_NOSIGNAL) != n) {
                // One side closed: the other is closed too, as a server's
                // own close reaches the client.
                close_pair(p);
                p.client = -1;
            }
            return;
        }
    }

    quint16 target_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::vector<Pair> pairs_;  // the relay's thread only
    std::atomic<bool> stop_{false}, silent_{false};
    std::atomic<int> accepted_{0}, forwarding_{0};
};

// The club's address with options added ("a=1&b=2"), and through a relay.
QString with_options(const test::TempClubDb &club, const QString &options, const Relay *relay = nullptr)
{
    QUrl url(club.path());
    if (relay) url.setPort(relay->port());
    QUrlQuery q(url);
    for (const QString &option : options.split(u'&', Qt::SkipEmptyParts))
        q.addQueryItem(option.section(u'=', 0, 0), option.section(u'=', 1));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}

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

// libpq's password file for the relay's port too, while it lives: the
// suite's file names the server's port alone.
class PasswordForRelay {
public:
    PasswordForRelay(quint16 server, quint16 relay) : saved_(qgetenv("PGPASSFILE"))
    {
        QFile suite(QString::fromLocal8Bit(saved_));
        QFile own(dir_.filePath(QStringLiteral("pgpass")));
        if (!suite.open(QIODevice::ReadOnly) || !own.open(QIODevice::WriteOnly)) qFatal("no password file");
        const QByteArray lines = suite.readAll();
        own.write(lines);
        for (const QByteArray &line : lines.split('\n'))
            if (line.contains(':' + QByteArray::number(server) + ':'))
                own.write('\n' + QByteArray(line).replace(':' + QByteArray::number(server) + ':', ':' + QByteArray::number(relay) + ':'));
        own.close();
        own.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", own.fileName().toLocal8Bit());
    }
    ~PasswordForRelay() { qputenv("PGPASSFILE", saved_); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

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
    // peer does not acknowledge. An address sets its own.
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
        Db::close(QStringLiteral("c"));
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
        // waited on the silent peer, not on a refusal.
        QVERIFY(lost([&] { db.scalar(kCount); }));
        QVERIFY2(waited.elapsed() >= 1500 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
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
        QVERIFY2(waited.elapsed() >= 1500 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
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
