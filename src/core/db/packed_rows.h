#pragma once
// The fetched rows of a list, packed. A QVariant per cell, with a string's
// own heap block besides, made a list of twenty years of flights cost well
// over a kilobyte per row; here a row is one run of bytes in large blocks:
// per cell a tag and its value (integers as varints, texts as UTF-8, a null
// with its type). A value of any other type is kept aside as it came. Values
// read back equal what the query gave, type included.
//
// Rows of a RowStream on SQLite are packed from the engine's own values: a
// text comes as the engine holds it, in UTF-8, and is copied as it is,
// rather than turned into a QVariant holding UTF-16 and back. What is packed
// is byte for byte what the Qt driver's values would pack to.
#include <QList>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QVariant>
#include <memory>
#include <vector>

#include "core/db/row_stream.h"

struct sqlite3_stmt;

namespace velmora {

class PackedRows {
public:
    // Drops every row; the rows to come have that many columns.
    void clear(int columns = 0);
    int rowCount() const { return int(starts_.size()); }
    int columnCount() const { return columns_; }
    // Appends the query's current row.
    void append(const QSqlQuery &query);
    void append(const RowStream &stream);
    // Reads up to maxRows further rows of the query; false once the query
    // has no more rows (its last rows may have come with this call).
    bool fetch(QSqlQuery &query, int maxRows);
    bool fetch(RowStream &stream, int maxRows);  // throws DbError
    QVariantList row(int row) const;
    QVariant value(int row, int column) const;

private:
    struct Start {
        quint32 block;
        quint32 offset;
    };
    char *room(qsizetype at, qsizetype bytes);
    // Packs one value at the scratch offset at; returns the offset after it.
    qsizetype pack(const QVariant &v, qsizetype at);
    qsizetype packBytes(quint8 tag, const char *bytes, qsizetype size, qsizetype at);
    void appendEngineRow(sqlite3_stmt *statement);
    void store(const char *packed, qsizetype size);
    const char *rowData(int row) const;

    static constexpr qsizetype kBlockSize = 256 * 1024;
    int columns_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    qsizetype used_ = 0, capacity_ = 0;  // of the last block
    std::vector<Start> starts_;
    QVariantList others_;
    std::vector<char> scratch_;  // the row being packed
    QStringEncoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

}  // namespace velmora
