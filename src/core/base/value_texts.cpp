/*
 * Converts dates, decimal amounts and h:mm times between text and values in the program's fixed
 * formats. Dates are split into three digit runs by split_date and checked by in_range before a
 * QDate is built, so out-of-range text falls back to 1.1.1000 while an impossible day throws
 * ConversionError. Times go through to_int and checked_minutes into total minutes and back through
 * join_hhmm, keeping a single leading sign. Amounts are handed to Money, so no value passes
 * through floating point.
 */
#include "core/base/value_texts.h"

#include <QCryptographicHash>
#include <QLocale>
#include <clocale>
#include <limits>

#include "core/base/encoding.h"

namespace velmora {

QDate fallback_date() { return QDate(1000, 1, 1); }

void init_program_locale()
{
    QLocale sk(QLocale::Slovak, QLocale::Slovakia);
    sk.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(sk);
    // Numbers stay in the C locale so C-library conversions use a decimal point whatever the
    // machine's setting; QLocale's default, used by capitalize_first, becomes Slovak without group
    // separators.
    std::setlocale(LC_NUMERIC, "C");
}

namespace {

struct DateParts {
    int day = 0, month = 0, year = 0;
};

DateParts split_date(const QString &text, const QString &format)
{
    QString parts[3];
    int current = 0;
    // Every non-space, non-digit character closes a part, so "5.3.2026" gives 5, 3, 2026 and
    // "5..3" puts 3 in the year; digits after the third part are dropped.
    for (QChar c : text) {
        if (c.isSpace()) continue;
        if (c >= u'0' && c <= u'9') {
            if (current < 3) parts[current] += c;
        } else {
            ++current;
        }
    }
    auto num = [](const QString &s) {
        bool ok = false;
        const int v = s.toInt(&ok);
        // An empty or unreadable part becomes 0, which in_range then rejects.
        return ok ? v : 0;
    };
    DateParts p;
    // Only a format beginning with d puts the day first; any other takes the month first, and the
    // year is always the third part.
    const bool dayFirst = format.startsWith(u'd', Qt::CaseInsensitive);
    p.day = num(dayFirst ? parts[0] : parts[1]);
    p.month = num(dayFirst ? parts[1] : parts[0]);
    p.year = num(parts[2]);
    return p;
}

// Years have four digits: a fifth would make a date that no stored form
// (ISO text, a DATE column) can hold, and the row would lose its date.
bool in_range(const DateParts &p) { return p.day >= 1 && p.day <= 31 && p.month >= 1 && p.month <= 12 && p.year >= 1800 && p.year <= 9999; }

int to_int(const QString &s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok) throw ConversionError("'" + s.toStdString() + "' is not a valid integer value");
    return v;
}

// total is qint64 so hours * 60 cannot overflow before this check turns an out-of-int value into
// ConversionError.
int checked_minutes(qint64 total, const QString &text)
{
    if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min())
        throw ConversionError("'" + text.toStdString() + "' is not a valid time");
    return int(total);
}

}  // namespace

QDate parse_date_text(const QString &text, const QString &shortDateFormat)
{
    const DateParts p = split_date(text, shortDateFormat);
    // Text out of range, empty text included, gives the fallback date without an error; only an
    // in-range date that does not exist, such as 31.2.2026, throws.
    if (!in_range(p)) return fallback_date();
    const QDate d(p.year, p.month, p.day);
    if (!d.isValid()) throw ConversionError("'" + text.toStdString() + "' is not a valid date");
    return d;
}

bool is_valid_date_text(const QString &text, const QString &shortDateFormat)
{
    // Unlike parse_date_text, nothing here throws: an impossible date is simply false.
    if (text.isEmpty()) return true;
    const DateParts p = split_date(text, shortDateFormat);
    return in_range(p) && QDate(p.year, p.month, p.day).isValid();
}

QString format_date(const QDate &date)
{
    if (!date.isValid()) return QString();
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // Years outside 1..9999 go through QDate::toString, since the four-digit loop below cannot
    // write them.
    if (y < 1 || y > 9999) return date.toString(QString::fromLatin1(kShortDateFormat));
    // "d.M.yyyy" written out by hand: QDate::toString goes through the
    // locale's formatter, which a list of a hundred thousand dates feels.
    char16_t text[10];
    // The ten-character buffer holds the longest form, 31.12.9999; day and month get no leading
    // zero and the year always four digits, so year 987 gives "5.3.0987".
    qsizetype n = 0;
    const auto number = [&](int v) {
        if (v >= 10) text[n++] = char16_t(u'0' + v / 10);
        text[n++] = char16_t(u'0' + v % 10);
    };
    number(d);
    text[n++] = u'.';
    number(m);
    text[n++] = u'.';
    for (int div = 1000; div > 0; div /= 10) text[n++] = char16_t(u'0' + y / div % 10);
    return QString(reinterpret_cast<const QChar *>(text), n);
}

Money parse_decimal_text(const QString &text) { return Money::parse(text); }

QString amount_text(Money m) { return m.toDisplay(2); }

QString compute_percent_share_text(const QString &percent, const QString &amount)
{
    // Both texts parse through Money, invalid ones as 0; e.g. amount "200" and percent "12,5" give
    // 2500, divided by 100 is 25, shown "25,00".
    const Money share = parse_decimal_text(amount).times(parse_decimal_text(percent)).mulDiv(1, 100);
    return amount_text(share);
}

int hhmm_to_minutes(const QString &hhmm)
{
    const int colon = hhmm.indexOf(u':');
    if (colon < 0) throw ConversionError("'" + hhmm.toStdString() + "' is not a valid time");
    const QString hoursText = hhmm.left(colon);
    // to_int trims and throws ConversionError on any non-integer part, e.g. the empty minutes of
    // "1:".
    const qint64 hours = to_int(hoursText);
    const qint64 minutes = to_int(hhmm.mid(colon + 1));
    // A sign before the hours belongs to the whole time ("-01:53"): hours
    // and minutes of a negative time both count below zero.
    if (hoursText.trimmed().startsWith(u'-')) return checked_minutes(hours * 60 - (minutes < 0 ? -minutes : minutes), hhmm);
    return checked_minutes(hours * 60 + minutes, hhmm);
}

// Adds at most one zero: "7" gives "07", "" gives "0", longer text is kept.
QString pad_two_digits(const QString &text) { return text.size() >= 2 ? text : QStringLiteral("0") + text; }

namespace {
// A time below zero keeps one sign in front ("-01:53"), so engine hours
// taken below zero still read back as the same number of minutes.
QString join_hhmm(qint64 total)
{
    // Hours are not capped at two digits: 6000 minutes gives "100:00", and -65 gives "-01:05".
    const qint64 a = total < 0 ? -total : total;
    const QString text = pad_two_digits(QString::number(a / 60)) + u':' + pad_two_digits(QString::number(a % 60));
    return total < 0 ? u'-' + text : text;
}
}  // namespace

QString minutes_to_hhmm(const QString &minutes)
{
    // Empty stays empty; any other text must be an integer or ConversionError is thrown.
    if (minutes.isEmpty()) return minutes;
    return join_hhmm(to_int(minutes));
}

QString shift_hhmm_by_minutes(bool add, const QString &hhmm, const QString &minutes)
{
    // Text without a colon is returned unchanged; otherwise e.g. add, "01:30" and "45" give 90 +
    // 45 = 135, "02:15".
    if (!hhmm.contains(u':')) return hhmm;
    const qint64 m = to_int(minutes);
    return join_hhmm(hhmm_to_minutes(hhmm) + (add ? m : -m));
}

QString shorten_with_ellipsis(const QString &text, int maximum)
{
    const int l = int(text.size());
    if (l <= maximum) return text;
    // d is half the excess and h the middle; 2*d-1 characters around the middle are replaced by "
    // ... ", e.g. length 10 and maximum 6 give d 2, h 5, keeping the first 3 and last 4
    // characters.
    const int d = (l - maximum) / 2;
    const int h = l / 2;
    return text.left(h - d) + QStringLiteral(" ... ") + text.mid(h + d - 1);
}

QString sha1_hex(const QString &text)
{
    // Hashes the windows-1250 bytes of the text, giving 40 uppercase hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(to_windows1250(text), QCryptographicHash::Sha1).toHex().toUpper());
}

QString strip_trailing_slash(const QString &text)
{
    // Only the first slash is looked at: "abc/" gives "abc", while "a/b/" is returned whole.
    const int slash = text.indexOf(u'/');
    if (slash >= 0 && slash == text.size() - 1) return text.left(slash);
    return text;
}

void capitalize_first(const QString &text, QString &result)
{
    // On empty text result is left as it was; otherwise only the first character is uppercased, by
    // the default locale's rules.
    if (text.isEmpty()) return;
    result = QLocale().toUpper(text.left(1)) + text.mid(1);
}

}  // namespace velmora
