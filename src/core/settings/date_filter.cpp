/*
 * Builds the date filter from the program settings, keeps one program-wide copy, and turns a
 * filter into a WHERE condition with bound values. After the settings change,
 * rebuild_global_date_filter has to run before global_date_filter reflects them.
 */
#include "core/settings/date_filter.h"

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/db.h"

namespace velmora {
namespace {

int year_or(const QString &text, int fallback)
{
    bool ok = false;
    // A blank or non-numeric year falls back to the current year.
    const int y = text.trimmed().toInt(&ok);
    return ok ? y : fallback;
}

// The bounds go through the same date parsing as typed dates, so a year
// below 1800 gives the "no date" 1.1.1000 as it always did.
QDate bound(int day, int month, int year) { return parse_date_text(QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year)); }

}  // namespace

DateFilter build_date_filter(const ProgramSettings &s, const QDate &today)
{
    DateFilter f;
    const int year = today.year();
    if (s.filtrovat_vyber) {
        // rok_od 2020 and rok_do 2022 give datum above 31.12.2019 and below 1.1.2023, the whole
        // years 2020 to 2022.
        f.lower = bound(31, 12, year_or(s.rok_od, year) - 1);
        f.upper = bound(1, 1, year_or(s.rok_do, year) + 1);
        f.active = true;
    }
    // Checked second, so the current year overrides a selected range.
    if (s.filtrovat_rok) {
        f.lower = bound(31, 12, year - 1);
        f.upper = bound(1, 1, year + 1);
        f.active = true;
    }
    return f;
}

DateFilter &global_date_filter()
{
    static DateFilter f;
    return f;
}

void rebuild_global_date_filter() { global_date_filter() = build_date_filter(settings(), current_date()); }

QString date_filter_condition(const DateFilter &f, QVariantList &params, const QString &column)
{
    if (!f.active) return {};
    // Lower then upper, in the order of the two placeholders.
    params << date_value(f.lower) << date_value(f.upper);
    return QStringLiteral("(%1 > ? AND %1 < ?)").arg(column);
}

void append_date_filter(QString &where, QVariantList &params, const DateFilter &f, const QString &column)
{
    const QString c = date_filter_condition(f, params, column);
    // An inactive filter adds nothing; an empty or blank where gets the bare condition, anything
    // else is joined with AND.
    if (c.isEmpty()) return;
    where += where.trimmed().isEmpty() ? c : QStringLiteral(" AND ") + c;
}

}  // namespace velmora
