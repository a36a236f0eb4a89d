#include "core/kit/list_model.h"

#include <QSqlField>

#include "core/kit/grid.h"

namespace velmora {

namespace {

// Rows read per block, as many as a grid shows on a few screens.
constexpr int kBlockRows = 256;

}  // namespace

void ListModel::setKinds(const QHash<QString, ColumnKind> &kindsByField)
{
    kindsByField_.clear();
    for (auto it = kindsByField.cbegin(); it != kindsByField.cend(); ++it) kindsByField_.insert(it.key().toLower(), it.value());
    readKinds();
}

ColumnKind ListModel::kind(int column) const { return column >= 0 && column < kinds_.size() ? kinds_[column] : ColumnKind::Text; }

void ListModel::readKinds()
{
    kinds_.clear();
    for (int i = 0; i < record_.count(); ++i) kinds_.append(kindsByField_.value(record_.fieldName(i).toLower(), ColumnKind::Text));
}

void ListModel::reset(const QString &sql, const QSqlRecord &columns)
{
    query_.reset();
    stream_.reset();
    unpackedRow_ = -1;
    unpacked_.clear();
    lastQuery_ = sql;
    record_ = columns;
    rows_.clear(record_.count());
    shown_ = 0;
    error_ = QSqlError();
}

void ListModel::open(const ListQuery &query, const Db &db)
{
    if (db.dialect() != Dialect::SQLite) {
        setQuery(query.run(db));
        return;
    }
    std::unique_ptr<RowStream> stream = query.stream(db);
    QSqlRecord columns;
    for (const QString &name : stream->fields()) columns.append(QSqlField(name));
    beginResetModel();
    reset(stream->sql(), columns);
    stream_ = std::move(stream);
    readBlock();
    shown_ = rows_.rowCount();
    readKinds();
    endResetModel();
}

void ListModel::setQuery(QSqlQuery &&query)
{
    beginResetModel();
    reset(query.lastQuery(), query.record());
    if (query.isActive() && query.isSelect()) {
        query_ = std::move(query);
        readBlock();
        shown_ = rows_.rowCount();
    } else {
        error_ = query.lastError();
    }
    readKinds();
    endResetModel();
}

void ListModel::clear()
{
    beginResetModel();
    query_.reset();
    stream_.reset();
    lastQuery_.clear();
    record_ = QSqlRecord();
    rows_.clear();
    shown_ = 0;
    error_ = QSqlError();
    headers_.clear();
    kinds_.clear();
    unpackedRow_ = -1;
    unpacked_.clear();
    endResetModel();
}

bool ListModel::readBlock()
{
    const int before = rows_.rowCount();
    if (stream_) {
        try {
            if (!rows_.fetch(*stream_, kBlockRows)) stream_.reset();
        } catch (const DbError &e) {
            // The grid asks for rows from Qt's own calls: the failure is
            // kept, as a query's would be, and the rows read so far stay.
            error_ = QSqlError(QString(), e.message(), QSqlError::StatementError);
            stream_.reset();
        }
        return rows_.rowCount() > before;
    }
    if (!query_) return false;
    if (!rows_.fetch(*query_, kBlockRows)) {
        if (query_->lastError().isValid()) error_ = query_->lastError();
        // Every row is read: the statement, and with it the read lock of
        // the database, goes now rather than with the window.
        query_.reset();
    }
    return rows_.rowCount() > before;
}

bool ListModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && (query_.has_value() || stream_); }

void ListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !readBlock()) return;
    beginInsertRows(QModelIndex(), shown_, rows_.rowCount() - 1);
    shown_ = rows_.rowCount();
    endInsertRows();
}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : shown_; }

int ListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : record_.count(); }

const QVariantList &ListModel::rowValues(int row) const
{
    if (row != unpackedRow_) {
        unpacked_ = rows_.row(row);
        unpackedRow_ = row;
    }
    return unpacked_;
}

QVariant ListModel::value(int row, int column) const
{
    if (row < 0 || row >= shown_ || column < 0 || column >= record_.count()) return QVariant();
    return rowValues(row).at(column);
}

QSqlRecord ListModel::record(int row) const
{
    QSqlRecord r = record_;
    if (row < 0 || row >= shown_) return r;
    const QVariantList &values = rowValues(row);
    for (int c = 0; c < values.size(); ++c) r.setValue(c, values[c]);
    return r;
}

QString ListModel::displayText(const QVariant &value, ColumnKind kind) { return display_text(value, kind); }

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return displayText(value(index.row(), index.column()), kind(index.column()));
        case Qt::EditRole:
            return value(index.row(), index.column());
        case Qt::TextAlignmentRole: {
            const ColumnKind k = kind(index.column());
            if (k == ColumnKind::Money || k == ColumnKind::Number) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant();
        }
        default:
            return QVariant();
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < record_.count()) {
        if (role == kFieldNameRole) return record_.fieldName(section);
        const QHash<int, QVariant> set = headers_.value(section);
        QVariant v = set.value(role);
        if (role == Qt::DisplayRole && !v.isValid()) v = set.value(Qt::EditRole);
        if (v.isValid()) return v;
        if (role == Qt::DisplayRole) return record_.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= record_.count()) return false;
    if (headers_.size() <= section) headers_.resize(section + 1);
    headers_[section][role] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace velmora
