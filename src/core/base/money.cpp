#include "core/base/money.h"

#include <limits>

namespace velmora {
namespace {

bool isBlank(QChar c) { return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007); }

// A value in ten-thousandths wider than Money holds, so that a result can
// be checked before it is narrowed.
qint64 narrow(__int128 v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) throw AmountOutOfRange();
    return static_cast<qint64>(v);
}

// Divides rounding half away from zero; den > 0.
qint64 divRound(__int128 num, __int128 den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= den) q += (num < 0) ? -1 : 1;
    return narrow(q);
}

enum class Parsed {
    Number,       // within the bound
    BeyondBound,  // a value Money holds, beyond what an entry may be
    TooLarge,     // beyond the 64-bit range
    NotANumber,
};

// The rules of tryParse. Digits past what any sum can hold still count as a
// well-written number, only one too large.
Parsed parse_text(QStringView text, qint64 *raw)
{
    // Far beyond the 64-bit range: more digits only keep it there.
    constexpr __int128 kCeiling = static_cast<__int128>(std::numeric_limits<qint64>::max()) * 10;
    bool negative = false;
    bool seenSign = false, seenDigit = false, seenPoint = false;
    __int128 whole = 0;
    qint64 frac = 0;  // first four decimals
    int fracDigits = 0;
    int roundDigit = -1;  // the fifth decimal decides rounding
    for (QChar c : text) {
        if (isBlank(c)) continue;
        if ((c == u'-' || c == u'+') && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            negative = c == u'-';
        } else if (c == u',' || c == u'.') {
            if (seenPoint) return Parsed::NotANumber;
            seenPoint = true;
        } else if (c >= u'0' && c <= u'9') {
            seenDigit = true;
            const int d = c.unicode() - u'0';
            if (!seenPoint) {
                if (whole < kCeiling) whole = whole * 10 + d;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
        } else {
            return Parsed::NotANumber;
        }
    }
    if (!seenDigit) return Parsed::NotANumber;
    for (int i = fracDigits; i < 4; ++i) frac *= 10;
    __int128 value = whole * Money::kScale + frac;
    if (roundDigit >= 5) ++value;
    if (negative) value = -value;
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min()) return Parsed::TooLarge;
    *raw = static_cast<qint64>(value);
    return Money::fromRaw(*raw).inBound() ? Parsed::Number : Parsed::BeyondBound;
}

}  // namespace

AmountOutOfRange::AmountOutOfRange() : AmountOutOfRange(QStringLiteral("Výsledok výpočtu sumy je mimo rozsahu.")) {}
AmountOutOfRange::AmountOutOfRange(const QString &message) : std::overflow_error(message.toStdString()) {}

std::optional<Money> Money::tryParse(QStringView text)
{
    qint64 raw = 0;
    // A stored value beyond the bound is still read as it is; the entries
    // check the bound themselves.
    const Parsed p = parse_text(text, &raw);
    if (p == Parsed::TooLarge || p == Parsed::NotANumber) return std::nullopt;
    return fromRaw(raw);
}

bool Money::isBeyondBound(QStringView text)
{
    qint64 raw = 0;
    const Parsed p = parse_text(text, &raw);
    return p == Parsed::BeyondBound || p == Parsed::TooLarge;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return fromRaw(narrow(static_cast<__int128>(divRound(raw_, unit)) * unit));
}

QString Money::format(int decimals, QChar separator) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    // Rounded in the wide type: the formatting of any value Money holds
    // succeeds, also next to the ends of its range.
    const __int128 r = static_cast<__int128>(divRound(raw_, unit)) * unit;
    const quint64 a = static_cast<quint64>(r < 0 ? -r : r);
    QString s = QString::number(a / kScale);
    if (decimals > 0) {
        QString f = QStringLiteral("%1").arg(a % kScale, 4, 10, QLatin1Char('0'));
        s += separator;
        s += f.left(decimals);
    }
    if (r < 0) s.prepend(u'-');
    return s;
}

QString Money::toText(int decimals) const { return format(decimals, u'.'); }
QString Money::toDisplay(int decimals) const { return format(decimals, u','); }

Money Money::mulDiv(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0) return Money();
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return fromRaw(divRound(static_cast<__int128>(raw_) * numerator, denominator));
}

Money Money::times(Money other) const { return fromRaw(divRound(static_cast<__int128>(raw_) * other.raw_, kScale)); }

}  // namespace velmora
