#include "core/db/statement_deadline.h"

#include <QHash>
#include <QSet>
#include <chrono>
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <vector>

#include "core/db/db.h"
#include "core/db/sql_functions.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// One thread watches every armed call. It sleeps until the earliest
// deadline; a call armed later than that needs no wake-up, so a run of
// quick statements costs a lock each and no thread switch.
class Watchdog {
public:
    Watchdog() = default;
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    void set(const QString &connection, int seconds)
    {
        const std::lock_guard lock(mutex_);
        timeouts_.insert(connection, seconds);
    }
    void forget(const QString &connection)
    {
        const std::lock_guard lock(mutex_);
        timeouts_.remove(connection);
        expired_.remove(connection);
    }
    bool takeExpired(const QString &connection)
    {
        const std::lock_guard lock(mutex_);
        return expired_.remove(connection);
    }
    // The statement timeout of a watched connection; 0 for one not watched.
    int timeout(const QString &connection)
    {
        const std::lock_guard lock(mutex_);
        return timeouts_.value(connection);
    }
    void arm(const void *guard, int fd, const QString &connection, Clock::time_point at)
    {
        const std::lock_guard lock(mutex_);
        // Started by the first call watched: a program on SQLite has none.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        watches_.push_back({guard, fd, connection, at});
        if (at < wakeAt_) {
            wakeAt_ = at;
            wake_.notify_one();
        }
    }
    // Once it returns, the watchdog no longer touches the socket, which its
    // connection may then close.
    void disarm(const void *guard)
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(watches_, [&](const Watch &w) { return w.guard == guard; });
    }

private:
    struct Watch {
        const void *guard;
        int fd;
        QString connection;
        Clock::time_point at;
    };

    void run()
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            const Clock::time_point now = Clock::now();
            wakeAt_ = Clock::time_point::max();
            std::erase_if(watches_, [&](const Watch &w) {
                if (w.at > now) {
                    wakeAt_ = std::min(wakeAt_, w.at);
                    return false;
                }
                // Told before the call fails, so that its failure is judged
                // as a lost connection.
                expired_.insert(w.connection);
                ::shutdown(w.fd, SHUT_RDWR);
                return true;
            });
            if (wakeAt_ == Clock::time_point::max())
                wake_.wait(lock);
            else
                wake_.wait_until(lock, wakeAt_);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Watch> watches_;
    QHash<QString, int> timeouts_;
    QSet<QString> expired_;
    Clock::time_point wakeAt_ = Clock::time_point::max();
    bool stop_ = false;
    std::thread thread_;
};

Watchdog &watchdog()
{
    static Watchdog w;
    return w;
}

thread_local int watched_depth = 0;

// The watched call in progress on this thread, if any.
struct WatchedCall {
    QString connection;
    Clock::time_point since;
};
thread_local std::optional<WatchedCall> watched_call;

// The socket of a PostgreSQL connection that is up; -1 otherwise.
int socket_of(const Db &db)
{
    PGconn *connection = postgres_engine_handle(db);
    return connection && PQstatus(connection) == CONNECTION_OK ? PQsocket(connection) : -1;
}

}  // namespace

StatementDeadline::StatementDeadline(const Db &db)
{
    if (watched_depth > 0) return;
    const int seconds = watchdog().timeout(db.connectionName());
    if (seconds <= 0) return;
    const int fd = socket_of(db);
    if (fd < 0) return;
    const Clock::time_point now = Clock::now();
    Clock::time_point at = now + std::chrono::seconds(seconds + statement_deadline::kMarginSeconds);
    if (const std::optional<Clock::time_point> end = statement_deadline::actionEnd(db.connectionName())) at = std::min(at, *end);
    watchdog().arm(this, fd, db.connectionName(), at);
    armed_ = true;
    ++watched_depth;
    watched_call = WatchedCall{db.connectionName(), now};
}

StatementDeadline::~StatementDeadline()
{
    if (!armed_) return;
    watchdog().disarm(this);
    --watched_depth;
    watched_call.reset();
}

Clock::time_point StatementDeadline::callStart(const QString &connection)
{
    return watched_call && watched_call->connection == connection ? watched_call->since : Clock::now();
}

namespace statement_deadline {

void set(const QString &connection, int statementTimeoutSeconds) { watchdog().set(connection, statementTimeoutSeconds); }
void forget(const QString &connection) { watchdog().forget(connection); }
bool takeExpired(const QString &connection) { return watchdog().takeExpired(connection); }

}  // namespace statement_deadline
}  // namespace velmora
