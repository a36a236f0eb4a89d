#pragma once
// A TCP relay on the loopback in front of the suite's PostgreSQL server, to
// play a server PC or a network that stops answering without closing
// anything: silenced, it forwards nothing and holds new connections
// unanswered, as a peer that is gone; withholding, it forwards what the
// program sends but not the answer, as a hung server process, or a tunnel
// whose far end died behind a box that keeps the session.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace velmora::test {

class Relay {
public:
    explicit Relay(quint16 target);
    ~Relay();
    Relay(const Relay &) = delete;
    Relay &operator=(const Relay &) = delete;
    quint16 port() const { return port_; }
    // Forwards nothing and closes nothing, and holds every connection made
    // meanwhile unanswered, as a peer that is gone does (the kernel still
    // takes the bytes, so a statement sent meanwhile waits unanswered).
    // Each returns once the relay does so.
    void silence();
    void resume();
    // On the connections open now, after `after` more bytes of the server's
    // answers, forwards nothing more of them, while the program's own bytes
    // still reach the server and every connection stays open until the
    // program closes it. Connections made later are forwarded as usual.
    // Returns once the relay does so.
    void withholdAnswers(qint64 after = 0);
    // On every connection, those made later too, once the program's bytes
    // carried marker (a table's name), forwards nothing more of the
    // answers: a server that takes every new session, and hangs on every
    // statement that touches the table, as on a stalled disk.
    void hangOn(const QByteArray &marker);
    // Ends every connection open now, as keepalives end one on a dead
    // path: the program finds it lost.
    void cut();
    int accepted() const { return accepted_; }
    int forwarding() const { return forwarding_; }

private:
    struct Pair {
        int client, server;   // server -1: held unanswered
        qint64 answers = -1;  // bytes of answers still forwarded; -1: all
        QByteArray sent;      // the end of the program's bytes, for the marker
    };
    void settle();  // waits until the relay's loop starts anew
    void run();
    void take();
    void forward(int from);

    quint16 target_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    static void close(Pair &p);
    std::vector<Pair> pairs_;  // the relay's thread only
    std::atomic<bool> stop_{false}, silent_{false};
    std::atomic<int> accepted_{0}, forwarding_{0};
    std::atomic<bool> withholdWanted_{false};
    std::atomic<qint64> withholdAfter_{0};
    std::atomic<int> asked_{0}, done_{0};
    std::atomic<bool> cutWanted_{false};
    std::mutex markerMutex_;
    QByteArray marker_;  // under markerMutex_
};

// The club's address with options added ("a=1&b=2"), and through a relay.
QString with_options(const TempClubDb &club, const QString &options, const Relay *relay = nullptr);

// libpq's password file for the relay's port too, while it lives: the
// suite's file names the server's port alone.
class PasswordForRelay {
public:
    PasswordForRelay(quint16 server, quint16 relay);
    ~PasswordForRelay();

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// The club connection of the program (kClubConnection) through a relay,
// with short timeouts so that tests waiting them out stay quick: statement
// timeout 1 s (a deadline of 6 s), connect timeout 2 s; beside it a
// connection straight to the server that sees what was stored.
class RelayedClub {
public:
    static constexpr int kStatementTimeout = 1;  // s
    static constexpr int kConnectTimeout = 2;    // s
    RelayedClub();
    ~RelayedClub();
    RelayedClub(const RelayedClub &) = delete;
    RelayedClub &operator=(const RelayedClub &) = delete;
    const Db &db() const { return db_; }
    const Db &straight() const { return club_.db(); }
    Relay &relay() { return relay_; }

private:
    TempClubDb club_;
    quint16 server_;
    Relay relay_;
    PasswordForRelay password_;
    Db db_;
};

}  // namespace velmora::test
