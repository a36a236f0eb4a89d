#include "flights/price_calc.h"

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

}  // namespace

QString leave_share_percent(PayerShares &s, int slot, const QString &price, const QString &minutes, const QString &maxSuffix)
{
    if (slot < 0 || slot > 3 || s.percent[slot].isEmpty() || price.isEmpty() || minutes.isEmpty()) return {};
    auto share = [&](int i) { s.amount[i] = compute_percent_share_text(s.percent[i], price); };
    // The slot after the one that takes the remainder gets nothing more.
    auto give_rest = [&](int i, int rest) {
        for (int j = i; j < 4; ++j) {
            s.percent[j].clear();
            s.amount[j].clear();
        }
        if (rest > 0) {
            s.percent[i] = QString::number(rest);
            share(i);
        }
    };
    bool ok = false;
    const int p = percent_of(s.percent[slot], &ok);
    switch (slot) {
        case 0:
            for (QString &a : s.amount) a.clear();
            if (!ok || p > 100) return QStringLiteral("Omylom ste zadali nesprávny údaj. \rSkúste zadať údaj znovu.");
            give_rest(1, 100 - p);
            share(0);
            break;
        case 1: {
            if (s.percent[0].isEmpty()) return {};
            for (int j = 1; j < 4; ++j) s.amount[j].clear();
            const int maximum = 100 - percent_of(s.percent[0]);
            if (!ok || p > maximum) return maximum_message(maximum, maxSuffix);
            give_rest(2, maximum - p);
            share(1);
            break;
        }
        case 2: {
            if (s.percent[0].isEmpty() || s.percent[1].isEmpty()) return {};
            for (int j = 2; j < 4; ++j) s.amount[j].clear();
            const int maximum = 100 - percent_of(s.percent[0]) - percent_of(s.percent[1]);
            if (!ok || p > maximum) return maximum_message(maximum, maxSuffix);
            give_rest(3, maximum - p);
            share(2);
            break;
        }
        default:
            share(3);
            break;
    }
    return {};
}

void recompute_share_amounts(PayerShares &s, const QString &price)
{
    for (int i = 0; i < 4; ++i) {
        if (s.percent[i].isEmpty() || price.isEmpty())
            s.amount[i].clear();
        else
            s.amount[i] = compute_percent_share_text(s.percent[i], price);
    }
}

}  // namespace velmora
