#include "core/db/packed_rows.h"

#include <QDate>
#include <QStringEncoder>
#include <cstring>

namespace velmora {

namespace {

enum Tag : quint8 { kNull, kFalse, kTrue, kInt, kLongLong, kUInt, kULongLong, kDouble, kString, kBytes, kDate, kOther };

char *put_varint(char *w, quint64 v)
{
    while (v >= 0x80) {
        *w++ = char(quint8(v) | 0x80);
        v >>= 7;
    }
    *w++ = char(v);
    return w;
}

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

template <typename T>
const T &as(const QVariant &v)
{
    return *static_cast<const T *>(v.constData());
}

quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

// Decodes one cell into out (when given) and returns where the next begins.
const char *read_cell(const char *p, const QVariantList &others, QVariant *out)
{
    const quint8 tag = quint8(*p++);
    switch (tag) {
        case kNull: {
            const int type = int(get_varint(p));
            if (out) *out = QVariant(QMetaType(type));
            return p;
        }
        case kFalse:
        case kTrue:
            if (out) *out = QVariant(tag == kTrue);
            return p;
        case kInt: {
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
        default: {
            const qsizetype i = qsizetype(get_varint(p));
            if (out) *out = others.at(i);
            return p;
        }
    }
}

}  // namespace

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
    if (qsizetype(scratch_.size()) < at + bytes) scratch_.resize(size_t(std::max(at + bytes, 2 * qsizetype(scratch_.size()))));
    return scratch_.data() + at;
}

void PackedRows::append(const QSqlQuery &query)
{
    // A cell other than a text or bytes takes at most a tag and ten varint bytes.
    constexpr qsizetype kCell = 11;
    qsizetype at = 0;
    for (int c = 0; c < columns_; ++c) {
        const QVariant v = query.value(c);
        char *w = room(at, kCell);
        char *const start = w;
        if (v.isNull()) {
            *w++ = char(kNull);
            w = put_varint(w, quint64(v.metaType().id()));
            at += w - start;
            continue;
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
                if (most < 0x80) {
                    w = room(at, 2 + most);
                    w[0] = char(kString);
                    char *const end = utf8_.appendToBuffer(w + 2, text);
                    w[1] = char(end - (w + 2));
                    at += end - w;
                    continue;
                }
                QByteArray bytes = text.toUtf8();
                w = room(at, kCell + bytes.size());
                char *const begin = w;
                *w++ = char(kString);
                w = put_varint(w, quint64(bytes.size()));
                std::memcpy(w, bytes.constData(), size_t(bytes.size()));
                at += w + bytes.size() - begin;
                continue;
            }
            case QMetaType::QByteArray: {
                const QByteArray &bytes = as<QByteArray>(v);
                w = room(at, kCell + bytes.size());
                char *const begin = w;
                *w++ = char(kBytes);
                w = put_varint(w, quint64(bytes.size()));
                std::memcpy(w, bytes.constData(), size_t(bytes.size()));
                at += w + bytes.size() - begin;
                continue;
            }
            case QMetaType::QDate:
                if (!as<QDate>(v).isValid()) break;
                *w++ = char(kDate);
                w = put_varint(w, zigzag(as<QDate>(v).toJulianDay()));
                break;
            default:
                break;
        }
        if (w == start) {
            *w++ = char(kOther);
            w = put_varint(w, quint64(others_.size()));
            others_.append(v);
        }
        at += w - start;
    }
    store(scratch_.data(), at);
}

void PackedRows::store(const char *packed, qsizetype size)
{
    if (blocks_.empty() || used_ + size > capacity_) {
        // A row larger than a block gets a block of its own.
        capacity_ = std::max(kBlockSize, size);
        blocks_.push_back(std::make_unique<char[]>(size_t(capacity_)));
        used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, packed, size_t(size));
    starts_.push_back({quint32(blocks_.size() - 1), quint32(used_)});
    used_ += size;
}

bool PackedRows::fetch(QSqlQuery &query, int maxRows)
{
    for (int i = 0; i < maxRows; ++i) {
        if (!query.next()) return false;
        append(query);
    }
    return true;
}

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

QVariant PackedRows::value(int row, int column) const
{
    const char *p = rowData(row);
    for (int c = 0; c < column; ++c) p = read_cell(p, others_, nullptr);
    QVariant v;
    read_cell(p, others_, &v);
    return v;
}

}  // namespace velmora
