#pragma once
// The bare side of the benchmark: the statements the program runs, captured
// from its own SQLite connection with their bound values and the rows it read,
// run again through the SQLite C API alone. Whatever a list, a statistic or a
// write routine of the program runs is replayed without knowing it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"

namespace velmora::bench {

struct BoundValue {
    enum Type { Null, Integer, Real, Text, Blob } type = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

// One run of a statement as the program ran it, or more rows of a run begun
// in an earlier phase (continues names that run).
struct StatementRun {
    QByteArray sql;  // with its ? marks
    QList<BoundValue> values;
    bool bound = true;    // false: the values could not be read back; expanded runs instead
    QByteArray expanded;  // the text with the values written in
    int phase = 0;
    int continues = -1;
    int rows = 0;         // rows the program read
    bool ended = false;   // the program finished the statement within the capture
    bool toEnd = false;   // ... by reading it to its end
    bool rowsOut = true;  // the statement returns rows
};

// The SQLite handle behind one of the program's connections.
sqlite3 *sqlite_handle(const Db &db);

// Records what runs on a connection from construction to stop().
class Capture {
public:
    explicit Capture(sqlite3 *db);
    ~Capture();
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;
    void nextPhase() { ++phase_; }
    void stop();
    const std::vector<StatementRun> &runs() const { return runs_; }
    // The statements the program ran in a phase (each run once).
    int statements(int phase) const;

private:
    static int trace(unsigned type, void *self, void *statement, void *text);
    int current(sqlite3_stmt *s);
    sqlite3 *db_;
    bool on_ = true;
    int phase_ = 0;
    std::vector<StatementRun> runs_;
    QHash<sqlite3_stmt *, int> running_;  // statement -> its run in this phase
    QHash<sqlite3_stmt *, int> roots_;    // running statement -> the run that began it
};

// Reads back the values bound to sql from its expanded text; false when the
// two texts do not line up.
bool read_bound_values(const QByteArray &sql, const QByteArray &expanded, QList<BoundValue> *values);

// The statements of a capture run again on a connection of its own to a
// copy of the club file of its own, with the program's connection settings
// and SQL functions. Were both sides on one file, each commit of one would
// empty the other's page cache. Prepared statements are kept per text and
// reused, as a careful C program would, and finalized at the end.
class BareEngine {
public:
    // Opens path, creating it when missing, as a copy of the database of
    // the program's connection source.
    BareEngine(const QString &path, sqlite3 *source);
    ~BareEngine();
    BareEngine(const BareEngine &) = delete;
    BareEngine &operator=(const BareEngine &) = delete;
    sqlite3 *handle() const { return db_; }
    // Makes the file again a copy of what the program's connection holds
    // now (its statements finalized first).
    void copyFrom(sqlite3 *source);
    // The statements replayed so far: each run of a statement counts once,
    // however many of its rows were read.
    int statementsRun() const { return started_; }

    void replay(const std::vector<StatementRun> &runs, int phase);
    // A statement without values run to its end (BEGIN IMMEDIATE, COMMIT).
    void run(const QByteArray &sql);
    // Ends the statements a replay left open, as the program's next
    // statement or closing its list would.
    void closeAll();
    // Writes the rows of a statement as CSV (";" after each value, CR LF
    // after each row, quoted where needed), the way the sqlite3 shell would,
    // through a temporary file renamed at the end.
    void writeCsv(const StatementRun &statement, const QString &path);
    quint64 checksum() const { return sum_; }

private:
    void finalizeAll();
    sqlite3_stmt *take(const QByteArray &sql);
    void give(const QByteArray &sql, sqlite3_stmt *s);
    void bind(sqlite3_stmt *s, const StatementRun &run);
    void readRow(sqlite3_stmt *s);
    bool step(sqlite3_stmt *s);  // true on a row
    sqlite3 *db_ = nullptr;
    std::unordered_map<std::string, std::vector<sqlite3_stmt *>> free_;
    std::unordered_map<int, std::pair<QByteArray, sqlite3_stmt *>> open_;  // by the run that began it
    quint64 sum_ = 0;
    int started_ = 0;
};

}  // namespace velmora::bench
