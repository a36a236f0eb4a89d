/*
 * Serves a list query to a grid in blocks of kBlockRows. open or setQuery resets the state and
 * reads the first block into packed rows; fetchMore reads further blocks as the grid asks and
 * announces only the new rows. SQLite sources are streamed, others read through a QSqlQuery, and
 * the reading ends once every row is in. If the connection drops mid-list on a model opened from a
 * source, the query runs again and the rows are replaced, with persistent indexes moved to
 * matching rows. Other failures leave the list short and are told once, later. Column kinds drive
 * display texts and alignment.
 */
#include "core/kit/list_model.h"

#include <QSqlField>

#include "core/base/interaction.h"
#include "core/kit/grid.h"

namespace velmora {

namespace {

// Rows read per block, as many as a grid shows on a few screens.
constexpr int kBlockRows = 256;

}  // namespace

void ListModel::setKinds(const QHash<QString, ColumnKind> &kindsByField)
{
    kindsByField_.clear();
    // Keys are lower-cased so readKinds matches field names whatever their case; the kinds are
    // worked out again at once for the current columns.
    for (auto it = kindsByField.cbegin(); it != kindsByField.cend(); ++it) kindsByField_.insert(it.key().toLower(), it.value());
    readKinds();
}

// Columns out of range, including any column of a model without columns, count as Text.
ColumnKind ListModel::kind(int column) const { return column >= 0 && column < kinds_.size() ? kinds_[column] : ColumnKind::Text; }

void ListModel::readKinds()
{
    kinds_.clear();
    for (int i = 0; i < record_.count(); ++i) kinds_.append(kindsByField_.value(record_.fieldName(i).toLower(), ColumnKind::Text));
}

void ListModel::reset(const QString &sql, const QSqlRecord &columns)
{
    // The running read is dropped first, so a statement from the previous list is released.
    // headers_ and kinds_ are left as they are here; clear empties them.
    reading_ = Reading();
    unpackedRow_ = -1;
    unpacked_.clear();
    lastQuery_ = sql;
    record_ = columns;
    rows_.clear(record_.count());
    // shown_ counts the rows views have been told about. It can differ from rows_.rowCount()
    // between a read and its announcement.
    shown_ = 0;
    error_ = QSqlError();
    incompleteText_.clear();
    incompleteUntold_ = false;
}

// Only the SQLite dialect is streamed; every other dialect gets a QSqlQuery from run.
ListModel::Reading ListModel::start(const Source &source)
{
    Reading reading;
    if (source.db.dialect() == Dialect::SQLite)
        reading.stream = source.query.stream(source.db);
    else
        reading.query = source.query.run(source.db);
    return reading;
}

// Returns true while more rows may follow. It returns false once the source is exhausted, after
// resetting the stream or query. A query error is thrown only after the query is released, marked
// when it is a connection error so isConnectionLost can tell it apart.
bool ListModel::read(Reading &reading, PackedRows &rows, int count)
{
    if (reading.stream) {
        if (rows.fetch(*reading.stream, count)) return true;
        reading.stream.reset();
        return false;
    }
    if (!reading.query) return false;
    if (rows.fetch(*reading.query, count)) return true;
    const QSqlError e = reading.query->lastError();
    const QString sql = reading.query->lastQuery();
    // Every row is read: the statement, and with it the read lock of the
    // database, goes now rather than with the window.
    reading.query.reset();
    // The driver ends the statements of a connection it closes.
    if (e.isValid()) throw DbError(sql, e.text(), false, false, e.type() == QSqlError::ConnectionError);
    return false;
}

// The column names are taken before the model reset, so views see the new column count at
// endResetModel. A failing first block sets error_ for the caller and ends the reading instead of
// throwing.
void ListModel::open(const ListQuery &query, const Db &db)
{
    Source source{query, db};
    Reading reading = start(source);
    QSqlRecord columns;
    if (reading.stream) {
        for (const QString &name : reading.stream->fields()) columns.append(QSqlField(name));
    } else {
        columns = reading.query->record();
    }
    beginResetModel();
    reset(reading.stream ? reading.stream->sql() : reading.query->lastQuery(), columns);
    source_ = std::move(source);
    reading_ = std::move(reading);
    try {
        if (!read(reading_, rows_, kBlockRows)) reading_ = Reading();
    } catch (const DbError &e) {
        // The opening failed as a whole: the caller reports lastError().
        error_ = QSqlError(QString(), e.message(), QSqlError::StatementError);
        reading_ = Reading();
    }
    shown_ = rows_.rowCount();
    readKinds();
    endResetModel();
}

// Takes over an already executed query. No source_ is kept, so a lost connection cannot be
// recovered through readAgain. An inactive or non-select query gives an empty list carrying the
// query's error.
void ListModel::setQuery(QSqlQuery &&query)
{
    beginResetModel();
    reset(query.lastQuery(), query.record());
    source_.reset();
    if (query.isActive() && query.isSelect()) {
        reading_.query = std::move(query);
        try {
            if (!read(reading_, rows_, kBlockRows)) reading_ = Reading();
        } catch (const DbError &e) {
            error_ = QSqlError(QString(), e.message(), QSqlError::StatementError);
        }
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
    reset(QString(), QSqlRecord());
    source_.reset();
    lastQuery_.clear();
    headers_.clear();
    kinds_.clear();
    endResetModel();
}

void ListModel::readBlock()
{
    if (!reading_) return;
    try {
        if (!read(reading_, rows_, kBlockRows)) reading_ = Reading();
    } catch (const DbError &e) {
        // The grid asks for rows from Qt's own calls: nothing may escape.
        reading_ = Reading();
        // Only a lost connection on a model with a known source is retried. Any other failure, or
        // a failure of the retry itself, leaves the list cut short.
        if (!e.isConnectionLost() || !source_) return cutShort(e);
        try {
            readAgain();
        } catch (const DbError &again) {
            cutShort(again);
        }
    }
}

void ListModel::readAgain()
{
    // Runs the source again and reads the rows already shown plus one block; with 512 shown, up to
    // 768 rows are read. It throws when the column count has changed.
    Reading reading = start(*source_);
    const int columns = reading.stream ? reading.stream->columnCount() : reading.query->record().count();
    if (columns != record_.count()) throw DbError(lastQuery_, QStringLiteral("Stĺpce zoznamu sa zmenili."));
    PackedRows fresh;
    fresh.clear(columns);
    // The rows the grid shows and the block it asked for.
    const bool more = read(reading, fresh, shown_ + kBlockRows);
    const QModelIndexList held = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(held.size());
    QHash<int, int> places;
    for (const QModelIndex &i : held) {
        auto place = places.constFind(i.row());
        if (place == places.cend()) place = places.insert(i.row(), placeOf(i.row(), fresh));
        moved.append(*place < 0 ? QModelIndex() : createIndex(*place, i.column()));
    }
    emit layoutAboutToBeChanged();
    rows_ = std::move(fresh);
    unpackedRow_ = -1;
    unpacked_.clear();
    // If the fresh read already reached the end, reading_ stays empty (readBlock cleared it), so
    // canFetchMore turns false.
    if (more) reading_ = std::move(reading);
    error_ = QSqlError();
    changePersistentIndexList(held, moved);
    emit layoutChanged();
    // Fewer rows than the grid showed: the rest go (value() gives nothing
    // for them meanwhile).
    if (rows_.rowCount() < shown_) {
        beginRemoveRows(QModelIndex(), rows_.rowCount(), shown_ - 1);
        shown_ = rows_.rowCount();
        endRemoveRows();
    }
}

// Looks for the old row among the fresh rows by its key value when keyField_ names a column,
// otherwise by all its values. The search goes outward from the same position: row, row-1, row+1,
// row-2 and so on. A row not found keeps its position, clamped to the last fresh row (row 5 with 3
// fresh rows maps to 2). An empty result maps to -1, which becomes an invalid index.
int ListModel::placeOf(int row, const PackedRows &fresh) const
{
    const int n = fresh.rowCount();
    if (n == 0) return -1;
    // A row edited meanwhile keeps only its key.
    const int key = keyField_.isEmpty() ? -1 : record_.indexOf(keyField_);
    const QVariantList values = key < 0 ? rows_.row(row) : QVariantList{rows_.value(row, key)};
    const auto same = [&](int r) {
        if (r < 0 || r >= n) return false;
        return key < 0 ? fresh.row(r) == values : fresh.value(r, key) == values.first();
    };
    for (int d = 0; row - d >= 0 || row + d < n; ++d) {
        if (same(row - d)) return row - d;
        if (d > 0 && same(row + d)) return row + d;
    }
    return std::min(row, n - 1);
}

void ListModel::cutShort(const DbError &e)
{
    // Records the error and chooses the message. tellIncomplete is posted to the event loop, and
    // the flag lets an earlier direct call suppress the queued one.
    error_ = QSqlError(QString(), e.message(), QSqlError::StatementError);
    if (e.isConnectionLost()) {
        incompleteText_ = QStringLiteral(
            "Zoznam nie je úplný: spojenie s databázou sa prerušilo skôr, než sa načítali všetky jeho riadky.\r"
            "Otvorte ho znova o chvíľu, prosím.");
        incompleteCaption_ = QString::fromUtf8(kConnectionLostCaption);
    } else {
        incompleteText_ = QStringLiteral("Zoznam nie je úplný: nepodarilo sa načítať všetky jeho riadky.\r") + e.message();
        incompleteCaption_ = QStringLiteral("Velmora");
    }
    // Told once the grid's own call has returned: a box within it would let
    // the grid paint while it is still asking the model.
    incompleteUntold_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (incompleteUntold_) tellIncomplete();
        },
        Qt::QueuedConnection);
}

void ListModel::tellIncomplete() const
{
    // The flag is cleared first, so each cutShort shows the box at most once.
    incompleteUntold_ = false;
    if (incomplete()) show_message_box(incompleteText_, incompleteCaption_, kError);
}

// More rows can be fetched only at the top level, and only while a reading is open.
bool ListModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && reading_; }

void ListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid()) return;
    readBlock();
    // readBlock may add nothing (end reached or error), and then nothing is announced. Otherwise
    // the new rows are inserted from shown_ on: with 256 shown and 512 held, rows 256 to 511 are
    // inserted.
    if (rows_.rowCount() <= shown_) return;
    beginInsertRows(QModelIndex(), shown_, rows_.rowCount() - 1);
    shown_ = rows_.rowCount();
    endInsertRows();
}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : shown_; }

int ListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : record_.count(); }

// Caches the one row last unpacked, since a grid asks for every column of a row in turn. Any
// replacement of rows_ has to reset unpackedRow_.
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
    // Rows read but not yet announced, beyond shown_, give nothing.
    if (row < 0 || row >= shown_ || row >= rows_.rowCount() || column < 0 || column >= record_.count()) return QVariant();
    return rowValues(row).at(column);
}

QSqlRecord ListModel::record(int row) const
{
    QSqlRecord r = record_;
    if (row < 0 || row >= shown_ || row >= rows_.rowCount()) return r;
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
            // The display text is formatted from the raw value by the column's kind, while
            // EditRole gives the raw value itself.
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
    // kFieldNameRole always gives the field name. A display title falls back from a set
    // DisplayRole to a set EditRole, and then to the field name.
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

// Titles are stored per section and role, and the list grows as needed. They survive the resets of
// open and setQuery; clear drops them.
bool ListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= record_.count()) return false;
    if (headers_.size() <= section) headers_.resize(section + 1);
    headers_[section][role] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace velmora
