#pragma once
// The global date filter of the dated list windows: exclusive lower and upper
// bounds on the column datum, bound as values, never pasted into SQL.
#include <QDate>
#include <QString>
#include <QVariantList>

#include "core/settings/settings.h"

namespace velmora {

struct DateFilter {
    bool active = false;
    QDate lower;  // rows with datum > lower
    QDate upper;  // and datum < upper
};

// From filtrovat_rok (the current year; wins when both are set) or
// filtrovat_vyber (rok_od to rok_do, a text that is not a number counting as
// the current year); inactive when neither is set.
DateFilter build_date_filter(const ProgramSettings &s, const QDate &today);

// The program-wide filter, rebuilt at start and after the settings dialog.
DateFilter &global_date_filter();
// global_date_filter() := build_date_filter(settings(), current date).
void rebuild_global_date_filter();

// "(datum > ? AND datum < ?)" with the two bounds appended to params; empty
// (and nothing appended) when the filter is inactive.
QString date_filter_condition(const DateFilter &f, QVariantList &params, const QString &column = QStringLiteral("datum"));
// Appends " AND " + the condition to a WHERE clause that already holds a
// condition (for example "datum IS NOT NULL").
void append_date_filter(QString &where, QVariantList &params, const DateFilter &f = global_date_filter(),
                        const QString &column = QStringLiteral("datum"));

}  // namespace velmora
