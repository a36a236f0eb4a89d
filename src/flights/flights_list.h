#pragma once
// The queries and sums behind the flights list and the flight payments list.
// The windows filter and sort in SQL; what they add up is added up here, in
// SQL over the filtered list, so twenty years of flights never travel to
// the window to be counted.
#include <QList>
#include <QString>
#include <QVariantList>

#include "core/db/db.h"

namespace velmora {

// The flights of both logbooks with their aircraft, pilot and code labels.
// Labels of the code tables, which all share the column name text_, are
// named after their table: typ_lietadla_text_, typ_letu_text_, ...
QString flights_list_sql();
// A clock-time column as the lists show and order it ("09:05").
QString clock_time(const QString &column);
// The payment rows of one payment group (one bound value: the group).
QString flight_payments_sql();

struct FlightTotals {
    qint64 starts = 0, minutes = 0, km = 0;
};
struct AircraftTotals {
    QString registration;
    qint64 starts = 0, minutes = 0, km = 0;
};

// listSql: a statement whose output has the columns pocet_startov,
// minuty_letu, nalet_km (and imatrikulacia), with its bound values.
FlightTotals flight_totals(const Db &db, const QString &listSql, const QVariantList &params);
// Per registration, in registration order. The last group is left out when
// its minutes or starts are 0 or it has no registration; the others stay.
QList<AircraftTotals> aircraft_totals(const Db &db, const QString &listSql, const QVariantList &params);

// "Zmazať" on the tow plane's row of an aerotow: the refusal naming its
// glider flight; "" when no glider flight links the row (it is then
// deleted as a motor flight of its own).
QString tow_row_refusal(const Db &db, qint64 towFlightId);

}  // namespace velmora
