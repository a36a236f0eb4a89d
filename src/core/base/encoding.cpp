/*
 * Converts between Unicode text and windows-1250 bytes through two tables built on first use: the
 * upper 128 bytes decoded by Qt's codec, and the reverse map from character to byte. Codes below
 * 0x80 are the same on both sides. Encoding writes bytes in place until it meets a character the
 * code page lacks, then appends with the caller's rule. valid_utf16 replaces unpaired surrogates.
 */
#include "core/base/encoding.h"

#include <QHash>
#include <QStringDecoder>

namespace velmora {
namespace {

// Upper half of windows-1250, decoded once through Qt's codec.
const QString &upper_half()
{
    static const QString table = [] {
        QByteArray bytes;
        for (int b = 0x80; b <= 0xFF; ++b) bytes.append(char(b));
        QStringDecoder dec("windows-1250");
        QString s = dec(bytes);
        // If the codec is missing or decodes a different count, every upper byte reads as U+FFFD,
        // so the reverse table stays empty and only ASCII encodes.
        if (dec.hasError() || s.size() != 128) s = QString(128, QChar(0xFFFD));
        return s;
    }();
    return table;
}

const QHash<char16_t, char> &reverse_table()
{
    static const QHash<char16_t, char> map = [] {
        QHash<char16_t, char> m;
        const QString &t = upper_half();
        for (int i = 0; i < 128; ++i)
            if (t[i] != QChar(0xFFFD)) m.insert(t[i].unicode(), char(0x80 + i));
        return m;
    }();
    return map;
}

}  // namespace

QByteArray to_windows1250(const QString &text, Unmappable rule)
{
    QByteArray out;
    out.reserve(text.size());
    append_windows1250(out, text, rule);
    return out;
}

void append_windows1250(QByteArray &out, QStringView text, Unmappable rule, char after)
{
    const auto &map = reverse_table();
    // One byte per character until a character windows-1250 lacks: the
    // bytes are written in place, which matters on an export of a long list.
    const qsizetype start = out.size();
    out.resize(start + text.size() + (after ? 1 : 0));
    char *p = out.data() + start;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *p++ = char(c);
            continue;
        }
        const auto it = map.constFind(c);
        if (it == map.constEnd()) break;
        *p++ = *it;
    }
    if (i == text.size()) {
        if (after) *p = after;
        return;
    }
    // From here on each byte is appended, since a character reference can take several bytes for
    // one character.
    out.truncate(p - out.constData());
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        auto it = map.constFind(c);
        if (it != map.constEnd()) {
            out.append(*it);
            continue;
        }
        char32_t code = c;
        // A valid pair becomes one code point and both halves are consumed, e.g. D83D DE00 gives
        // &#128512;; a lone surrogate is written by its own code.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        }
        if (rule == Unmappable::XmlCharRef)
            out.append("&#" + QByteArray::number(quint32(code)) + ';');
        else
            out.append('?');
    }
    if (after) out.append(after);
}

QString from_windows1250(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    const QString &t = upper_half();
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        s.append(u < 0x80 ? QChar(u) : t[u - 0x80]);
    }
    return s;
}

QString valid_utf16(const QString &text)
{
    QString out;  // a copy only once something is replaced
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            // The copy is made at the first lone surrogate, so text without one is returned as it
            // is.
            if (out.isNull()) out = text;
            out[i] = QChar::ReplacementCharacter;
        }
    }
    return out.isNull() ? text : out;
}

}  // namespace velmora
