#pragma once
// Parsing and formatting of the texts in which dates, amounts, clock times and
// engine hours travel between windows. Stateless; no database.
#include <QDate>
#include <QString>
#include <stdexcept>

#include "core/base/money.h"

namespace velmora {

// Raised for an impossible date (31.2.) and for non-numeric "h:mm" parts.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's own formats, whatever the machine's locale.
inline constexpr const char *kShortDateFormat = "d.M.yyyy";
inline constexpr const char *kTimeFormat = "H:mm";
QDate fallback_date();  // 1.1.1000, "not a date"

// Sets the Slovak locale for texts and the C locale for numbers; main and
// every test call it first.
void init_program_locale();

QDate parse_date_text(const QString &text, const QString &shortDateFormat = QString::fromLatin1(kShortDateFormat));
// Empty text is valid ("no date"); otherwise valid only when day, month and
// year are in range and the date exists, so a mistyped date is refused
// rather than stored as 1.1.1000.
bool is_valid_date_text(const QString &text, const QString &shortDateFormat = QString::fromLatin1(kShortDateFormat));
// The date as the program shows and accepts it ("5.3.2026"); "" for a null date.
QString format_date(const QDate &date);

// The text as a decimal; invalid text gives 0. Exact (see Money).
Money parse_decimal_text(const QString &text);
// amount * percent / 100 as an amount text "0,00".
QString compute_percent_share_text(const QString &percent, const QString &amount);
// An amount shown to the user: two decimals, decimal comma ("12,50").
QString amount_text(Money m);

int hhmm_to_minutes(const QString &hhmm);
QString minutes_to_hhmm(const QString &minutes);
QString shift_hhmm_by_minutes(bool add, const QString &hhmm, const QString &minutes);
QString pad_two_digits(const QString &text);
QString shorten_with_ellipsis(const QString &text, int maximum);
QString sha1_hex(const QString &text);
QString strip_trailing_slash(const QString &text);
void capitalize_first(const QString &text, QString &result);

}  // namespace velmora
