/*
 * Runs a loopback TCP relay on its own thread that copies bytes between the program's connections
 * and the PostgreSQL server, and can stop copying when a test asks. The test thread posts requests
 * through atomics, or through marker_ under its mutex, and settle waits until the relay thread has
 * begun a round that took them up. run polls the listener and every pair, take accepts a client
 * and pairs it with a server connection, and forward copies one read across while counting or
 * stopping the answers. pairs_ is touched by the relay thread alone. with_options,
 * PasswordForRelay and RelayedClub point the club connection at the relay.
 */
#include "support/relay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrlQuery>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::test {
namespace {

// Builds an IPv4 address of 127.0.0.1. Port 0 lets the kernel choose a free port.
sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

Relay::Relay(quint16 target) : target_(target)
{
    // The listener binds to port 0, and the port the kernel chose is read back with getsockname.
    // Any failure stops the whole run with the errno text.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listener_, 16) != 0)
        qFatal("relay: %s", strerror(errno));
    socklen_t size = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &size);
    port_ = ntohs(a.sin_port);
    // The thread starts last, once listener_ and port_ are set, because run reads them.
    thread_ = std::thread([this] { run(); });
}

Relay::~Relay()
{
    // run sees stop_ within one 20 ms poll round. join comes before the sockets are closed,
    // because pairs_ belongs to the relay thread until then.
    stop_ = true;
    thread_.join();
    for (const Pair &p : pairs_) {
        ::close(p.client);
        if (p.server >= 0) ::close(p.server);
    }
    ::close(listener_);
}

// After settle returns, run has read the new silent_ at the top of a round.
void Relay::silence()
{
    silent_ = true;
    settle();
}

void Relay::resume()
{
    silent_ = false;
    settle();
}

// The count is stored before the flag is raised, so a round that sees the flag also reads the new
// count.
void Relay::withholdAnswers(qint64 after)
{
    withholdAfter_ = after;
    withholdWanted_ = true;
    settle();
}

// forward reads the marker under the same mutex on every read from the program. An empty marker
// turns the check off.
void Relay::hangOn(const QByteArray &marker)
{
    {
        const std::lock_guard lock(markerMutex_);
        marker_ = marker;
    }
    settle();
}

void Relay::cut()
{
    cutWanted_ = true;
    settle();
}

void Relay::settle()
{
    // asked_ counts requests, and run sets done_ to the asked_ it read at the top of a round,
    // after applying the flags. Example: a request moves asked_ from 4 to 5, and settle waits for
    // a round that read 5. If no such round comes within 10 s, the run stops.
    const int asked = ++asked_;
    QElapsedTimer waited;
    waited.start();
    while (done_ < asked) {
        if (waited.elapsed() > 10000) qFatal("relay: does not answer");
        QThread::msleep(2);
    }
}

void Relay::run()
{
    // Bounded: a test that forgets the relay still ends.
    QElapsedTimer alive;
    alive.start();
    // Rounds end on stop_ or after 120 s.
    while (!stop_ && alive.elapsed() < 120000) {
        // What was asked before this point holds for the whole round.
        const int asked = asked_;
        // Withholding reaches only pairs that already have a server. Pairs taken later start at
        // -1, so all their answers are forwarded.
        if (withholdWanted_.exchange(false))
            for (Pair &p : pairs_)
                if (p.server >= 0) p.answers = withholdAfter_;
        if (cutWanted_.exchange(false)) {
            // Closes both sides of every pair, held ones too, and forgets them all.
            for (Pair &p : pairs_) close(p);
            pairs_.clear();
        }
        const bool silent = silent_;
        // done_ is set after the flags are applied and silent_ is read, so settle returns only
        // once the relay acts on them.
        done_ = asked;
        // The listener is polled even while silent, so new connections are accepted, and take then
        // gives them no server.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        if (!silent)
            for (const Pair &p : pairs_) {
                // A held pair is never polled, even after resume, so it stays unanswered until it
                // closes.
                if (p.server < 0) continue;
                fds.push_back({p.client, POLLIN, 0});
                // Withheld, the answers stay with the server.
                if (p.answers != 0) fds.push_back({p.server, POLLIN, 0});
            }
        // The 20 ms timeout keeps the loop checking its flags. A timeout or an error starts a new
        // round.
        if (poll(fds.data(), fds.size(), 20) <= 0) continue;
        if (fds[0].revents & POLLIN) take();
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents) forward(fds[i].fd);
        // Closed pairs are dropped only here, after the loop over fds, since forward walks pairs_
        // itself.
        std::erase_if(pairs_, [](const Pair &p) { return p.client < 0; });
        forwarding_ = int(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair &p) { return p.server >= 0; }));
    }
}

void Relay::take()
{
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    ++accepted_;
    int server = -1;
    // While silent, the client is kept with server -1: held for its whole life.
    if (!silent_) {
        server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = loopback(target_);
        // If the server refuses, the client is closed too, so the program sees a lost connection.
        if (::connect(server, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
            ::close(server);
            ::close(client);
            return;
        }
    }
    // answers -1 means every answer is forwarded.
    pairs_.push_back({client, server, -1, {}});
}

void Relay::forward(int from)
{
    for (Pair &p : pairs_) {
        // Finds the open pair that owns the descriptor, on either side.
        if (p.client < 0 || (p.client != from && p.server != from)) continue;
        const bool answer = from == p.server;
        const int to = answer ? p.client : p.server;
        char buffer[16384];
        size_t most = sizeof buffer;
        // A count of 0 or more caps the read. With 100 left, at most 100 bytes are read. With 0
        // left, which hangOn can set after run built fds, nothing is read.
        if (answer && p.answers >= 0) most = size_t(std::min<qint64>(p.answers, qint64(most)));
        if (most == 0) return;
        // MSG_NOSIGNAL turns a send to a closed peer into an error rather than SIGPIPE. A recv of
        // 0 means the peer closed.
        const ssize_t n = recv(from, buffer, most, 0);
        if (n <= 0 || send(to, buffer, size_t(n), MSG_NOSIGNAL) != n) {
            // One side closed: the other is closed too, as a server's own
            // close reaches the client.
            close(p);
            return;
        }
        // The count only falls: with 100 left, a read of 60 leaves 40.
        if (answer && p.answers > 0) p.answers -= n;
        if (!answer) {
            // The marker may come split over two reads.
            const std::lock_guard lock(markerMutex_);
            if (!marker_.isEmpty()) {
                // The stored tail plus this read, kept to at most n plus the marker's size, holds
                // any marker that straddles two reads. Example: a 6-byte marker split 2 and 4 is
                // found in the 6-byte tail plus the new bytes.
                p.sent = (p.sent + QByteArray(buffer, int(n))).right(int(n) + marker_.size());
                // Once found, the count stays at 0 for the rest of this connection.
                if (p.sent.contains(marker_)) p.answers = 0;
                p.sent = p.sent.right(marker_.size());
            }
        }
        return;
    }
}

void Relay::close(Pair &p)
{
    ::close(p.client);
    if (p.server >= 0) ::close(p.server);
    // client -1 marks the pair for removal at the end of run's round.
    p.client = -1;
}

QString with_options(const TempClubDb &club, const QString &options, const Relay *relay)
{
    // With a relay, only the port changes. Each option splits at its first '=':
    // "statement_timeout=1" adds the key statement_timeout with the value 1.
    QUrl url(club.path());
    if (relay) url.setPort(relay->port());
    QUrlQuery q(url);
    for (const QString &option : options.split(u'&', Qt::SkipEmptyParts))
        q.addQueryItem(option.section(u'=', 0, 0), option.section(u'=', 1));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}

PasswordForRelay::PasswordForRelay(quint16 server, quint16 relay) : saved_(qgetenv("PGPASSFILE"))
{
    // Without PGPASSFILE set, saved_ is empty, the open fails and the run stops.
    QFile suite(QString::fromLocal8Bit(saved_));
    QFile own(dir_.filePath(QStringLiteral("pgpass")));
    if (!suite.open(QIODevice::ReadOnly) || !own.open(QIODevice::WriteOnly)) qFatal("no password file");
    const QByteArray lines = suite.readAll();
    own.write(lines);
    // For each line naming the server's port between colons, a copy naming the relay's port is
    // appended after the suite's lines.
    for (const QByteArray &line : lines.split('\n'))
        if (line.contains(':' + QByteArray::number(server) + ':'))
            own.write('\n' + QByteArray(line).replace(':' + QByteArray::number(server) + ':', ':' + QByteArray::number(relay) + ':'));
    own.close();
    // libpq ignores a password file that others can read, so only the owner gets access.
    own.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", own.fileName().toLocal8Bit());
}

PasswordForRelay::~PasswordForRelay() { qputenv("PGPASSFILE", saved_); }

// Members are built in declaration order, so the relay and the password file exist before db_
// connects, and server_ is the port in the club's own address.
RelayedClub::RelayedClub()
    : club_(QStringLiteral("straight")),
      server_(quint16(QUrl(club_.path()).port())),
      relay_(server_),
      password_(server_, relay_.port()),
      db_(Db::openPostgres(
          QString::fromLatin1(kClubConnection),
          with_options(club_, QStringLiteral("statement_timeout=%1&connect_timeout=%2").arg(kStatementTimeout).arg(kConnectTimeout),
                       &relay_)))
{}

// Closes the named connection that the constructor opened.
RelayedClub::~RelayedClub() { Db::close(QString::fromLatin1(kClubConnection)); }

}  // namespace velmora::test
