#include "core/db/db.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <chrono>
#include <libpq-fe.h>
#include <utility>

#include "core/base/encoding.h"
#include "core/base/interaction.h"
#include "core/db/row_stream.h"
#include "core/db/sql_functions.h"
#include "core/db/statement_cache.h"
#include "core/db/statement_deadline.h"

namespace velmora {

DbError::DbError(const QString &operation, const QString &message, bool lock, bool deadlock, bool connectionLost)
    : std::runtime_error((operation + QStringLiteral(": ") + message).toStdString()),
      operation_(operation),
      message_(message),
      lock_(lock || deadlock),
      deadlock_(deadlock),
      lost_(connectionLost)
{}

namespace {

QHash<QString, int> &depths()
{
    static QHash<QString, int> d;
    return d;
}

struct PendingAction {
    QString key;
    std::function<void()> action;
};

// What waits for the end of the outermost transaction, per connection.
QHash<QString, QList<PendingAction>> &pending_actions()
{
    static QHash<QString, QList<PendingAction>> p;
    return p;
}

// SQLite connections whose file stopped answering (see Db), and PostgreSQL
// connections given up at a statement's deadline, whose socket is shut
// down although libpq may not have noticed yet. QPSQL tells any other
// broken connection by itself: it is no longer open.
QSet<QString> &broken_connections()
{
    static QSet<QString> names;
    return names;
}

// Connections whose last opening again failed: work the user did not ask
// for leaves them as they are until the user's next action tries again.
QSet<QString> &failed_reopenings()
{
    static QSet<QString> names;
    return names;
}

// Runs after the transaction has ended, also from a destructor during
// unwinding: nothing may escape.
void run_pending_actions(const QString &connection)
{
    const QList<PendingAction> actions = pending_actions().take(connection);
    for (const PendingAction &a : actions) {
        try {
            a.action();
        } catch (...) {}
    }
}

bool is_deadlock_error(const QSqlError &e, Dialect dialect)
{
    const QString code = e.nativeErrorCode();
    return dialect == Dialect::PostgreSQL && (code == u"40P01" || code == u"40001");
}

bool is_lock_error(const QSqlError &e, Dialect dialect)
{
    const QString code = e.nativeErrorCode();
    if (dialect == Dialect::SQLite) {
        bool ok = false;
        const int c = code.toInt(&ok);
        if (ok) return (c & 0xFF) == 5 || (c & 0xFF) == 6;
    } else if (code == u"55P03" || is_deadlock_error(e, dialect)) {
        return true;
    }
    return e.text().contains(QStringLiteral("lock"), Qt::CaseInsensitive);
}

[[noreturn]] void fail(const QString &operation, const QSqlError &e, Dialect dialect)
{
    throw DbError(operation, e.text(), is_lock_error(e, dialect), is_deadlock_error(e, dialect));
}

// What every session needs, set again whenever the connection is opened.
void set_up_sqlite_session(const Db &db)
{
    db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    db.exec(QStringLiteral("PRAGMA busy_timeout = 3000"));
    if (!register_fold_function(db)) throw DbError(QStringLiteral("open"), QStringLiteral("velmora_fold"));
    // Reading the catalogue tells a database from any other file.
    db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

// The server ends a statement after statement_timeout, which the address
// may set in seconds; the program waits for its answer a little longer
// (StatementDeadline).
constexpr int kStatementTimeoutSeconds = 120;

// What a PostgreSQL connection was opened with, kept while it is open.
struct PostgresSession {
    int statementTimeout = kStatementTimeoutSeconds;  // s
    int connectTimeout = 0;                           // s; 0: libpq's own, none
    // The TCP settings of the program's side, which the server's side of
    // the session takes over; keepalives 0 (off) leaves the server's own.
    int keepalives = 1;
    int keepalivesIdle = 0, keepalivesInterval = 0, keepalivesCount = 0;  // s, s, probes
    int userTimeout = 0;                                                  // ms
    QStringList options;                                                  // the driver's connect options, connect_timeout left out
    QByteArray conninfo;                                                  // libpq's connection string, as the driver builds it
    // The driver's connect options with the connect timeout given (none: 0).
    QString connectOptions(int timeout) const
    {
        QStringList all = options;
        if (timeout > 0) all << QStringLiteral("connect_timeout=%1").arg(timeout);
        return all.join(u';');
    }
};
QHash<QString, PostgresSession> &postgres_sessions()
{
    static QHash<QString, PostgresSession> s;
    return s;
}

// A transaction left idle this much longer than the statement deadline has
// been given up by the program: no write leaves its transaction idle, not
// even for a question (it asks none while it is open).
constexpr int kIdleBeyondDeadlineSeconds = 5;

void set_up_postgres_session(const Db &db)
{
    const PostgresSession s = postgres_sessions().value(db.connectionName());
    const auto seconds = [](int n) { return QStringLiteral("%1s").arg(n); };
    QStringList settings{QStringLiteral("lock_timeout"), QStringLiteral("statement_timeout"),
                         QStringLiteral("idle_in_transaction_session_timeout")};
    QVariantList values{seconds(5), seconds(s.statementTimeout),
                        seconds(s.statementTimeout + statement_deadline::kMarginSeconds + kIdleBeyondDeadlineSeconds)};
    // The server hears of a program gone on a dead path as the program
    // hears of a server gone: else it keeps the session and its locks for
    // about two hours, the system's default.
    if (s.keepalives) {
        settings << QStringLiteral("tcp_keepalives_idle") << QStringLiteral("tcp_keepalives_interval")
                 << QStringLiteral("tcp_keepalives_count");
        values << s.keepalivesIdle << s.keepalivesInterval << s.keepalivesCount;
    }
    // A server before version 12 knows no user timeout.
    const PGconn *handle = postgres_engine_handle(db);
    if (handle && PQserverVersion(handle) >= 120000) {
        settings << QStringLiteral("tcp_user_timeout");
        values << s.userTimeout;
    }
    QStringList calls;
    for (const QString &name : settings) calls << QStringLiteral("set_config('%1', ?, false)").arg(name);
    for (QVariant &v : values) v = v.toString();
    db.scalar(QStringLiteral("SELECT ") + calls.join(QStringLiteral(", ")), values);
}

}  // namespace

QVariant bindable_value(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString || value.isNull()) return value;
    return valid_utf16(value.toString());
}

void bind_values(QSqlQuery &query, const QVariantList &params)
{
    for (qsizetype i = 0; i < params.size(); ++i) query.bindValue(int(i), bindable_value(params[i]));
}

QVariant date_value(const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>()); }
QVariant money_value(Money m, int decimals) { return m.toText(decimals); }
QVariant text_or_null(const QString &text) { return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text); }
QVariant int_or_null(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant(QMetaType::fromType<qint64>());
}
Money money_of(const QVariant &v) { return v.isNull() ? Money() : Money::parse(v.toString()); }
QDate date_of(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    const QString s = v.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}
qint64 int_of(const QVariant &v)
{
    if (v.isNull()) return 0;
    // PostgreSQL returns a boolean column as bool, whose text is "true".
    if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    bool ok = false;
    const qint64 r = v.toString().trimmed().toLongLong(&ok);
    return ok ? r : 0;
}

Db Db::openSqlite(const QString &connectionName, const QString &path)
{
    close(connectionName);
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists() || !fi.isFile()) throw DbError(QStringLiteral("open"), QStringLiteral("Súbor neexistuje: ") + path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            fail(QStringLiteral("open"), e, Dialect::SQLite);
        }
    }
    Db db(connectionName);
    try {
        set_up_sqlite_session(db);
    } catch (...) {
        close(connectionName);
        throw;
    }
    return db;
}

bool Db::isPostgresAddress(const QString &pathOrAddress)
{
    return pathOrAddress.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
           pathOrAddress.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

namespace {

// The libpq options an address may name, with the program's own defaults.
// A server PC that is off or cut off answers nothing at all, not even a
// refusal: without a connect timeout each opening waits about two minutes,
// and without keepalives and a user timeout a statement on a connection
// open before waits for the kernel's retransmissions, a quarter of an hour,
// in the window's thread. With these a dead peer is noticed within about 30
// seconds, an opening gives up after 10.
struct ConnectOption {
    const char *key;
    const char *byDefault;                  // nullptr: libpq's own
    int PostgresSession::*field = nullptr;  // the program reads it too: a whole number, 0 or more
};
constexpr ConnectOption kConnectOptions[] = {
    {"sslmode", nullptr},
    {"application_name", nullptr},
    {"service", nullptr},
    {"connect_timeout", "10", &PostgresSession::connectTimeout},
    {"keepalives", "1", &PostgresSession::keepalives},
    {"keepalives_idle", "10", &PostgresSession::keepalivesIdle},
    {"keepalives_interval", "5", &PostgresSession::keepalivesInterval},
    {"keepalives_count", "4", &PostgresSession::keepalivesCount},
    {"tcp_user_timeout", "30000", &PostgresSession::userTimeout},
};

// A value as libpq's connection string reads it back whole: quoted, so that
// a blank in it cannot start another option (such as host=).
QString conninfo_value(QString value)
{
    // The driver turns every ';' of its options into a blank.
    value.remove(u';');
    value.replace(u'\\', QLatin1String("\\\\"));
    value.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + value + u'\'';
}

}  // namespace

Db Db::openPostgres(const QString &connectionName, const QString &address)
{
    close(connectionName);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !isPostgresAddress(address)) throw DbError(QStringLiteral("open"), QStringLiteral("Neplatná adresa databázy."));
    if (!url.password().isEmpty()) throw DbError(QStringLiteral("open"), QStringLiteral("Adresa databázy nesmie obsahovať heslo."));
    const QUrlQuery query(url);
    QString user = url.userName();
    QHash<QString, QString> chosen;
    PostgresSession session;
    const auto refuse = [](const QString &key) {
        return DbError(QStringLiteral("open"), QStringLiteral("Neplatná hodnota voľby adresy databázy: ") + key);
    };
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == u"user") {
            user = value;
            continue;
        }
        if (key == u"statement_timeout") {
            bool ok = false;
            session.statementTimeout = value.toInt(&ok);
            if (!ok || session.statementTimeout < 1 || session.statementTimeout > 86400) throw refuse(key);
            continue;
        }
        const auto option = std::find_if(std::begin(kConnectOptions), std::end(kConnectOptions),
                                         [&](const ConnectOption &o) { return key == QLatin1String(o.key); });
        if (option == std::end(kConnectOptions))
            throw DbError(QStringLiteral("open"), QStringLiteral("Nepovolená voľba adresy databázy: ") + key);
        bool ok = true;
        if (option->field && (value.toInt(&ok) < 0 || !ok)) throw refuse(key);
        chosen.insert(key, value);
    }
    QStringList options;
    for (const ConnectOption &o : kConnectOptions) {
        const QString key = QLatin1String(o.key);
        const QString value = chosen.contains(key) ? chosen.value(key) : QLatin1String(o.byDefault);
        if (o.field) session.*o.field = value.toInt();
        // Given at each opening, shortened where an action has less left.
        if (o.field == &PostgresSession::connectTimeout) continue;
        if (chosen.contains(key))
            options << key + u'=' + conninfo_value(value);
        else if (o.byDefault)
            options << key + u'=' + value;
    }
    session.options = options;
    // As the driver passes it to libpq.
    session.conninfo = (QStringLiteral("host=") + conninfo_value(url.host()) + QStringLiteral(" dbname=") +
                        conninfo_value(url.path().mid(1)) + QStringLiteral(" user=") + conninfo_value(user) + QStringLiteral(" port=") +
                        QString::number(url.port(5432)) + u' ' + options.join(u' '))
                           .toUtf8();
    postgres_sessions().insert(connectionName, session);
    statement_deadline::set(connectionName, session.statementTimeout);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(user);
        db.setConnectOptions(session.connectOptions(session.connectTimeout));
        if (!db.open()) {
            postgres_sessions().remove(connectionName);
            statement_deadline::forget(connectionName);
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            fail(QStringLiteral("open"), e, Dialect::PostgreSQL);
        }
    }
    Db db(connectionName);
    try {
        set_up_postgres_session(db);
    } catch (...) {
        close(connectionName);
        throw;
    }
    return db;
}

namespace {
// A connection closed is opened anew, even within the same action, with
// nothing waited for yet.
void forget_action_waits(const QString &connection);
}  // namespace

Db Db::open(const QString &connectionName, const QString &pathOrAddress)
{
    return isPostgresAddress(pathOrAddress) ? openPostgres(connectionName, pathOrAddress) : openSqlite(connectionName, pathOrAddress);
}

void Db::close(const QString &connectionName)
{
    {
        // Each kept statement is deallocated on the server.
        const StatementDeadline deadline{Db(connectionName)};
        statement_cache::clear(connectionName);
        RowStream::endAll(connectionName);
    }
    if (!QSqlDatabase::contains(connectionName)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    depths().remove(connectionName);
    pending_actions().remove(connectionName);
    broken_connections().remove(connectionName);
    failed_reopenings().remove(connectionName);
    forget_action_waits(connectionName);
    postgres_sessions().remove(connectionName);
    statement_deadline::forget(connectionName);
}

QSqlDatabase Db::database() const { return QSqlDatabase::database(name_, false); }

bool Db::isOpen() const { return QSqlDatabase::contains(name_) && database().isOpen(); }

Dialect Db::dialect() const { return database().driverName() == u"QPSQL" ? Dialect::PostgreSQL : Dialect::SQLite; }

namespace {

// --- Connections that come back (see Db) ----------------------------------

// Connections being opened again: their own set-up statements neither open
// them again nor run again.
QSet<QString> &reopening()
{
    static QSet<QString> names;
    return names;
}

int &unprompted_depth()
{
    static int depth = 0;
    return depth;
}

bool comes_back(const Db &db)
{
    const QString &name = db.connectionName();
    return (name == QLatin1String(kClubConnection) || name == QLatin1String(kProgramConnection)) && !reopening().contains(name) &&
           QSqlDatabase::contains(name);
}

// A connection given up at a statement's deadline is broken from then on.
bool timed_out(const Db &db)
{
    if (!statement_deadline::takeExpired(db.connectionName())) return broken_connections().contains(db.connectionName());
    broken_connections().insert(db.connectionName());
    return true;
}

bool is_broken(const Db &db) { return comes_back(db) && (timed_out(db) || !db.database().isOpen()); }

// After a failed statement: whether it failed because the connection broke.
bool found_broken(const Db &db, const QSqlError &e)
{
    if (db.dialect() == Dialect::PostgreSQL) return timed_out(db) || !db.database().isOpen();
    bool ok = false;
    const int primary = e.nativeErrorCode().toInt(&ok) & 0xFF;
    // SQLITE_IOERR, SQLITE_CANTOPEN: the file, or its journal beside it, no
    // longer answers.
    if (!ok || (primary != 10 && primary != 14)) return false;
    broken_connections().insert(db.connectionName());
    return true;
}

// Told in Slovak only: the driver's own text of a lost connection is
// English and says nothing a user could act on.
const QString kLostText = QStringLiteral("Spojenie s databázou sa prerušilo.");
const QString kNotRestoredText = QStringLiteral("Spojenie s databázou sa prerušilo a nepodarilo sa ho obnoviť.");

// A PostgreSQL server that restarts refuses connections for a moment, then
// answers that it is starting up (57P03): a connection opened too soon
// would fail a write that the server takes a second later. So an opening
// that failed while the server is there but not yet taking connections, or
// refused it, is tried again after short pauses, for up to
// kRestartWaitSeconds and never beyond the connect timeout in all. A server
// PC that is off answers nothing and has used the whole connect timeout
// already; a server that refuses this login for good (a password, a missing
// database) is asked once more, not waited for. Work the user did not ask
// for tries once.
constexpr int kRestartWaitSeconds = 5;
constexpr int kRestartPauseMs = 200;
// Asking whether the server is up waits 2 s at most (libpq's least), should
// the server PC fall silent meanwhile.
constexpr qint64 kPingMs = 2000;

// How long opening a connection again may take: the connect timeout, or
// without one the restart wait and a last asking.
qint64 opening_ms(const PostgresSession &session)
{
    return session.connectTimeout > 0 ? qint64(std::max(session.connectTimeout, 2)) * 1000 : kRestartWaitSeconds * 1000 + kPingMs;
}

// --- Actions (see UserAction) ---------------------------------------------

using Clock = std::chrono::steady_clock;

struct ActionState {
    int depth = 0;
    // Per PostgreSQL connection: when the action's waits for its server
    // end, set at its first trouble with it; a time past, once an opening
    // failed.
    QHash<QString, Clock::time_point> waitsEnd;
};
ActionState &action_state()
{
    static ActionState a;
    return a;
}

std::optional<Clock::time_point> waits_end(const QString &connection)
{
    const ActionState &a = action_state();
    const auto it = a.waitsEnd.constFind(connection);
    if (a.depth == 0 || it == a.waitsEnd.cend()) return std::nullopt;
    return *it;
}

// The action met trouble with the connection at `since`: its waits for the
// server end one statement deadline and one opening later. A later trouble
// of the same action moves nothing.
void trouble_since(const Db &db, Clock::time_point since)
{
    ActionState &a = action_state();
    const auto session = postgres_sessions().constFind(db.connectionName());
    if (a.depth == 0 || a.waitsEnd.contains(db.connectionName()) || session == postgres_sessions().cend()) return;
    const auto deadline = std::chrono::seconds(session->statementTimeout + statement_deadline::kMarginSeconds);
    a.waitsEnd.insert(db.connectionName(), since + deadline + std::chrono::milliseconds(opening_ms(*session)));
}

void forget_action_waits(const QString &connection) { action_state().waitsEnd.remove(connection); }

// Once a wait for the server has failed, the action waits no more.
void give_up_waiting(const Db &db)
{
    ActionState &a = action_state();
    if (a.depth > 0 && postgres_sessions().contains(db.connectionName())) a.waitsEnd.insert(db.connectionName(), Clock::time_point());
}

bool waits_over(const Db &db)
{
    const std::optional<Clock::time_point> end = waits_end(db.connectionName());
    return end && *end <= Clock::now();
}

// Milliseconds left of the action's waits on the connection; nullopt: no
// bound.
std::optional<qint64> ms_left(const Db &db)
{
    const std::optional<Clock::time_point> end = waits_end(db.connectionName());
    if (!end) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(*end - Clock::now()).count();
}

// One opening of the driver, given no more than `left` ms (libpq's connect
// timeout is whole seconds, 2 at least).
bool open_within(QSqlDatabase &connection, const PostgresSession *session, std::optional<qint64> left)
{
    if (session) {
        int timeout = session->connectTimeout;
        if (left) {
            if (*left <= 0) return false;
            const int most = int(std::max<qint64>(2, (*left + 999) / 1000));
            if (timeout <= 0 || timeout > most) timeout = most;
        }
        connection.setConnectOptions(session->connectOptions(timeout));
    }
    return connection.open();
}

bool open_again(const Db &db, QSqlDatabase &connection)
{
    QElapsedTimer waited;
    waited.start();
    const auto found = postgres_sessions().constFind(db.connectionName());
    const PostgresSession *session = found == postgres_sessions().cend() ? nullptr : &*found;
    if (open_within(connection, session, ms_left(db))) return true;
    if (!session || UnpromptedWork::running()) return false;
    const QByteArray ping = session->conninfo + " connect_timeout=2";
    const auto limit = [&] {
        const std::optional<qint64> left = ms_left(db);
        return std::min(opening_ms(*session), left ? waited.elapsed() + *left : opening_ms(*session));
    };
    while (waited.elapsed() + kRestartPauseMs < kRestartWaitSeconds * 1000 && waited.elapsed() + kRestartPauseMs + kPingMs <= limit()) {
        QThread::msleep(kRestartPauseMs);
        const PGPing state = PQping(ping.constData());
        // Up, or refusing this login for good: one more try tells which.
        if (state == PQPING_OK) return open_within(connection, session, ms_left(db));
        // Otherwise it is starting up or shutting down (PQPING_REJECT), or
        // refuses connections (PQPING_NO_RESPONSE, quickly).
        if (state != PQPING_REJECT && state != PQPING_NO_RESPONSE) return false;
    }
    return false;
}

// Opens a broken connection again in place. The driver stays the one it was,
// so that a list keeps the rows it has read; the statements kept prepared go
// first, the new session knows none of them.
void reopen(const Db &db, const QString &sql)
{
    const QString &name = db.connectionName();
    statement_cache::clear(name);
    // A stream still reading straight from the engine ends here: its
    // statement belongs to the session about to close. Its reader is told
    // so at its next row, never that the rows ended.
    RowStream::endAll(name);
    QSqlDatabase connection = db.database();
    connection.close();
    struct Reopening {
        const QString &name;
        explicit Reopening(const QString &n) : name(n) { reopening().insert(name); }
        ~Reopening() { reopening().remove(name); }
    } reopening_now(name);
    try {
        // A file whose share is still away is never made anew as an empty one.
        const QString path = connection.databaseName();
        if (db.dialect() == Dialect::SQLite && !QFileInfo(path).isFile())
            throw DbError(sql, kNotRestoredText + QStringLiteral("\rSúbor neexistuje: ") + path, false, false, true);
        if (!open_again(db, connection)) throw DbError(sql, kNotRestoredText, false, false, true);
        broken_connections().remove(name);
        db.dialect() == Dialect::SQLite ? set_up_sqlite_session(db) : set_up_postgres_session(db);
        failed_reopenings().remove(name);
    } catch (const DbError &e) {
        // Closed, it is tried again before the next statement, by the
        // user's next action.
        connection.close();
        failed_reopenings().insert(name);
        give_up_waiting(db);
        throw DbError(sql, e.isConnectionLost() ? e.message() : kNotRestoredText, false, false, true);
    }
}

void ensure_connection(const Db &db, const QString &sql)
{
    // The action has waited all it may for this server.
    if (waits_over(db)) throw DbError(sql, kNotRestoredText, false, false, true);
    if (is_broken(db)) {
        // A transaction open on it ended with it; its guard reruns it whole.
        if (db.inTransaction()) throw DbError(sql, kLostText, false, false, true);
        // Tried again only at the user's own next action.
        if (UnpromptedWork::running() && failed_reopenings().contains(db.connectionName()))
            throw DbError(sql, kNotRestoredText, false, false, true);
        trouble_since(db, Clock::now());
        reopen(db, sql);
    }
    if (!db.isOpen()) throw DbError(sql, QStringLiteral("Databáza nie je pripojená."));
}

bool is_read(const QString &sql) { return sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive); }

// Who reads a statement's result decides whether it may be kept: a caller
// holds what exec() hands out as long as it likes, while the gateway's own
// readers finish their statement before they return.
enum class ReadBy { Caller, Gateway };

// The statement that ran: a kept one, or one of its own.
struct Ran {
    QSqlQuery own;
    QSqlQuery *kept = nullptr;
    QSqlQuery &query() { return kept ? *kept : own; }
};

void run_statement_once(const Db &db, const QString &sql, const QVariantList &params, ReadBy reader, Ran &ran)
{
    // Preparing, running, and a kept statement dropped each wait for the
    // server.
    const StatementDeadline deadline(db);
    const Dialect d = db.dialect();
    // QPSQL prepares through the server's PREPARE, which takes only SELECT,
    // INSERT, UPDATE, DELETE and VALUES: BEGIN, SET, LOCK or CREATE without
    // values run directly.
    if (d == Dialect::PostgreSQL && params.isEmpty()) {
        ran.own = QSqlQuery(db.database());
        if (!ran.own.exec(sql)) statement_failed(db, sql, ran.own.lastError());
        return;
    }
    const QString &connection = db.connectionName();
    // A kept statement that returns rows is never handed to a caller, who
    // could still be reading it when the same statement runs again.
    statement_cache::Kept *kept = statement_cache::find(connection, sql, params.size());
    if (kept && (reader == ReadBy::Gateway || !kept->rows)) {
        QSqlQuery &q = kept->query;
        bind_values(q, params);
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            statement_cache::drop(connection, sql);
            statement_failed(db, sql, e);
        }
        ran.kept = &q;
        return;
    }
    QSqlQuery q(db.database());
    // A forward-only QPSQL query streams its rows one by one, and the next
    // statement on the connection discards the rest: a loop that writes while
    // it reads would silently stop early. PostgreSQL results come whole.
    q.setForwardOnly(d == Dialect::SQLite);
    if (!q.prepare(sql)) statement_failed(db, sql, q.lastError());
    bind_values(q, params);
    if (!q.exec()) statement_failed(db, sql, q.lastError());
    // A statement that returned no rows holds nothing once it has run.
    const bool rows = q.isSelect();
    if (reader == ReadBy::Gateway || !rows)
        ran.kept = &statement_cache::keep(connection, sql, std::move(q), params.size(), rows).query;
    else
        ran.own = std::move(q);
}

void run_statement(const Db &db, const QString &sql, const QVariantList &params, ReadBy reader, Ran &ran)
{
    run_on_connection(db, sql, [&] {
        ran = Ran();
        run_statement_once(db, sql, params, reader, ran);
    });
}

}  // namespace

void statement_failed(const Db &db, const QString &sql, const QSqlError &error)
{
    if (found_broken(db, error)) {
        // Its action's waits count from when this statement began to wait.
        trouble_since(db, StatementDeadline::callStart(db.connectionName()));
        throw DbError(sql, kLostText, false, false, true);
    }
    fail(sql, error, db.dialect());
}

void run_on_connection(const Db &db, const QString &sql, const std::function<void()> &attempt)
{
    const UserAction action;
    ensure_connection(db, sql);
    try {
        attempt();
    } catch (const DbError &e) {
        // A read outside a transaction changed nothing: it runs again on the
        // connection opened anew.
        if (!e.isConnectionLost() || !comes_back(db) || db.inTransaction() || !is_read(sql)) throw;
        ensure_connection(db, sql);
        attempt();
    }
}

UserAction::UserAction()
{
    if (action_state().depth++ == 0) action_state().waitsEnd.clear();
}
UserAction::~UserAction()
{
    if (--action_state().depth == 0) action_state().waitsEnd.clear();
}

struct ActionsApart::Suspended {
    ActionState state;
};
ActionsApart::ActionsApart() : suspended_(new Suspended{std::exchange(action_state(), ActionState())}) {}
ActionsApart::~ActionsApart() { action_state() = std::move(suspended_->state); }

std::optional<std::chrono::steady_clock::time_point> statement_deadline::actionEnd(const QString &connection)
{
    return waits_end(connection);
}

UnpromptedWork::UnpromptedWork() { ++unprompted_depth(); }
UnpromptedWork::~UnpromptedWork() { --unprompted_depth(); }
bool UnpromptedWork::running() { return unprompted_depth() > 0; }
UsersOwnWork::UsersOwnWork() : suspended_(std::exchange(unprompted_depth(), 0)) {}
UsersOwnWork::~UsersOwnWork() { unprompted_depth() = suspended_; }

QSqlQuery Db::exec(const QString &sql, const QVariantList &params) const
{
    Ran ran;
    run_statement(*this, sql, params, ReadBy::Caller, ran);
    // A kept statement returned no rows: the caller gets a query without any.
    if (ran.kept) return QSqlQuery(database());
    return std::move(ran.own);
}

QVariant Db::scalar(const QString &sql, const QVariantList &params) const
{
    Ran ran;
    run_statement(*this, sql, params, ReadBy::Gateway, ran);
    QSqlQuery &q = ran.query();
    QVariant v;
    if (q.next()) v = q.value(0);
    q.finish();
    return v;
}

namespace {

QVariantList row_values(const QSqlQuery &q, int columns)
{
    QVariantList values;
    values.reserve(columns);
    for (int c = 0; c < columns; ++c) values.append(q.value(c));
    return values;
}

}  // namespace

std::optional<QVariantList> Db::firstRow(const QString &sql, const QVariantList &params) const
{
    Ran ran;
    run_statement(*this, sql, params, ReadBy::Gateway, ran);
    QSqlQuery &q = ran.query();
    std::optional<QVariantList> row;
    if (q.next()) row = row_values(q, q.record().count());
    q.finish();
    return row;
}

QList<QVariantList> Db::rows(const QString &sql, const QVariantList &params) const
{
    Ran ran;
    run_statement(*this, sql, params, ReadBy::Gateway, ran);
    QSqlQuery &q = ran.query();
    QList<QVariantList> rows;
    const int columns = q.record().count();
    while (q.next()) rows.append(row_values(q, columns));
    q.finish();
    return rows;
}

int Db::execAffected(const QString &sql, const QVariantList &params) const
{
    Ran ran;
    run_statement(*this, sql, params, ReadBy::Gateway, ran);
    QSqlQuery &q = ran.query();
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

qint64 Db::insert(const QString &table, const QList<Field> &fields, const QString &keyColumn) const
{
    QStringList names, marks;
    QVariantList values;
    for (const Field &f : fields) {
        names << f.name;
        marks << QStringLiteral("?");
        values << f.value;
    }
    QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (fields.isEmpty()) sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    if (keyColumn.isEmpty()) {
        execAffected(sql, values);
        return 0;
    }
    sql += QStringLiteral(" RETURNING ") + keyColumn;
    Ran ran;
    run_statement(*this, sql, values, ReadBy::Gateway, ran);
    QSqlQuery &q = ran.query();
    const bool found = q.next();
    const qint64 key = found ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!found) throw DbError(sql, QStringLiteral("Nový záznam nevrátil kľúč."));
    return key;
}

int Db::update(const QString &table, const QList<Field> &fields, const QString &where, const QVariantList &whereParams) const
{
    QStringList sets;
    QVariantList values;
    for (const Field &f : fields) {
        sets << f.name + QStringLiteral(" = ?");
        values << f.value;
    }
    values << whereParams;
    return execAffected(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where), values);
}

bool Db::inTransaction() const { return depths().value(name_) > 0; }

qint64 Db::nextNumber(const QString &table, const QString &column) const
{
    if (dialect() == Dialect::PostgreSQL) exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
    return int_of(scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(column, table))) + 1;
}

QString Db::forUpdate() const { return dialect() == Dialect::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString(); }

void Db::lockRows(const QString &table, const QString &keyColumn, QList<qint64> keys) const
{
    if (dialect() != Dialect::PostgreSQL) return;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // One statement per row: the order the rows are locked in is then ours,
    // whatever plan the server picks.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE").arg(keyColumn, table);
    for (qint64 key : keys) exec(sql, {key});
}

void Db::lockTableForWrites(const QString &table) const
{
    if (dialect() == Dialect::PostgreSQL) exec(QStringLiteral("LOCK TABLE %1 IN ROW EXCLUSIVE MODE").arg(table));
}

void Transaction::afterEnd(const Db &db, const QString &key, const std::function<void()> &action)
{
    if (!db.inTransaction()) {
        action();
        return;
    }
    QList<PendingAction> &actions = pending_actions()[db.connectionName()];
    for (PendingAction &a : actions) {
        if (a.key == key) {
            a.action = action;
            return;
        }
    }
    actions.append({key, action});
}

Transaction::Transaction(const Db &db) : db_(db)
{
    int &depth = depths()[db_.connectionName()];
    if (depth > 0) {
        joined_ = true;
        ++depth;
        return;
    }
    db_.exec(db_.dialect() == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    depths()[db_.connectionName()] = 1;
}

Transaction::~Transaction()
{
    if (done_) return;
    auto it = depths().find(db_.connectionName());
    if (it == depths().end()) return;
    if (joined_) {
        --it.value();
        return;
    }
    depths().remove(db_.connectionName());
    if (db_.isOpen()) {
        const StatementDeadline deadline(db_);
        QSqlQuery q(db_.database());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    run_pending_actions(db_.connectionName());
}

void Transaction::commit()
{
    if (done_) return;
    if (joined_) {
        done_ = true;
        auto it = depths().find(db_.connectionName());
        if (it != depths().end()) --it.value();
        return;
    }
    try {
        db_.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failed COMMIT leaves the transaction open: end it here.
        depths().remove(db_.connectionName());
        done_ = true;
        if (db_.isOpen()) {
            const StatementDeadline deadline(db_);
            QSqlQuery q(db_.database());
            q.exec(QStringLiteral("ROLLBACK"));
        }
        run_pending_actions(db_.connectionName());
        throw;
    }
    done_ = true;
    depths().remove(db_.connectionName());
    run_pending_actions(db_.connectionName());
}

bool ask_lock_retry()
{
    return show_message_box(
               QStringLiteral("Tabuľka je zamknutá iným používateľom.\rPrajete si zopakovať pokus o zápis/úpravu/mazanie dát?"),
               QStringLiteral("Tabuľka zamknutá"), kQuestion) == kYes;
}

namespace {

void tell_connection_lost(const char *text)
{
    show_message_box(QString::fromUtf8(text), QString::fromUtf8(kConnectionLostCaption), kError);
}

}  // namespace

WriteOutcome run_write_outcome(const Db &db, const WriteContext &ctx, const std::function<void()> &body)
{
    // Its rerun waits only for what is left of the first run's wait.
    const UserAction action;
    if (db.inTransaction()) {
        Transaction joined(db);
        body();
        joined.commit();
        return WriteOutcome::Committed;
    }
    int reruns = 0;
    bool rerunAfterLoss = false;
    for (;;) {
        bool committing = false;
        try {
            Transaction tx(db);
            body();
            committing = true;
            tx.commit();
            return WriteOutcome::Committed;
        } catch (const DbError &e) {
            if (e.isConnectionLost()) {
                // Before its COMMIT the server or the file kept nothing of it.
                // Once the connection could not be opened again, a rerun
                // would only wait for the connect timeout a second time.
                if (!committing && !rerunAfterLoss && !failed_reopenings().contains(db.connectionName())) {
                    rerunAfterLoss = true;
                    continue;
                }
                tell_connection_lost(committing ? kCommitUncertainText : kNotStoredText);
                return committing ? WriteOutcome::Failed : WriteOutcome::NotStored;
            }
            if (e.isDeadlock() && reruns < kDeadlockReruns) {
                // The server chose this transaction as the victim: the other
                // one goes on once ours is gone. A short, growing pause lets
                // it finish before the rerun takes the same locks again.
                ++reruns;
                QThread::msleep(10UL * reruns);
                continue;
            }
            if (e.isLock() && ctx.lockRetry && ask_lock_retry()) continue;
            report_error(ctx.window, ctx.label, ctx.inputs, e.message());
            return WriteOutcome::Failed;
        } catch (const ReportedFailure &) {
            return WriteOutcome::Failed;
        } catch (const std::exception &e) {
            report_error(ctx.window, ctx.label, ctx.inputs, QString::fromUtf8(e.what()));
            return WriteOutcome::Failed;
        }
    }
}

bool run_write(const Db &db, const WriteContext &ctx, const std::function<void()> &body)
{
    return run_write_outcome(db, ctx, body) == WriteOutcome::Committed;
}

bool reads_before_write(const Db &db, const WriteContext &ctx, const std::function<bool()> &reads)
{
    if (db.inTransaction()) return reads();
    try {
        return reads();
    } catch (const DbError &e) {
        // The gateway has already tried to open the connection again: the
        // write that would follow finds it as broken.
        if (e.isConnectionLost())
            tell_connection_lost(kNotStoredText);
        else
            report_error(ctx.window, ctx.label, ctx.inputs, e.message());
    } catch (const ReportedFailure &) {
    } catch (const std::exception &e) {
        report_error(ctx.window, ctx.label, ctx.inputs, QString::fromUtf8(e.what()));
    }
    return false;
}

bool check_before_write(const Db &db, const WriteContext &ctx, const QString &caption, const std::function<QString()> &check)
{
    return reads_before_write(db, ctx, [&] {
        const QString refusal = check();
        if (!refusal.isEmpty()) show_message_box(refusal, caption, kError);
        return refusal.isEmpty();
    });
}

bool run_row_write(const Db &db, const WriteContext &ctx, const QString &goneText, const QString &caption, const std::function<int()> &body)
{
    bool gone = false;
    const bool committed = run_write(db, ctx, [&] {
        gone = body() == 0;
        if (gone) throw ReportedFailure("row deleted meanwhile");
    });
    if (gone) show_message_box(goneText, caption, kInformation);
    return committed;
}

}  // namespace velmora
