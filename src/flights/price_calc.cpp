#include "flights/price_calc.h"

#include <algorithm>

#include "core/base/value_texts.h"

namespace velmora {

std::optional<Money> hourly_price_of_item(const QString &item)
{
    const qsizetype open = item.lastIndexOf(QStringLiteral(" ("));
    if (open < 0) return std::nullopt;
    const qsizetype close = item.indexOf(u')', open);
    if (close < 0) return std::nullopt;
    return Money::tryParse(QStringView(item).mid(open + 2, close - open - 2));
}

Money time_price(int minutes, Money hourly) { return hourly.mulDiv(minutes, 60).rounded(2); }

Money glider_leg_price(const GliderPriceInput &in)
{
    const int cap = in.capHours * 60;
    const int charged = (in.minutes > cap && in.crossCountry && in.crossCountryDiscount) ? cap : in.minutes;
    Money price = time_price(charged, in.hourly);
    if (in.winch) price += in.winchPrice.times(Money::fromUnits(in.starts));
    return price.rounded(2);
}

bool is_blank_time(const QString &text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'_' && c != u':') return false;
    return true;
}

std::optional<int> clock_time_minutes(const QString &text)
{
    QString t = text;
    t.remove(u' ');
    t.remove(u'_');
    if (!t.contains(u':') && (t.size() == 3 || t.size() == 4)) t.insert(t.size() - 2, u':');
    const qsizetype colon = t.indexOf(u':');
    if (colon < 1 || colon > 2) return std::nullopt;
    const QString h = t.left(colon), m = t.mid(colon + 1);
    if (m.isEmpty() || m.size() > 2) return std::nullopt;
    for (QChar c : h + m)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int hours = h.toInt(), mins = m.toInt();
    if (hours > 23 || mins > 59) return std::nullopt;
    return hours * 60 + mins;
}

std::optional<QString> clock_time_text(const QString &text)
{
    const auto minutes = clock_time_minutes(text);
    if (!minutes) return std::nullopt;
    return QStringLiteral("%1:%2").arg(*minutes / 60).arg(*minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> flight_minutes(const QString &takeoff, const QString &landing)
{
    const auto from = clock_time_minutes(takeoff), to = clock_time_minutes(landing);
    if (!from || !to || *from >= *to) return std::nullopt;
    return *to - *from;
}

namespace {

// A percentage field holds digits only; anything else counts as no share.
int percent_of(const QString &text, bool *ok = nullptr)
{
    bool valid = false;
    const int v = text.trimmed().toInt(&valid);
    if (ok) *ok = valid && v >= 0;
    return valid && v >= 0 ? v : 0;
}

QString maximum_message(int maximum, const QString &suffix)
{
    return QStringLiteral("Omylom ste zadali nesprávny údaj. \rMôžete zadať maximálne ") + QString::number(maximum) + suffix;
}

bool typed_over(const PayerShares &s, int i) { return s.amount[i] != s.computed[i]; }

void set_amount(PayerShares &s, int i, const QString &text) { s.amount[i] = s.computed[i] = text; }

// An amount as the flight's recording reads it: rounded to the cent.
Money amount_value(const QString &text) { return parse_decimal_text(text).rounded(2); }

// The last slot holding a percentage above zero of a split summing to 100,
// or -1 when the percentages do not add up to 100.
int completing_slot(const PayerShares &s)
{
    int sum = 0, last = -1;
    for (int i = 0; i < 4; ++i) {
        if (s.percent[i].trimmed().isEmpty()) continue;
        bool ok = false;
        const int p = percent_of(s.percent[i], &ok);
        if (!ok) return -1;
        sum += p;
        if (p > 0) last = i;
    }
    return sum == 100 ? last : -1;
}

// Every amount not typed over from its percentage (emptied without one);
// then the completing slot, unless typed over, takes the price less every
// other slot's amount. Rounding each share on its own may leave less than
// nothing for it (a price of a few cents split four ways): it takes 0 and the
// cent comes off the computed shares before it, never off a typed amount.
void fill_amounts(PayerShares &s, const QString &price)
{
    for (int i = 0; i < 4; ++i) {
        if (typed_over(s, i)) continue;
        set_amount(s, i, s.percent[i].isEmpty() ? QString() : compute_percent_share_text(s.percent[i], price));
    }
    const int last = completing_slot(s);
    if (last < 0 || typed_over(s, last)) return;
    Money rest = amount_value(price);
    bool anyTyped = false;
    for (int i = 0; i < 4; ++i) {
        if (i == last) continue;
        rest -= amount_value(s.amount[i]);
        anyTyped = anyTyped || typed_over(s, i);
    }
    set_amount(s, last, amount_text(std::max(rest, Money())));
    if (!rest.isNegative() || anyTyped) return;
    for (int i = 3; i >= 0 && rest.isNegative(); --i) {
        const Money a = amount_value(s.amount[i]);
        if (i == last || !a.isPositive()) continue;
        const Money back = std::min(a, -rest);
        set_amount(s, i, amount_text(a - back));
        rest += back;
    }
}

}  // namespace

namespace {

// A slot's step on its percentage: the slot and those after it start afresh
// (the ones before it keep their amounts, typed over or not), the remainder
// goes to the next slot, and every amount follows.
QString run_share_step(PayerShares &s, int slot, const QString &price, const QString &maxSuffix)
{
    for (int j = slot; j < 4; ++j) {
        s.amount[j].clear();
        s.computed[j].clear();
        s.stepRanOn[j].clear();
    }
    // The slot after the one that takes the remainder gets nothing more.
    auto give_rest = [&](int i, int rest) {
        for (int j = i; j < 4; ++j) s.percent[j].clear();
        if (rest > 0) {
            s.percent[i] = QString::number(rest);
            s.stepRanOn[i] = s.percent[i];
        }
    };
    bool ok = false;
    const int p = percent_of(s.percent[slot], &ok);
    switch (slot) {
        case 0:
            if (!ok || p > 100) return QStringLiteral("Omylom ste zadali nesprávny údaj. \rSkúste zadať údaj znovu.");
            give_rest(1, 100 - p);
            break;
        case 1: {
            const int maximum = 100 - percent_of(s.percent[0]);
            if (!ok || p > maximum) return maximum_message(maximum, maxSuffix);
            give_rest(2, maximum - p);
            break;
        }
        case 2: {
            const int maximum = 100 - percent_of(s.percent[0]) - percent_of(s.percent[1]);
            if (!ok || p > maximum) return maximum_message(maximum, maxSuffix);
            give_rest(3, maximum - p);
            break;
        }
        default:
            break;
    }
    s.stepRanOn[slot] = s.percent[slot];
    fill_amounts(s, price);
    return {};
}

}  // namespace

QString leave_share_percent(PayerShares &s, int slot, const QString &price, const QString &minutes, const QString &maxSuffix)
{
    if (slot < 0 || slot > 3) return {};
    // An emptied percentage keeps nothing of its step, so the same
    // percentage typed again runs it anew.
    if (s.percent[slot].isEmpty()) {
        s.stepRanOn[slot].clear();
        return {};
    }
    if (price.isEmpty() || minutes.isEmpty()) return {};
    // Slots 2 and 3 take their share of what the slots before them left.
    if ((slot == 1 || slot == 2) && s.percent[0].isEmpty()) return {};
    if (slot == 2 && s.percent[1].isEmpty()) return {};
    // Passing a split again (Enter or Tab through its fields) is no change.
    if (s.percent[slot] == s.stepRanOn[slot]) return {};
    return run_share_step(s, slot, price, maxSuffix);
}

void leave_share_amount(PayerShares &s, int slot, const QString &price)
{
    if (slot < 0 || slot > 3) return;
    // A text that is no amount stays as typed: the recording names it.
    const QString typed = s.amount[slot].trimmed();
    if (!typed.isEmpty() && !Money::isBeyondBound(typed))
        if (const auto value = Money::tryParse(typed)) s.amount[slot] = amount_text(value->rounded(2));
    if (!price.isEmpty()) fill_amounts(s, price);
}

QString payer_total_refusal(PaidLeg leg, Money price, const std::array<Money, 4> &amounts)
{
    Money total;
    bool charged = false;
    for (const Money &a : amounts) {
        const Money cents = a.rounded(2);
        total += cents;
        charged = charged || cents.isPositive();
    }
    const Money cost = price.rounded(2);
    if (!charged || total == cost) return {};
    static const QString payers[] = {QStringLiteral("Sumy platiteľov vetroňa"), QStringLiteral("Sumy platiteľov vlečného lietadla"),
                                     QStringLiteral("Sumy platiteľov")};
    static const QString prices[] = {QStringLiteral("cene za vetroň"), QStringLiteral("cene za vlečnú"), QStringLiteral("cene letu")};
    const int i = static_cast<int>(leg);
    return QStringLiteral("%1 spolu (%2) sa nerovnajú %3 (%4).\rOpravte, prosím, sumy platiteľov tak, aby spolu dali cenu.")
        .arg(payers[i], amount_text(total), prices[i], amount_text(cost));
}

QString recompute_share_amounts(PayerShares &s, const QString &price, const QString &maxSuffix, int *refusedSlot)
{
    if (price.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            if (!typed_over(s, i)) set_amount(s, i, QString());
        return {};
    }
    for (int i = 0; i < 4; ++i)
        if (s.percent[i].isEmpty()) s.stepRanOn[i].clear();
    // The steps that could not run without a price (their percentages were
    // changed and left before it was known) run now, slot by slot on the
    // percentages as typed, as they would have run then: a split typed
    // early is completed instead of charging part of the price to nobody.
    const std::array<QString, 4> typed = s.percent;
    for (int i = 0; i < 3 && !typed[i].isEmpty(); ++i) {
        s.percent[i] = typed[i];
        if (s.percent[i] == s.stepRanOn[i]) continue;
        const QString refusal = run_share_step(s, i, price, maxSuffix);
        if (!refusal.isEmpty()) {
            if (refusedSlot) *refusedSlot = i;
            return refusal;
        }
    }
    // A split that adds up, set by the program, is passed again without
    // being rewritten.
    if (completing_slot(s) >= 0)
        for (int i = 0; i < 4; ++i) s.stepRanOn[i] = s.percent[i];
    fill_amounts(s, price);
    return {};
}

}  // namespace velmora
