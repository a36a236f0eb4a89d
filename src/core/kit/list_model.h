#pragma once
// The model behind a list window's grid. It reads its query's rows in
// blocks as the grid scrolls, keeps them packed (PackedRows) and lets the
// query go once the last row is read. A cell's display text is made from its
// column kind only when the grid asks for it. On SQLite the rows come
// straight from the engine (RowStream); the values, and so every display
// text, are those the driver's query would give.
//
// A list is never silently short. Should its statement end before its last
// row because the connection broke or was opened again meanwhile, a list
// opened from its query runs the query again, reads as many rows as the grid
// shows, and goes on from there, each row the grid holds on to (its current
// row, the selection) moved to where the same row stands now: the row with
// the same key where the list has a key field, else the row with the same
// values. When the rows cannot be read again, or the statement failed for
// any other reason, the user is told that the list is incomplete.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <memory>
#include <optional>

#include "core/db/list_query.h"
#include "core/db/packed_rows.h"
#include "core/db/row_stream.h"

namespace velmora {

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setKinds(const QHash<QString, ColumnKind> &kindsByField);  // field names compared case-insensitively
    ColumnKind kind(int column) const;
    // The field that tells the list's rows apart (its table's key, compared
    // case-insensitively), "" for none. A row the grid holds on to is found
    // again by it when the rows are read again, also after it was edited.
    void setKeyField(const QString &field) { keyField_ = field; }

    // Runs the list's statement and reads its first block of rows: on
    // SQLite through the engine, on PostgreSQL through the driver, whose
    // results come whole. Throws DbError when the statement fails.
    void open(const ListQuery &query, const Db &db);
    // Takes over an executed query: its columns and its first block of rows.
    // Such a list cannot run its statement again: one cut short is told.
    void setQuery(QSqlQuery &&query);
    // The rows stopped before the statement's last one and could not be read
    // again; the user is told once the grid's call that found it returns.
    bool incomplete() const { return !incompleteText_.isEmpty(); }
    // Tells it now (for a reader of every row, such as an export), and not
    // again later.
    void tellIncomplete() const;
    // No query, no rows, no columns.
    void clear();
    QSqlError lastError() const { return error_; }
    const QString &lastQuery() const { return lastQuery_; }
    // The columns (values empty), and one fetched row with its values.
    QSqlRecord record() const { return record_; }
    QSqlRecord record(int row) const;
    // A fetched cell's value as the query gave it (invalid outside the rows).
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

    // The display text of a stored value of a kind.
    static QString displayText(const QVariant &value, ColumnKind kind);

private:
    struct Source {
        ListQuery query;
        Db db;
    };
    // The list's statement running, its rows not yet read.
    struct Reading {
        std::optional<QSqlQuery> query;
        std::unique_ptr<RowStream> stream;  // the same, read from the engine
        explicit operator bool() const { return query.has_value() || stream; }
    };

    void readKinds();
    void reset(const QString &sql, const QSqlRecord &columns);
    static Reading start(const Source &source);
    // Reads up to count further rows of reading into rows; false once the
    // statement has no more (reading is then over). Throws DbError.
    static bool read(Reading &reading, PackedRows &rows, int count);
    // Reads the next block into rows_; a failure is handled (readAgain or
    // the user told), never thrown.
    void readBlock();
    // The statement ended early because the connection was lost: runs it
    // again and puts its rows in place of those read. Throws DbError when it
    // cannot.
    void readAgain();
    // Where the fetched row stands among fresh: the same key (the same
    // values in a list without a key field), nearest first; else the same
    // place; -1 when fresh is empty.
    int placeOf(int row, const PackedRows &fresh) const;
    void cutShort(const DbError &e);
    const QVariantList &rowValues(int row) const;

    std::optional<Source> source_;  // what open() ran, to run it again
    Reading reading_;               // while rows are left to read
    QString incompleteText_;        // why the rows stopped short
    QString incompleteCaption_;
    mutable bool incompleteUntold_ = false;
    QString lastQuery_;
    QSqlRecord record_;
    PackedRows rows_;
    int shown_ = 0;  // the rows the grid has been told of
    QSqlError error_;
    QString keyField_;
    QHash<QString, ColumnKind> kindsByField_;
    QList<ColumnKind> kinds_;
    QList<QHash<int, QVariant>> headers_;  // captions set per column and role
    // The grid asks for a row cell by cell: the last row read stays unpacked.
    mutable int unpackedRow_ = -1;
    mutable QVariantList unpacked_;
};

}  // namespace velmora
