/*
 * Packs fetched rows into large byte blocks and decodes them on demand. Each cell is encoded by
 * pack, packBytes or appendEngineRow into the reused scratch_ buffer. store then copies the
 * finished run into the last block, or a new one, and records its block and offset in starts_. row
 * and value walk a run cell by cell with read_cell. Values that have no tag of their own are
 * appended to others_, and their cells hold only an index into it. clear fixes columns_ before
 * rows are appended, because every run is read back as exactly columns_ cells.
 */
#include "core/db/packed_rows.h"

#include <QDate>
#include <QStringEncoder>
#include <cstring>
#include <sqlite3.h>

namespace velmora {

namespace {

// One byte leads each cell. kFalse and kTrue carry their value in the tag and have no payload.
// read_cell treats any byte it does not name, including kOther, as an index into others_.
enum Tag : quint8 { kNull, kFalse, kTrue, kInt, kLongLong, kUInt, kULongLong, kDouble, kString, kBytes, kDate, kOther };

// Base-128 little-endian: seven low bits per byte, with the high bit set while more bytes follow.
// For example, 300 is written as 0xAC then 0x02. A 64-bit value takes at most ten bytes.
char *put_varint(char *w, quint64 v)
{
    while (v >= 0x80) {
        *w++ = char(quint8(v) | 0x80);
        v >>= 7;
    }
    *w++ = char(v);
    return w;
}

// Advances p past the varint without an end check, so it may read only bytes that put_varint
// wrote.
quint64 get_varint(const char *&p)
{
    quint64 v = 0;
    int shift = 0;
    for (;;) {
        const quint8 b = quint8(*p++);
        v |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
        shift += 7;
    }
}

// Reads the held value without conversion; each caller first checks that typeId is T's.
template <typename T>
const T &as(const QVariant &v)
{
    return *static_cast<const T *>(v.constData());
}

// Well-formed UTF-8 as QString::fromUtf8 takes it whole: no stray or
// missing continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool is_valid_utf8(const char *text, int size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *const end = p + size;
    while (p < end) {
        // Most texts are ASCII: eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            // Each 0x80 in the mask tests one byte's high bit. A set bit means a non-ASCII byte
            // among the eight, and the byte-by-byte path resumes at p.
            if (word & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p >= end) break;
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        quint32 cp = 0, least = 0;
        // The lead byte gives the count of continuation bytes and the least code point that form
        // may hold. For example, 0xC0 0x80 decodes to 0, below 0x80, and is refused as overlong.
        if ((b & 0xE0) == 0xC0) {
            more = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The sequence needs 1 + more bytes from p. A three-byte lead with only two bytes left
        // gives end - p = 2 <= 2, so it is refused.
        if (end - p <= more) return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += 1 + more;
    }
    return true;
}

// Maps signed values to unsigned so that small magnitudes stay short as varints: 0→0, -1→1, 1→2,
// -2→3.
quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
// Inverse of zigzag: 3 gives 1 ^ -1 = -2.
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

// Decodes one cell into out (when given) and returns where the next begins.
const char *read_cell(const char *p, const QVariantList &others, QVariant *out)
{
    // value passes a null out to step over cells it does not need.
    const quint8 tag = quint8(*p++);
    switch (tag) {
        case kNull: {
            // The varint is the null's meta type id, so a null QString reads back as a null
            // QString and not as an invalid QVariant.
            const int type = int(get_varint(p));
            if (out) *out = QVariant(QMetaType(type));
            return p;
        }
        case kFalse:
        case kTrue:
            if (out) *out = QVariant(tag == kTrue);
            return p;
        case kInt: {
            // kInt is zigzag-encoded from 64 bits, so the value is narrowed back to int here.
            const qint64 v = unzigzag(get_varint(p));
            if (out) *out = QVariant(int(v));
            return p;
        }
        case kLongLong: {
            const qint64 v = unzigzag(get_varint(p));
            if (out) *out = QVariant(qlonglong(v));
            return p;
        }
        case kUInt: {
            const quint64 v = get_varint(p);
            if (out) *out = QVariant(uint(v));
            return p;
        }
        case kULongLong: {
            const quint64 v = get_varint(p);
            if (out) *out = QVariant(qulonglong(v));
            return p;
        }
        case kDouble: {
            double d;
            // Copied bytewise because a cell inside a run has no alignment.
            std::memcpy(&d, p, sizeof d);
            if (out) *out = QVariant(d);
            return p + sizeof d;
        }
        case kString:
        case kBytes: {
            const qsizetype n = qsizetype(get_varint(p));
            if (out) *out = tag == kString ? QVariant(QString::fromUtf8(p, n)) : QVariant(QByteArray(p, n));
            return p + n;
        }
        case kDate: {
            const qint64 day = unzigzag(get_varint(p));
            if (out) *out = QVariant(QDate::fromJulianDay(day));
            return p;
        }
        // kOther and any unknown tag: the varint is the position in others_.
        default: {
            const qsizetype i = qsizetype(get_varint(p));
            if (out) *out = others.at(i);
            return p;
        }
    }
}

}  // namespace

// shrink_to_fit releases the memory of the previous list, not just its contents; the blocks are
// freed through their unique_ptrs.
void PackedRows::clear(int columns)
{
    columns_ = columns;
    blocks_.clear();
    used_ = capacity_ = 0;
    starts_.clear();
    starts_.shrink_to_fit();
    others_.clear();
    scratch_.clear();
    scratch_.shrink_to_fit();
}

char *PackedRows::room(qsizetype at, qsizetype bytes)
{
    // Grows to at least double the current size. For example, with a size of 11 and a need of 30,
    // it grows to max(30, 22) = 30. A resize can move the buffer, so a pointer from an earlier
    // call must not be used after this one; offsets stay valid.
    if (qsizetype(scratch_.size()) < at + bytes) scratch_.resize(size_t(std::max(at + bytes, 2 * qsizetype(scratch_.size()))));
    return scratch_.data() + at;
}

qsizetype PackedRows::packBytes(quint8 tag, const char *bytes, qsizetype size, qsizetype at)
{
    // A tag, the length as a varint of at most ten bytes, the bytes.
    char *const begin = room(at, 11 + size);
    char *w = begin;
    *w++ = char(tag);
    w = put_varint(w, quint64(size));
    if (size > 0) std::memcpy(w, bytes, size_t(size));
    // The offset just past the tag, the length varint and the bytes.
    return at + (w - begin) + size;
}

qsizetype PackedRows::pack(const QVariant &v, qsizetype at)
{
    // A cell other than a text or bytes takes at most a tag and ten varint bytes.
    constexpr qsizetype kCell = 11;
    char *w = room(at, kCell);
    char *const start = w;
    // A null of any type, an invalid QVariant included, keeps only its type id.
    if (v.isNull()) {
        *w++ = char(kNull);
        w = put_varint(w, quint64(v.metaType().id()));
        return at + (w - start);
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            *w++ = char(as<bool>(v) ? kTrue : kFalse);
            break;
        case QMetaType::Int:
            *w++ = char(kInt);
            w = put_varint(w, zigzag(as<int>(v)));
            break;
        case QMetaType::LongLong:
            *w++ = char(kLongLong);
            w = put_varint(w, zigzag(as<qlonglong>(v)));
            break;
        case QMetaType::UInt:
            *w++ = char(kUInt);
            w = put_varint(w, as<uint>(v));
            break;
        case QMetaType::ULongLong:
            *w++ = char(kULongLong);
            w = put_varint(w, as<qulonglong>(v));
            break;
        case QMetaType::Double:
            *w++ = char(kDouble);
            std::memcpy(w, v.constData(), sizeof(double));
            w += sizeof(double);
            break;
        case QMetaType::QString: {
            const QString &text = as<QString>(v);
            // At most three UTF-8 bytes per UTF-16 unit; a short text's
            // length takes one varint byte, so it is written in place.
            const qsizetype most = 3 * text.size();
            // Below 0x80 the final length fits one varint byte, so room is reserved for tag,
            // length byte and most bytes. A 40-unit text (most 120) is written in place; a 43-unit
            // one (most 129) goes through toUtf8.
            if (most < 0x80) {
                w = room(at, 2 + most);
                w[0] = char(kString);
                // The encoder is stateless, so no state carries over from one cell to the next.
                char *const end = utf8_.appendToBuffer(w + 2, text);
                // The true length is at most most, which is below 0x80, so this single byte equals
                // what put_varint would write.
                w[1] = char(end - (w + 2));
                return at + (end - w);
            }
            const QByteArray bytes = text.toUtf8();
            return packBytes(kString, bytes.constData(), bytes.size(), at);
        }
        case QMetaType::QByteArray: {
            const QByteArray &bytes = as<QByteArray>(v);
            return packBytes(kBytes, bytes.constData(), bytes.size(), at);
        }
        case QMetaType::QDate:
            // An invalid date writes nothing and falls through to kOther, so it is kept as it
            // came.
            if (!as<QDate>(v).isValid()) break;
            *w++ = char(kDate);
            w = put_varint(w, zigzag(as<QDate>(v).toJulianDay()));
            break;
        default:
            break;
    }
    // Nothing written means no case above handled the value: another type, or an invalid date.
    if (w == start) {
        *w++ = char(kOther);
        w = put_varint(w, quint64(others_.size()));
        others_.append(v);
    }
    return at + (w - start);
}

void PackedRows::append(const QSqlQuery &query)
{
    qsizetype at = 0;
    // Cells are packed in column order from offset 0 of scratch_; store then copies the whole run.
    for (int c = 0; c < columns_; ++c) at = pack(query.value(c), at);
    store(scratch_.data(), at);
}

void PackedRows::append(const RowStream &stream)
{
    // A stream that exposes its SQLite statement is packed from the engine's values; any other
    // goes through value().
    if (sqlite3_stmt *s = stream.engineStatement()) {
        appendEngineRow(s);
        return;
    }
    qsizetype at = 0;
    for (int c = 0; c < columns_; ++c) at = pack(stream.value(c), at);
    store(scratch_.data(), at);
}

void PackedRows::appendEngineRow(sqlite3_stmt *s)
{
    // Each value as the Qt driver would give it: an integer as a qlonglong,
    // a real as a double, NULL as a null QString, a blob as a QByteArray
    // and a text as a QString, whose UTF-8 is the engine's own text.
    constexpr qsizetype kCell = 11;
    qsizetype at = 0;
    for (int c = 0; c < columns_; ++c) {
        // default covers SQLITE_TEXT.
        switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: {
                char *const start = room(at, kCell);
                char *w = start;
                *w++ = char(kLongLong);
                w = put_varint(w, zigzag(sqlite3_column_int64(s, c)));
                at += w - start;
                break;
            }
            case SQLITE_FLOAT: {
                char *const w = room(at, 1 + qsizetype(sizeof(double)));
                const double d = sqlite3_column_double(s, c);
                w[0] = char(kDouble);
                std::memcpy(w + 1, &d, sizeof d);
                at += 1 + qsizetype(sizeof d);
                break;
            }
            case SQLITE_NULL: {
                char *const start = room(at, kCell);
                char *w = start;
                *w++ = char(kNull);
                // NULL is stored with the QString type id, the same null QString that
                // RowStream::value gives.
                w = put_varint(w, quint64(QMetaType::QString));
                at += w - start;
                break;
            }
            case SQLITE_BLOB: {
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(s, c));
                at = packBytes(kBytes, bytes, sqlite3_column_bytes(s, c), at);
                break;
            }
            default: {
                // The text first, then its length, as the engine asks.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                const int size = sqlite3_column_bytes(s, c);
                // Valid UTF-8 is copied as it is: the same bytes toUtf8 would yield, and the same
                // tag and length layout as pack's in-place path.
                if (is_valid_utf8(text, size)) {
                    at = packBytes(kString, text, size, at);
                } else {
                    // Bytes that are no UTF-8 (written by another program)
                    // go the driver's way, through UTF-16, so they read
                    // back as the driver would show them.
                    const auto *utf16 = static_cast<const char16_t *>(sqlite3_column_text16(s, c));
                    // The byte count halved is the number of UTF-16 units. pack then applies its
                    // short or long text rule.
                    at = pack(QString::fromUtf16(utf16, sqlite3_column_bytes16(s, c) / 2), at);
                }
                break;
            }
        }
    }
    store(scratch_.data(), at);
}

void PackedRows::store(const char *packed, qsizetype size)
{
    // A new block is started when there is none or the run does not fit, and the old block's tail
    // is left unused. For example, with 262000 bytes used out of 262144, a 200-byte row opens a
    // new block. After an oversized block, used_ equals capacity_, so the next row opens another.
    if (blocks_.empty() || used_ + size > capacity_) {
        // A row larger than a block gets a block of its own.
        capacity_ = std::max(kBlockSize, size);
        blocks_.push_back(std::make_unique<char[]>(size_t(capacity_)));
        used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, packed, size_t(size));
    // Block index and offset are narrowed to quint32.
    starts_.push_back({quint32(blocks_.size() - 1), quint32(used_)});
    used_ += size;
}

// Rows appended before next() fails are kept. true means maxRows rows were read, even if none
// remain. A maxRows of 0 or less reads nothing and returns true.
bool PackedRows::fetch(QSqlQuery &query, int maxRows)
{
    for (int i = 0; i < maxRows; ++i) {
        if (!query.next()) return false;
        append(query);
    }
    return true;
}

bool PackedRows::fetch(RowStream &stream, int maxRows)
{
    for (int i = 0; i < maxRows; ++i) {
        if (!stream.next()) return false;
        append(stream);
    }
    return true;
}

// row must be below rowCount(); the index is not checked.
const char *PackedRows::rowData(int row) const
{
    const Start s = starts_[size_t(row)];
    return blocks_[s.block].get() + s.offset;
}

QVariantList PackedRows::row(int row) const
{
    QVariantList values(columns_);
    const char *p = rowData(row);
    for (int c = 0; c < columns_; ++c) p = read_cell(p, others_, &values[c]);
    return values;
}

// Cells vary in length, so the column's offset is found by decoding past every earlier cell. For
// example, column 5 skips five cells first.
QVariant PackedRows::value(int row, int column) const
{
    const char *p = rowData(row);
    for (int c = 0; c < column; ++c) p = read_cell(p, others_, nullptr);
    QVariant v;
    read_cell(p, others_, &v);
    return v;
}

}  // namespace velmora
