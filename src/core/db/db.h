#pragma once
// The one gateway for SQL. Every value is a bound parameter; table and column
// names come only from the program's own constants. Failures are DbError
// carrying the operation and the driver's text.
//
// Lock order. Several PCs write one PostgreSQL database at once; two write
// transactions that wait for each other's locks in a circle are both lost
// to a deadlock. So every write routine takes its locks in one order:
//  1. table locks: the payments table platba_za_let first (recording a
//     flight draws its payment group under SHARE ROW EXCLUSIVE, deleting one
//     takes ROW EXCLUSIVE before anything else), or the one table whose
//     highest number it draws (nextNumber);
//  2. member rows (osoba) whose balance it changes, by ascending member
//     number (lockRows);
//  3. aircraft rows (lietadlo) whose engine hours it changes, by ascending
//     aircraft number (lockRows);
//  4. only then the rows it inserts, updates or deletes.
// A routine locks the rows of steps 2 and 3 up front, before its first
// write; reading a balance FOR UPDATE later only finds the lock it holds.
// Should the server still abort a transaction as a deadlock or a
// serialization failure, run_write reruns it whole.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/base/money.h"

namespace velmora {

enum class Dialect { SQLite, PostgreSQL };

// Connection names: the club database and the program database "access_".
inline constexpr const char *kClubConnection = "ADOCon";
inline constexpr const char *kProgramConnection = "ADOCon_Pristup";

class DbError : public std::runtime_error {
public:
    DbError(const QString &operation, const QString &message, bool lock = false, bool deadlock = false, bool connectionLost = false);
    const QString &operation() const { return operation_; }
    const QString &message() const { return message_; }
    bool isLock() const { return lock_; }
    // The server aborted the transaction as a deadlock or a serialization
    // failure (40P01, 40001): rerunning it whole is expected to succeed.
    // Such an error is a lock too.
    bool isDeadlock() const { return deadlock_; }
    // The connection was found broken (the server restarted or cannot be
    // reached, the file's share went away), or could not be opened again.
    bool isConnectionLost() const { return lost_; }

private:
    QString operation_;
    QString message_;
    bool lock_;
    bool deadlock_;
    bool lost_;
};

// Thrown by a routine that has already told the user why it fails (for
// example a balance change for an unknown member): the write guard rolls
// back without a second report.
class ReportedFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Field {
    QString name;
    QVariant value;
};

// A value as it is bound: a text with its lone surrogates replaced
// (valid_utf16), since SQLite reads bound UTF-16 in pairs and would take the
// character after one along into a bogus code point. Db binds every value
// so; a statement prepared elsewhere binds through it too.
QVariant bindable_value(const QVariant &value);
// Binds params by position to a prepared statement, each through
// bindable_value: the one way values reach a statement, whether it was just
// prepared or is a kept one running again.
void bind_values(QSqlQuery &query, const QVariantList &params);
// Bound forms of the values the schema stores.
QVariant date_value(const QDate &date);           // NULL for a null/invalid date
QVariant money_value(Money m, int decimals = 2);  // canonical text "12.50"
QVariant text_or_null(const QString &text);       // NULL for ""
QVariant int_or_null(const QString &text);        // NULL for "" or non-numbers
// Reading back: NULL or "" counts as zero.
Money money_of(const QVariant &v);
QDate date_of(const QVariant &v);
qint64 int_of(const QVariant &v);  // NULL, "" and non-numbers give 0

// The program's two long-lived connections, the club's (kClubConnection)
// and the program database's (kProgramConnection), come back by themselves:
// one found broken (the server restarted or cannot be reached, the file's
// share went away) is opened again in place before the next statement
// outside a transaction, the statements kept prepared on it dropped first;
// every statement passes that check, the streams of the lists and exports
// too (run_on_connection). A read outside a transaction that found it
// broken runs again once on the connection opened anew. A transaction open
// on it is lost with it, and run_write reruns it. Once opening it again
// failed, work the user did not ask for leaves it to the user's next action
// (UnpromptedWork). Other connections live for one operation, which fails
// as a whole.
//
// A PostgreSQL address gets a connect timeout (10 s), and TCP keepalives and
// a user timeout that notice a dead peer within about 30 s, unless it names
// its own: a server PC that is off answers nothing, not even a refusal.
// Opening a connection again waits out a server that is restarting (it
// refuses connections, or answers that it is starting up) for up to 5 s,
// never beyond the connect timeout; work the user did not ask for does not
// wait. Every statement on PostgreSQL, each row of a stream too, is given
// up 5 s after the statement timeout (120 s, or the address's
// statement_timeout in seconds), as a lost connection (StatementDeadline):
// a server that takes it and never answers holds no window for ever.
//
// One action (UserAction) waits for a PostgreSQL server at most one
// statement deadline (the statement timeout and 5 s) plus the connect
// timeout, however often it reruns. Its waits are counted from its first
// trouble with the connection: the start of a statement that lost it
// (given up at its deadline, cut by the keepalives, ended by the server),
// or the moment it was found broken. From then on, opening the connection
// again, the restart wait, the rerun of the read or the write and every
// further statement of the action end by that time: a statement still
// unanswered then is given up, an opening is given only what is left (the
// driver's connect timeout is never under 2 s). So a statement given up at
// its full deadline is rerun only when the server answers within the
// connect timeout, on a session opened anew. Once the time is up, or once
// opening the connection again has failed, the action's further statements
// on it fail at once as lost; the user's next action tries again. Without a
// connect timeout in the address the restart wait (5 s) and the 2 s of
// asking the server whether it is up take its place in the sum.
//
// Each PostgreSQL session the program opens tells the server to end a
// transaction left idle 5 s longer than the statement deadline
// (idle_in_transaction_session_timeout), and to probe the program as the
// program probes the server (tcp_keepalives_idle, _interval, _count, and
// tcp_user_timeout), so that the rows a write locked come free soon after
// the program gave the write up on a dead path: no write of the program
// leaves its transaction idle (it asks nothing while it is open).
class Db {
public:
    Db() = default;
    explicit Db(const QString &connectionName) : name_(connectionName) {}

    // Opens an existing SQLite file (a missing path is an error, never a new
    // empty file) with busy_timeout and foreign keys on.
    static Db openSqlite(const QString &connectionName, const QString &path);
    // address: postgresql://host:port/database?user=NAME[&sslmode=…]; a
    // password in the address is refused (libpq's password file supplies it).
    static Db openPostgres(const QString &connectionName, const QString &address);
    // Opens whichever the address names.
    static Db open(const QString &connectionName, const QString &pathOrAddress);
    static bool isPostgresAddress(const QString &pathOrAddress);
    static void close(const QString &connectionName);

    const QString &connectionName() const { return name_; }
    QSqlDatabase database() const;
    bool isOpen() const;
    Dialect dialect() const;

    // Statements are prepared once per connection and reused with new
    // values. exec() hands a statement's rows to the caller; a statement that
    // returns none gives a query without a result (its count comes from
    // execAffected).
    QSqlQuery exec(const QString &sql, const QVariantList &params = {}) const;
    // First column of the first row; an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    // The first row's values; nullopt when there is none. Like scalar() the
    // gateway reads the rows itself and finishes the statement, so it is
    // kept prepared for its next run, as the writes are.
    std::optional<QVariantList> firstRow(const QString &sql, const QVariantList &params = {}) const;
    // Every row's values, all held at once: for the few rows a routine reads.
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {}) const;
    int execAffected(const QString &sql, const QVariantList &params = {}) const;
    // Returns the new row's key when keyColumn is given.
    qint64 insert(const QString &table, const QList<Field> &fields, const QString &keyColumn = QString()) const;
    int update(const QString &table, const QList<Field> &fields, const QString &where, const QVariantList &whereParams) const;

    bool inTransaction() const;
    // "highest plus one" inside the running write transaction; serialised
    // against other writers (PostgreSQL locks the table first).
    qint64 nextNumber(const QString &table, const QString &column) const;
    // Appended to a SELECT that reads a value about to be rewritten.
    QString forUpdate() const;
    // PostgreSQL: locks the rows of table whose keyColumn holds one of keys,
    // one by one in ascending key order (see the lock order above); keys
    // without a row are passed over. SQLite: nothing, BEGIN IMMEDIATE
    // already holds the whole file.
    void lockRows(const QString &table, const QString &keyColumn, QList<qint64> keys) const;
    // PostgreSQL: LOCK TABLE … IN ROW EXCLUSIVE MODE, the lock a write would
    // take anyway, taken first. SQLite: nothing.
    void lockTableForWrites(const QString &table) const;

private:
    QString name_;
};

// The door of every statement, also of one whose rows are read outside the
// gateway as they come (RowStream): attempt prepares and runs it, throwing
// what statement_failed throws. Before it the connection is checked and a
// broken one opened again; a read outside a transaction that found the
// connection broken runs once more on the connection opened anew.
void run_on_connection(const Db &db, const QString &sql, const std::function<void()> &attempt);
// A failed statement judged as the gateway judges its own: a broken
// connection is marked to be opened again and told as lost (in Slovak, the
// driver's text left out), a lock as a lock.
[[noreturn]] void statement_failed(const Db &db, const QString &sql, const QSqlError &error);

// Work the user did not ask for just now: a timer's tick, a window's
// activation. Once opening a broken connection again has failed, such work
// does not try it again, since each try may hold the window for the whole
// connect timeout: its statements fail at once as lost, and it shows no
// message. The user's own next action tries again and, failing, is told.
class UnpromptedWork {
public:
    UnpromptedWork();
    ~UnpromptedWork();
    UnpromptedWork(const UnpromptedWork &) = delete;
    UnpromptedWork &operator=(const UnpromptedWork &) = delete;
    static bool running();
};

// The user's own work within unprompted work: what he does in a window that
// unprompted work opened for him to answer (the inactivity check's login),
// and what his answer leads to. He has acted: a connection whose opening
// failed before is tried again, and a failure is told. Unprompted work is
// suspended while it lives; a timer's tick meanwhile is unprompted again.
class UsersOwnWork {
public:
    UsersOwnWork();
    ~UsersOwnWork();
    UsersOwnWork(const UsersOwnWork &) = delete;
    UsersOwnWork &operator=(const UsersOwnWork &) = delete;

private:
    int suspended_;
};

// One action: what one event leads to, a click or a key of the user's or
// a timer's tick, with the message boxes it shows and what happens while
// they wait. Its waits for a PostgreSQL server add up to one statement
// deadline plus the connect timeout at most (see Db). The outermost one
// begins the action, those inside join it; a read or a write outside any
// is an action of its own. The application begins one around every event
// it dispatches at the top, and the slot guard around every slot body.
class UserAction {
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction &) = delete;
    UserAction &operator=(const UserAction &) = delete;
};

// A modal window opened during an action is the user's to work in: each of
// his events in it is an action of its own (a write he confirms again once
// the server is back tries it again). The opener's action goes on, as it
// was, once the window is closed.
class ActionsApart {
public:
    ActionsApart();
    ~ActionsApart();
    ActionsApart(const ActionsApart &) = delete;
    ActionsApart &operator=(const ActionsApart &) = delete;

private:
    struct Suspended;
    std::unique_ptr<Suspended> suspended_;
};

// Begins a write transaction (BEGIN IMMEDIATE in SQLite) or joins the one
// already open on the connection. Rolls back on destruction unless the
// outermost guard committed.
class Transaction {
public:
    // Runs action once the outermost transaction on the connection has
    // ended, committed or rolled back, so that it reads what is stored and
    // holds no lock of the write; an action asked for again under the same
    // key before then replaces the earlier one. Outside a transaction it
    // runs at once. Failures of the action are its own.
    static void afterEnd(const Db &db, const QString &key, const std::function<void()> &action);

    explicit Transaction(const Db &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    bool joined() const { return joined_; }

private:
    Db db_;
    bool joined_ = false;
    bool done_ = false;
};

struct WriteContext {
    QString window;          // window name for the error report
    QString label;           // operation label, e.g. "pridat bezmoto kniha"
    QString inputs;          // the inputs, for the error report
    bool lockRetry = false;  // offer "Tabuľka zamknutá" on a lock
};

// How a write ended.
enum class WriteOutcome {
    Committed,
    Failed,     // rolled back (or declined), and reported
    NotStored,  // the database could not be reached: nothing was stored,
                // the user was told, and the same input may be written again
};

// Told when a write could not reach the database, and when the connection
// broke while it committed, so that the user checks before entering it again.
inline constexpr const char *kConnectionLostCaption = "Spojenie s databázou";
inline constexpr const char *kNotStoredText =
    "Spojenie s databázou sa prerušilo a nepodarilo sa ho obnoviť.\rÚdaje neboli uložené. Skúste ich uložiť znova o chvíľu, prosím.";
inline constexpr const char *kCommitUncertainText =
    "Spojenie s databázou sa prerušilo práve pri ukladaní.\rNie je isté, či sa údaje uložili: skontrolujte ich, prosím, skôr než ich "
    "zadáte znova.";

// Told when a statement outside any write could not reach the database (a
// list, an export, a lookup of a window): nothing was read, and the next
// action tries the connection again.
inline constexpr const char *kConnectionLostText =
    "Spojenie s databázou sa prerušilo a nepodarilo sa ho obnoviť.\rProgram sa pokúsi pripojiť znova pri ďalšej akcii.";

// Runs body in one transaction and commits. A transaction the server aborted
// as a deadlock or a serialization failure is rolled back and rerun whole,
// silently, up to kDeadlockReruns times. A transaction whose connection
// broke before its COMMIT (or whose statement went unanswered past its
// deadline) stored nothing: it runs again once, on the connection opened
// anew, a restart of the server waited out, within what is left of its
// action's waits (see Db); when that fails too, the user is told in
// kNotStoredText and the result is NotStored. One whose
// connection broke at its COMMIT, or whose COMMIT went unanswered, may have
// been stored: it never runs again, and the user is told in
// kCommitUncertainText. On a lock with lockRetry the question is asked and
// Yes reruns the whole body; any other failure rolls back and opens the
// error report (a ReportedFailure only rolls back). Inside a caller's
// transaction the body joins it and failures propagate to the caller's
// guard. So that the body can run again, it asks nothing and starts from its
// inputs each time.
inline constexpr int kDeadlockReruns = 5;
WriteOutcome run_write_outcome(const Db &db, const WriteContext &ctx, const std::function<void()> &body);
// The same; true when committed.
bool run_write(const Db &db, const WriteContext &ctx, const std::function<void()> &body);

// Runs what a write routine reads before its transaction begins: the checks
// and lookups that decide whether and what it writes, and the questions they
// lead to, which must not wait under the write lock. Their failures are told
// as run_write_outcome tells its body's: a connection that broke and could
// not be opened again in kNotStoredText, a ReportedFailure not again, any
// other failure in the error report. reads returns whether the routine goes
// on to write; so does the result, which is false also when the reads
// failed. Inside a caller's transaction a failure goes to the caller's guard.
bool reads_before_write(const Db &db, const WriteContext &ctx, const std::function<bool()> &reads);
// reads_before_write for the usual reads, one check: a refusal it returns is
// shown in an error box under caption, and the result is false.
bool check_before_write(const Db &db, const WriteContext &ctx, const QString &caption, const std::function<QString()> &check);

// run_write for a change of one row that another PC may have deleted since
// the list showed it: body returns how many rows it changed or deleted. None
// rolls the write back and tells goneText under caption once the
// transaction has ended, so no box waits while the write lock is held.
// True when committed.
bool run_row_write(const Db &db, const WriteContext &ctx, const QString &goneText, const QString &caption,
                   const std::function<int()> &body);

// "Tabuľka je zamknutá iným používateľom.…"; true on Yes.
bool ask_lock_retry();

}  // namespace velmora
