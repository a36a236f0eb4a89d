#pragma once
// A PostgreSQL server that takes a statement and never answers (a hung
// server process, a tunnel or VPN whose far end died, a NAT box that keeps
// the session) would hold the window for as long as that lasts: TCP
// keepalives notice only a peer whose kernel stopped answering, and the
// server's own statement_timeout cannot fire on a hung server. So each call
// that waits for the server on a PostgreSQL connection is watched from a
// thread of its own: once it has waited kMarginSeconds beyond the
// connection's statement timeout, the connection's socket is shut down,
// libpq fails the call as a lost connection (never with an answer read in
// half), and the gateway opens the connection again before its next
// statement. A call of an action that met trouble with its server is given
// up no later than the end of the action's waits (see Db). SQLite
// connections are never watched. Only the db layer uses it.
#include <QString>
#include <chrono>
#include <optional>

namespace velmora {

class Db;

class StatementDeadline {
public:
    // Watches the call that follows, until the guard ends, when db is a
    // PostgreSQL connection with a statement timeout set; nothing
    // otherwise, also inside another guard of the same thread.
    explicit StatementDeadline(const Db &db);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // When the watched call in progress on the connection began to wait;
    // now when none is.
    static std::chrono::steady_clock::time_point callStart(const QString &connection);

private:
    bool armed_ = false;
};

namespace statement_deadline {

inline constexpr int kMarginSeconds = 5;

// The statement timeout in force on the connection, which its deadline
// follows; set when it is opened.
void set(const QString &connection, int statementTimeoutSeconds);
// The connection closed for good: nothing of it is kept.
void forget(const QString &connection);
// Whether a call on the connection passed its deadline, and its socket was
// shut down, since the last asking.
bool takeExpired(const QString &connection);
// When the running action's waits for the connection's server end; nullopt
// when they have no end yet. Kept with the action (db.cpp).
std::optional<std::chrono::steady_clock::time_point> actionEnd(const QString &connection);

}  // namespace statement_deadline
}  // namespace velmora
