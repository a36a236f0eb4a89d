#include "core/db/row_stream.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>

#include "core/db/sql_functions.h"
#include "core/db/statement_deadline.h"

namespace velmora {
namespace {

// An engine's error as the Qt driver would give it, for the gateway to judge.
QSqlError engine_error(sqlite3 *db)
{
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                     QString::number(sqlite3_extended_errcode(db)));
}

// NULL as the Qt driver takes it: also a null text and an invalid date.
bool is_null(const QVariant &v)
{
    if (v.isNull()) return true;
    switch (v.metaType().id()) {
        case QMetaType::QString:
            return static_cast<const QString *>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray *>(v.constData())->isNull();
        case QMetaType::QDate:
            return !static_cast<const QDate *>(v.constData())->isValid();
        case QMetaType::QDateTime:
            return !static_cast<const QDateTime *>(v.constData())->isValid();
        case QMetaType::QTime:
            return !static_cast<const QTime *>(v.constData())->isValid();
        default:
            return false;
    }
}

// A value bound the way the Qt driver binds it.
int bind_value(sqlite3_stmt *s, int index, const QVariant &v)
{
    if (is_null(v)) return sqlite3_bind_null(s, index);
    switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
            return sqlite3_bind_int(s, index, v.toInt());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(s, index, v.toLongLong());
        case QMetaType::Double:
            return sqlite3_bind_double(s, index, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(s, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QDateTime:
        case QMetaType::QTime: {
            const QByteArray t = (v.metaType().id() == QMetaType::QTime ? v.toTime().toString(Qt::ISODateWithMs)
                                                                        : v.toDateTime().toString(Qt::ISODateWithMs))
                                     .toUtf8();
            return sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            return sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}

// The engine's statements of the open streams, per connection.
QHash<QString, QList<RowStream *>> &open_streams()
{
    static QHash<QString, QList<RowStream *>> s;
    return s;
}

}  // namespace

RowStream::RowStream(const Db &db, const QString &sql, const QVariantList &params) : sql_(sql), connection_(db.connectionName()), db_(db)
{
    // The first row is read here, through the gateway's door: a connection
    // found broken by it is opened again and the statement run anew, as the
    // gateway's own reads are.
    try {
        run_on_connection(db, sql, [&] { start(params); });
    } catch (...) {
        // No destructor runs for a stream that never began.
        end();
        throw;
    }
}

RowStream::~RowStream()
{
    end();
    // The driver reads and discards the rows not read yet.
    const StatementDeadline deadline(db_);
    query_ = QSqlQuery();
}

void RowStream::start(const QVariantList &params)
{
    // On PostgreSQL each row is a wait for the server; the rows a statement
    // run before left unread are discarded first.
    const StatementDeadline deadline(db_);
    end();
    query_ = QSqlQuery();
    fields_.clear();
    done_ = cut_ = false;
    if (sqlite3 *h = db_.dialect() == Dialect::SQLite ? sqlite_engine_handle(db_) : nullptr) {
        const QByteArray text = sql_.toUtf8();
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &statement_, nullptr) != SQLITE_OK)
            statement_failed(db_, sql_, engine_error(h));
        open_streams()[connection_].append(this);
        for (int i = 0; i < params.size(); ++i)
            if (bind_value(statement_, i + 1, bindable_value(params[i])) != SQLITE_OK) {
                const QString message = QString::fromUtf8(sqlite3_errmsg(h));
                end();
                throw DbError(sql_, message);
            }
        for (int i = 0; i < sqlite3_column_count(statement_); ++i)
            fields_.append(QString::fromUtf8(sqlite3_column_name(statement_, i)).remove(u'"'));
    } else {
        query_ = QSqlQuery(db_.database());
        query_.setForwardOnly(true);
        if (!query_.prepare(sql_)) statement_failed(db_, sql_, query_.lastError());
        bind_values(query_, params);
        if (!query_.exec()) statement_failed(db_, sql_, query_.lastError());
        const QSqlRecord r = query_.record();
        for (int i = 0; i < r.count(); ++i) fields_.append(r.fieldName(i));
    }
    ahead_ = step();
}

void RowStream::end()
{
    if (!statement_) return;
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    done_ = true;
    const auto it = open_streams().find(connection_);
    if (it == open_streams().end()) return;
    it->removeOne(this);
    if (it->isEmpty()) open_streams().erase(it);
}

void RowStream::endAll(const QString &connection)
{
    const QList<RowStream *> streams = open_streams().take(connection);
    for (RowStream *s : streams) {
        sqlite3_finalize(s->statement_);
        s->statement_ = nullptr;
        s->done_ = true;
        s->cut_ = true;
    }
}

bool RowStream::step()
{
    // Stepping a finished statement again would run it anew.
    if (done_) {
        // Ended by its connection closing, not by its last row: the rows
        // read so far are not all there are.
        if (cut_) throw DbError(sql_, QStringLiteral("Spojenie s databázou sa prerušilo."), false, false, true);
        return false;
    }
    if (!statement_) {
        // Its failure is judged while the row's wait is still the one
        // watched, so that the wait counts from when the row was asked for.
        const StatementDeadline deadline(db_);
        if (query_.next()) return true;
        done_ = true;
        // A connection lost in the middle ends the driver's rows too.
        if (query_.lastError().isValid()) statement_failed(db_, sql_, query_.lastError());
        return false;
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc != SQLITE_DONE) statement_failed(db_, sql_, engine_error(sqlite3_db_handle(statement_)));
    return false;
}

bool RowStream::next()
{
    // The first row was read when the stream began.
    if (ahead_) {
        ahead_ = false;
        return true;
    }
    return step();
}

QVariant RowStream::value(int column) const
{
    if (!statement_) return query_.value(column);
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(statement_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(statement_, column));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char *>(sqlite3_column_blob(statement_, column)), sqlite3_column_bytes(statement_, column)));
        default: {
            // The text first, then its length, as the engine asks.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement_, column)));
        }
    }
}

int RowStream::indexOf(const QString &field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace velmora
