/*
 * Records the statements run on one of the program's SQLite connections through the engine's trace
 * hook and runs them again through the C API on a connection of its own. Capture turns each STMT,
 * ROW and PROFILE event into a StatementRun holding the text, the bound values read back from the
 * expanded text, the phase, the rows read and how the run ended. BareEngine fills its file from
 * the source by an online backup and keeps prepared statements pooled per text through take and
 * give. replay steps each run as far as the program did and keeps unfinished statements in open_
 * until a later run or closeAll returns them. Every row read is folded into sum_, which checksum()
 * exposes.
 */
#include "bench/bare_engine.h"

#include <QFile>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

#include "core/db/sql_functions.h"

namespace velmora::bench {

sqlite3 *sqlite_handle(const Db &db)
{
    // The driver hands out its native handle as a QVariant; only a value typed "sqlite3*" holds a
    // pointer that can be read out of constData.
    const QVariant h = db.database().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0) throw std::runtime_error("the connection is no SQLite connection");
    return *static_cast<sqlite3 *const *>(h.constData());
}

Capture::Capture(sqlite3 *db) : db_(db)
{
    // The hook gets this as its context, so the destructor's stop() must unregister it before the
    // object goes away.
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &Capture::trace, this);
}

Capture::~Capture() { stop(); }

void Capture::stop()
{
    // on_ makes a second stop(), such as the destructor's after an explicit one, leave the hook
    // alone.
    if (on_) sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    on_ = false;
}

// Gives the run in the current phase for s. A statement begun in an earlier phase gets a new entry
// with continues set to its root: a SELECT begun as run 3 in phase 0 and stepped in phase 1
// becomes run 4 with continues = 3. The result is -1 for a statement that was already running when
// the capture began.
int Capture::current(sqlite3_stmt *s)
{
    const auto running = running_.constFind(s);
    if (running != running_.cend() && runs_[std::size_t(*running)].phase == phase_) return *running;
    const auto root = roots_.constFind(s);
    if (root == roots_.cend()) return -1;  // begun before the capture
    StatementRun more;
    more.continues = *root;
    more.phase = phase_;
    runs_.push_back(more);
    const int i = int(runs_.size()) - 1;
    running_.insert(s, i);
    return i;
}

int Capture::trace(unsigned type, void *self, void *statement, void *text)
{
    auto *c = static_cast<Capture *>(self);
    auto *s = static_cast<sqlite3_stmt *>(statement);
    if (type == SQLITE_TRACE_STMT) {
        const char *t = static_cast<const char *>(text);
        // A trigger's statements are reported with a leading "--" comment; only the top-level
        // statement is recorded.
        if (t && t[0] == '-' && t[1] == '-') return 0;  // a statement of a trigger
        // The engine reports a statement that is already running again at
        // each foreign-key action of a DELETE: still the same run.
        if (c->roots_.contains(s)) return 0;
        StatementRun r;
        r.sql = sqlite3_sql(s);
        // The expanded text is allocated by SQLite, so it is copied into the QByteArray and then
        // freed.
        char *expanded = sqlite3_expanded_sql(s);
        r.expanded = expanded;
        sqlite3_free(expanded);
        // When the values cannot be read back, bound is false and replay prepares the expanded
        // text instead.
        r.bound = read_bound_values(r.sql, r.expanded, &r.values);
        r.phase = c->phase_;
        r.rowsOut = sqlite3_column_count(s) > 0;
        c->runs_.push_back(r);
        const int i = int(c->runs_.size()) - 1;
        c->running_.insert(s, i);
        c->roots_.insert(s, i);
    } else if (type == SQLITE_TRACE_ROW) {
        // Each ROW event is a row the program stepped to, which replay steps again.
        const int i = c->current(s);
        if (i >= 0) ++c->runs_[std::size_t(i)].rows;
    } else if (type == SQLITE_TRACE_PROFILE) {
        const int i = c->current(s);
        if (i >= 0) {
            c->runs_[std::size_t(i)].ended = true;
            // Halted by its last step, not reset half-way.
            c->runs_[std::size_t(i)].toEnd = !sqlite3_stmt_busy(s);
        }
        // Both maps forget s, so the next execution of the same handle begins a new run at its
        // STMT event.
        c->running_.remove(s);
        c->roots_.remove(s);
    }
    return 0;
}

int Capture::statements(int phase) const
{
    // Only runs that begin a statement are counted, so a statement spanning two phases counts
    // once, in the phase it began.
    return int(std::count_if(runs_.cbegin(), runs_.cend(), [phase](const StatementRun &r) { return r.phase == phase && r.continues < 0; }));
}

namespace {

// One literal of an expanded statement at pos: NULL, a number, 'text' or
// x'blob'; its length, 0 when it is none of these.
qsizetype read_literal(const QByteArray &e, qsizetype pos, BoundValue *v)
{
    // Each branch sets the type and gives the literal's length so the caller can skip it. Text
    // unescapes doubled quotes: 'it''s' yields it's with length 7. An unterminated text or blob
    // gives 0.
    if (e.mid(pos, 4) == "NULL") {
        v->type = BoundValue::Null;
        return 4;
    }
    if (e.at(pos) == '\'') {
        v->type = BoundValue::Text;
        for (qsizetype k = pos + 1; k < e.size(); ++k) {
            if (e.at(k) != '\'') {
                v->bytes.append(e.at(k));
            } else if (k + 1 < e.size() && e.at(k + 1) == '\'') {
                v->bytes.append('\'');
                ++k;
            } else {
                return k + 1 - pos;
            }
        }
        return 0;
    }
    if ((e.at(pos) == 'x' || e.at(pos) == 'X') && pos + 1 < e.size() && e.at(pos + 1) == '\'') {
        const qsizetype end = e.indexOf('\'', pos + 2);
        if (end < 0) return 0;
        v->type = BoundValue::Blob;
        v->bytes = QByteArray::fromHex(e.mid(pos + 2, end - pos - 2));
        return end + 1 - pos;
    }
    // A number runs as far as digits and "+-.eE" reach: "-12.5e3" is Real, "42" is Integer. An
    // empty or unparsable run gives 0, which makes read_bound_values fail.
    qsizetype k = pos;
    while (k < e.size() && (QChar::isDigit(uchar(e.at(k))) || QByteArray("+-.eE").contains(e.at(k)))) ++k;
    const QByteArray number = e.mid(pos, k - pos);
    bool ok = false;
    if (number.contains('.') || number.contains('e') || number.contains('E')) {
        v->type = BoundValue::Real;
        v->real = number.toDouble(&ok);
    } else {
        v->type = BoundValue::Integer;
        v->integer = number.toLongLong(&ok);
    }
    return ok ? k - pos : 0;
}

void append_csv(std::string &out, const char *text, int length)
{
    bool quote = false;
    // Quoting is needed only for the separator, a quote or a line break; inside quotes each " is
    // doubled, so a"b becomes "a""b".
    for (int i = 0; i < length && !quote; ++i) quote = text[i] == ';' || text[i] == '"' || text[i] == '\r' || text[i] == '\n';
    if (!quote) {
        out.append(text, std::size_t(length));
        return;
    }
    out += '"';
    for (int i = 0; i < length; ++i) {
        if (text[i] == '"') out += '"';
        out += text[i];
    }
    out += '"';
}

}  // namespace

// Walks sql and expanded side by side. Each ? (with any ?NNN digits) is matched against a literal
// in expanded, and every other character must be equal. Quotes are tracked so that a ? inside a
// string literal is matched as text. With sql "a = ? AND b = 'x?'" and expanded "a = 5 AND b =
// 'x?'", the result is one Integer 5.
bool read_bound_values(const QByteArray &sql, const QByteArray &expanded, QList<BoundValue> *values)
{
    values->clear();
    qsizetype j = 0;
    char quote = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char c = sql.at(i);
        if (!quote && c == '?') {
            while (i + 1 < sql.size() && QChar::isDigit(uchar(sql.at(i + 1)))) ++i;
            if (j >= expanded.size()) return false;
            BoundValue v;
            const qsizetype length = read_literal(expanded, j, &v);
            if (length == 0) return false;
            values->append(v);
            j += length;
            continue;
        }
        if (j >= expanded.size() || expanded.at(j) != c) return false;
        ++j;
        if (quote && c == quote)
            quote = 0;
        else if (!quote && (c == '\'' || c == '"'))
            quote = c;
    }
    // Trailing text left in expanded means the two texts did not line up.
    return j == expanded.size();
}

BareEngine::BareEngine(const QString &path, sqlite3 *source)
{
    // The error message is read from db_, which SQLite may set even when opening fails.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot open ") + sqlite3_errmsg(db_));
    sqlite3_busy_timeout(db_, 3000);
    // The program's own functions and collation, which its statements name.
    if (!register_sql_functions(db_)) throw std::runtime_error("cannot register the SQL functions");
    copyFrom(source);
    run("PRAGMA foreign_keys = ON");
}

BareEngine::~BareEngine()
{
    // Every statement is finalized before the close, since sqlite3_close refuses a connection with
    // statements still prepared.
    finalizeAll();
    sqlite3_close(db_);
}

void BareEngine::finalizeAll()
{
    // Open statements go back to the pool first, so the loop below finalizes them too.
    closeAll();
    for (auto &[text, statements] : free_)
        for (sqlite3_stmt *s : statements) sqlite3_finalize(s);
    free_.clear();
}

void BareEngine::copyFrom(sqlite3 *source)
{
    finalizeAll();
    // The backup is only begun after finalizeAll, so no prepared statement still refers to the old
    // pages.
    sqlite3_backup *b = sqlite3_backup_init(db_, "main", source, "main");
    if (!b) throw std::runtime_error(std::string("cannot copy the club file: ") + sqlite3_errmsg(db_));
    // A step of -1 copies every page at once. finish releases the backup whatever the result, and
    // rc is checked only after it.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("copying the club file failed: ") + sqlite3_errstr(rc));
}

sqlite3_stmt *BareEngine::take(const QByteArray &sql)
{
    std::vector<sqlite3_stmt *> &pool = free_[sql.toStdString()];
    if (!pool.empty()) {
        sqlite3_stmt *s = pool.back();
        pool.pop_back();
        return s;
    }
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK || !s)
        throw std::runtime_error(std::string("bare prepare: ") + sqlite3_errmsg(db_) + " in " + sql.toStdString());
    return s;
}

void BareEngine::give(const QByteArray &sql, sqlite3_stmt *s)
{
    // A pooled statement is always reset with no bindings, so the next take can bind it afresh.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    free_[sql.toStdString()].push_back(s);
}

void BareEngine::bind(sqlite3_stmt *s, const StatementRun &run)
{
    for (int k = 0; k < run.values.size(); ++k) {
        const BoundValue &v = run.values[k];
        switch (v.type) {
            case BoundValue::Null:
                sqlite3_bind_null(s, k + 1);
                break;
            case BoundValue::Integer:
                sqlite3_bind_int64(s, k + 1, v.integer);
                break;
            case BoundValue::Real:
                sqlite3_bind_double(s, k + 1, v.real);
                break;
            case BoundValue::Text:
                // SQLITE_STATIC points into run.values, so the run must stay alive until give
                // clears the bindings.
                sqlite3_bind_text(s, k + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                break;
            case BoundValue::Blob:
                sqlite3_bind_blob(s, k + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                break;
        }
    }
}

void BareEngine::readRow(sqlite3_stmt *s)
{
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER:
                // Each column is read so that the engine produces it, and its value goes into
                // sum_: an integer adds itself, a text its length plus its first byte, a blob its
                // length plus the low bit of its address, and NULL adds 1. The sum wraps modulo
                // 2^64.
                sum_ += quint64(sqlite3_column_int64(s, i));
                break;
            case SQLITE_FLOAT:
                sum_ += quint64(qint64(sqlite3_column_double(s, i)));
                break;
            case SQLITE_TEXT: {
                const unsigned char *t = sqlite3_column_text(s, i);
                sum_ += quint64(sqlite3_column_bytes(s, i)) + (t ? t[0] : 0);
                break;
            }
            case SQLITE_BLOB:
                sum_ += quint64(sqlite3_column_bytes(s, i)) + quint64(quintptr(sqlite3_column_blob(s, i)) & 1);
                break;
            default:
                ++sum_;
        }
    }
}

bool BareEngine::step(sqlite3_stmt *s)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        readRow(s);
        return true;
    }
    if (rc == SQLITE_DONE) return false;
    // On an error the statement stays with the caller; run returns it to the pool before
    // rethrowing.
    throw std::runtime_error(std::string("bare step: ") + sqlite3_errmsg(db_) + " in " + sqlite3_sql(s));
}

void BareEngine::run(const QByteArray &sql)
{
    sqlite3_stmt *s = take(sql);
    try {
        while (step(s)) {}
    } catch (...) {
        give(sql, s);
        throw;
    }
    give(sql, s);
}

void BareEngine::replay(const std::vector<StatementRun> &runs, int phase)
{
    for (int i = 0; i < int(runs.size()); ++i) {
        const StatementRun &r = runs[std::size_t(i)];
        if (r.phase != phase) continue;
        int root = i;
        if (r.continues >= 0) {
            // Rows of a run whose beginning lies in a phase not replayed have no open statement to
            // step, so they are skipped.
            if (!open_.count(r.continues)) continue;  // its beginning was not replayed
            root = r.continues;
        } else {
            const QByteArray &text = r.bound ? r.sql : r.expanded;
            sqlite3_stmt *s = take(text);
            if (r.bound) bind(s, r);
            // open_ is keyed by the index of the beginning run, which is the index each
            // continuation names.
            open_[i] = {text, s};
            ++started_;
        }
        auto &[text, s] = open_[root];
        bool more = true;
        // Stepping stops early at DONE. When the program read 3 rows and then met the end, rows =
        // 3 and toEnd is set, so a fourth step reaches DONE. An INSERT with rows = 0 and toEnd is
        // executed by that single step.
        for (int k = 0; k < r.rows && more; ++k) more = step(s);
        if (r.toEnd && more) step(s);
        // A run the program left unfinished stays in open_ for a later phase or for closeAll.
        if (r.ended) {
            give(text, s);
            open_.erase(root);
        }
    }
}

void BareEngine::closeAll()
{
    // Returning the statements resets them, which ends any read they keep open.
    for (auto &[root, open] : open_) give(open.first, open.second);
    open_.clear();
}

void BareEngine::writeCsv(const StatementRun &statement, const QString &path)
{
    const QByteArray &text = statement.bound ? statement.sql : statement.expanded;
    sqlite3_stmt *s = take(text);
    if (statement.bound) bind(s, statement);
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".bare"));
    FILE *f = std::fopen(temporary.constData(), "wb");
    if (!f) throw std::runtime_error("cannot write " + temporary.toStdString());
    std::string out;
    out.reserve(512 * 1024);
    const int n = sqlite3_column_count(s);
    for (int c = 0; c < n; ++c) {
        const char *name = sqlite3_column_name(s, c);
        append_csv(out, name, int(std::strlen(name)));
        out += ';';
    }
    out += "\r\n";
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
            // column_text comes before column_bytes, so the byte count is that of the text form; a
            // NULL column is written as an empty value.
            append_csv(out, t ? t : "", sqlite3_column_bytes(s, c));
            out += ';';
        }
        out += "\r\n";
        // Output is written out in blocks of about 256 KiB instead of being held whole.
        if (out.size() >= 256 * 1024) {
            std::fwrite(out.data(), 1, out.size(), f);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), f);
    std::fflush(f);
    fsync(fileno(f));  // as the program's file is synced before its rename
    std::fclose(f);
    give(text, s);
    // The rename comes after fsync and close, so path only ever names a complete file.
    std::rename(temporary.constData(), QFile::encodeName(path).constData());
}

}  // namespace velmora::bench
