#pragma once
// Money and every other exact decimal quantity (balances, prices, litres) as
// integer ten-thousandths. Never converted through floating point: club
// accounts must agree to the cent on every PC.
//
// Arithmetic is checked: a result outside the 64-bit range throws
// AmountOutOfRange instead of wrapping. Amounts typed by the user and the
// balances they move are bounded far below that range (kMaxAmountRaw).
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace velmora {

// A sum that does not fit: the message says so in the user's language.
class AmountOutOfRange : public std::overflow_error {
public:
    AmountOutOfRange();
    explicit AmountOutOfRange(const QString &message);
};

// The text that refuses an amount or a balance beyond the bound.
inline constexpr const char *kAmountBoundMessage =
    "Suma je mimo povoleného rozsahu.\rZadajte sumu od -999999999,99 do 999999999,99, prosím.";

class Money {
public:
    static constexpr qint64 kScale = 10000;  // four decimal places
    // The largest amount, price or balance taken: 999,999,999.99 either way.
    // No club reaches it, and 900,000 members at the bound still sum inside
    // the 64-bit range, so the club total of bounded balances cannot overflow.
    static constexpr qint64 kMaxAmountRaw = 9'999'999'999'900;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths)
    {
        Money m;
        m.raw_ = tenThousandths;
        return m;
    }
    static constexpr Money fromUnits(qint64 whole)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(whole, kScale, &raw)) throw AmountOutOfRange();
        return fromRaw(raw);
    }

    // The rules of parse_decimal_text: blanks (no-break spaces too) are
    // ignored, "," and "." both separate decimals; anything else gives nullopt.
    // Digits beyond the fourth decimal are rounded half away from zero.
    static std::optional<Money> tryParse(QStringView text);
    // Invalid text gives 0, as parse_decimal_text does.
    static Money parse(QStringView text) { return tryParse(text).value_or(Money()); }
    // True when the text is written as a number (the rules of tryParse) whose
    // value lies beyond the bound, so an entry can say "too large" rather
    // than "not a number".
    static bool isBeyondBound(QStringView text);

    constexpr qint64 raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr bool isPositive() const { return raw_ > 0; }
    // Within ±kMaxAmountRaw: what an entry or a balance may hold.
    constexpr bool inBound() const { return raw_ >= -kMaxAmountRaw && raw_ <= kMaxAmountRaw; }

    // Rounded half away from zero to the given number of decimals (0..4).
    Money rounded(int decimals) const;
    // Stored form: point as separator ("12.50", balances "-7.500").
    QString toText(int decimals = 2) const;
    // Shown form: Slovak decimal comma, no group separator ("12,50").
    QString toDisplay(int decimals = 2) const;
    // value * numerator / denominator, rounded half away from zero to
    // ten-thousandths (prices per hour times minutes, percentage shares).
    Money mulDiv(qint64 numerator, qint64 denominator) const;
    // value * other (both as decimals), rounded to ten-thousandths.
    Money times(Money other) const;

    constexpr Money operator-() const { return Money() - *this; }
    constexpr Money operator+(Money o) const
    {
        qint64 r = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &r)) throw AmountOutOfRange();
        return fromRaw(r);
    }
    constexpr Money operator-(Money o) const
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &r)) throw AmountOutOfRange();
        return fromRaw(r);
    }
    constexpr Money &operator+=(Money o) { return *this = *this + o; }
    constexpr Money &operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    QString format(int decimals, QChar separator) const;
    qint64 raw_ = 0;
};

}  // namespace velmora
