#pragma once
// Money and every other exact decimal quantity (balances, prices, litres) as
// integer ten-thousandths. Never converted through floating point: club
// accounts must agree to the cent on every PC.
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace velmora {

class Money {
public:
    static constexpr qint64 kScale = 10000;  // four decimal places

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths)
    {
        Money m;
        m.raw_ = tenThousandths;
        return m;
    }
    static constexpr Money fromUnits(qint64 whole) { return fromRaw(whole * kScale); }

    // The rules of parse_decimal_text: blanks (no-break spaces too) are
    // ignored, "," and "." both separate decimals; anything else gives nullopt.
    // Digits beyond the fourth decimal are rounded half away from zero.
    static std::optional<Money> tryParse(QStringView text);
    // Invalid text gives 0, as parse_decimal_text does.
    static Money parse(QStringView text) { return tryParse(text).value_or(Money()); }

    constexpr qint64 raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr bool isPositive() const { return raw_ > 0; }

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

    constexpr Money operator-() const { return fromRaw(-raw_); }
    constexpr Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    constexpr Money &operator+=(Money o)
    {
        raw_ += o.raw_;
        return *this;
    }
    constexpr Money &operator-=(Money o)
    {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

private:
    QString format(int decimals, QChar separator) const;
    qint64 raw_ = 0;
};

}  // namespace velmora
