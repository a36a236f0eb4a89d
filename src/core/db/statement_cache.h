#pragma once
// The gateway's prepared statements, kept per connection and per statement
// text, so that a routine running the same statement again (an aerotow runs
// a dozen inserts of four kinds) binds new values instead of preparing it
// anew. Only db.cpp uses it.
//
// A kept statement is never left holding rows: a pending SQLite statement
// keeps its read lock and blocks VACUUM and DDL on the connection. Statements
// whose rows a caller reads at leisure are therefore never kept; those the
// gateway reads itself are finished before it returns.
#include <QSqlQuery>
#include <QString>

namespace velmora::statement_cache {

struct Kept {
    QSqlQuery query;
    qsizetype params = 0;
    bool rows = false;  // the statement returns rows (a SELECT, a RETURNING)
};

// The connection's kept statement for sql taking params values, or nullptr.
// The reference stays valid until the statement is dropped or replaced.
Kept *find(const QString &connection, const QString &sql, qsizetype params);
// Keeps query, prepared from sql and run once, in place of any statement
// kept for sql.
Kept &keep(const QString &connection, const QString &sql, QSqlQuery &&query, qsizetype params, bool rows);
void drop(const QString &connection, const QString &sql);
// Before the connection closes: its statements end first.
void clear(const QString &connection);

}  // namespace velmora::statement_cache
