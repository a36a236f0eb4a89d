#include "core/base/money.h"

#include <limits>

namespace velmora {
namespace {

bool isBlank(QChar c) { return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007); }

// Divides rounding half away from zero; den > 0.
qint64 divRound(__int128 num, __int128 den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= den) q += (num < 0) ? -1 : 1;
    return static_cast<qint64>(q);
}

}  // namespace

std::optional<Money> Money::tryParse(QStringView text)
{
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
            if (seenPoint) return std::nullopt;
            seenPoint = true;
        } else if (c >= u'0' && c <= u'9') {
            seenDigit = true;
            const int d = c.unicode() - u'0';
            if (!seenPoint) {
                whole = whole * 10 + d;
                if (whole > std::numeric_limits<qint64>::max() / kScale) return std::nullopt;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    for (int i = fracDigits; i < 4; ++i) frac *= 10;
    qint64 raw = static_cast<qint64>(whole) * kScale + frac;
    if (roundDigit >= 5) ++raw;
    return fromRaw(negative ? -raw : raw);
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return fromRaw(divRound(raw_, unit) * unit);
}

QString Money::format(int decimals, QChar separator) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const qint64 r = rounded(decimals).raw_;
    const qint64 a = r < 0 ? -r : r;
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
