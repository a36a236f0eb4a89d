#pragma once
// The rows of a SELECT read once, from the first to the last, as they come:
// for readers of a whole list such as its exports, whose memory must not
// grow with the number of rows. On SQLite the rows are read through the
// engine's own interface: the Qt driver's conversion of every value into
// its cache costs a long export a third of its time. On PostgreSQL the
// driver's forward-only query streams them.
//
// Values come as a QSqlQuery gives them: integers as qlonglong, reals as
// double, texts as QString, blobs as QByteArray, NULL as a null QString
// (PostgreSQL: the driver's own types). Nothing else may run on the
// connection until the last row is read (on PostgreSQL the next statement
// would discard the rest). On SQLite other statements may run meanwhile (a
// list window reads its rows block by block as the grid scrolls); a stream
// still open when its connection closes is ended then, as the driver ends
// its own statements, so that it never holds the file; its reader learns so
// at its next row (a lost connection), never that the rows ended.
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/db/db.h"

struct sqlite3_stmt;

namespace velmora {

class RowStream {
public:
    // Runs sql with its values bound and reads its first row, through the
    // gateway's connection check and its handling of a lost connection;
    // throws DbError.
    RowStream(const Db &db, const QString &sql, const QVariantList &params = {});
    ~RowStream();
    RowStream(const RowStream &) = delete;
    RowStream &operator=(const RowStream &) = delete;

    // The next row; false after the last one. Throws DbError, also one
    // that tells a lost connection when the connection was closed or
    // opened again under the stream: its rows did not all come.
    bool next();
    QVariant value(int column) const;
    int columnCount() const { return int(fields_.size()); }
    // The column of a field, compared case-insensitively; -1 when none.
    int indexOf(const QString &field) const;
    const QStringList &fields() const { return fields_; }
    const QString &sql() const { return sql_; }
    // The engine's statement standing on the current row, for a reader that
    // takes the engine's values as they are (SQLite); nullptr on PostgreSQL
    // and once the stream has ended.
    sqlite3_stmt *engineStatement() const { return statement_; }

    // Ends the open streams of a connection that is about to close.
    static void endAll(const QString &connection);

private:
    void start(const QVariantList &params);
    bool step();
    void end();
    QString sql_;
    QString connection_;
    Db db_;
    QStringList fields_;
    sqlite3_stmt *statement_ = nullptr;
    bool done_ = false;
    bool cut_ = false;    // ended by its connection closing
    bool ahead_ = false;  // the current row is read but not yet handed out
    QSqlQuery query_;     // PostgreSQL
};

}  // namespace velmora
