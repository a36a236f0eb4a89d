#include "core/db/packed_rows.h"

#include <QDate>
#include <QStringEncoder>
#include <cstring>

namespace velmora {

namespace {

enum Tag : quint8 { kNull, kFalse, kTrue, kInt, kLongLong, kUInt, kULongLong, kDouble, kString, kBytes, kDate, kOther };

void put_varint(QByteArray &out, quint64 v)
{
    while (v >= 0x80) {
        out.append(char(quint8(v) | 0x80));
        v >>= 7;
    }
    out.append(char(v));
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
    utf8_.clear();
}

void PackedRows::append(const QSqlQuery &query)
{
    QByteArray &out = scratch_;
    out.resize(0);
    for (int c = 0; c < columns_; ++c) {
        const QVariant v = query.value(c);
        if (v.isNull()) {
            out.append(char(kNull));
            put_varint(out, quint64(v.metaType().id()));
            continue;
        }
        switch (v.typeId()) {
            case QMetaType::Bool:
                out.append(char(v.toBool() ? kTrue : kFalse));
                continue;
            case QMetaType::Int:
                out.append(char(kInt));
                put_varint(out, zigzag(v.toInt()));
                continue;
            case QMetaType::LongLong:
                out.append(char(kLongLong));
                put_varint(out, zigzag(v.toLongLong()));
                continue;
            case QMetaType::UInt:
                out.append(char(kUInt));
                put_varint(out, v.toUInt());
                continue;
            case QMetaType::ULongLong:
                out.append(char(kULongLong));
                put_varint(out, v.toULongLong());
                continue;
            case QMetaType::Double: {
                const double d = v.toDouble();
                out.append(char(kDouble));
                out.append(reinterpret_cast<const char *>(&d), sizeof d);
                continue;
            }
            case QMetaType::QString: {
                const QString s = v.toString();
                // At most three UTF-8 bytes per UTF-16 unit.
                utf8_.resize(3 * s.size());
                QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
                const qsizetype n = encoder.appendToBuffer(utf8_.data(), s) - utf8_.data();
                out.append(char(kString));
                put_varint(out, quint64(n));
                out.append(utf8_.constData(), n);
                continue;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                out.append(char(kBytes));
                put_varint(out, quint64(b.size()));
                out.append(b);
                continue;
            }
            case QMetaType::QDate:
                if (v.toDate().isValid()) {
                    out.append(char(kDate));
                    put_varint(out, zigzag(v.toDate().toJulianDay()));
                    continue;
                }
                break;
            default:
                break;
        }
        out.append(char(kOther));
        put_varint(out, quint64(others_.size()));
        others_.append(v);
    }
    store(out);
}

void PackedRows::store(const QByteArray &packed)
{
    const qsizetype size = packed.size();
    if (blocks_.empty() || used_ + size > capacity_) {
        // A row larger than a block gets a block of its own.
        capacity_ = std::max(kBlockSize, size);
        blocks_.push_back(std::make_unique<char[]>(size_t(capacity_)));
        used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, packed.constData(), size_t(size));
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
