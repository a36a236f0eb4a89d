#pragma once
// The logbook list ("Správa zápisníkov") and the sums of the pilot activity
// report. The sums are one aggregate statement over the list's own rows, so
// whatever the window shows (member, logbook, date filter, panel filter) is
// what the report adds up.
#include <QString>
#include <QVariantList>
#include <functional>

#include "core/db/db.h"
#include "core/settings/date_filter.h"

namespace velmora {

// kniha of show_logbook_window: both logbooks.
inline constexpr int kBothLogbooks = 2;

// The personal logbook rows with their aircraft, member and code labels.
// Labels of the code tables, which all share the column name text_, are
// named after their table, as in the flights list.
QString logbook_list_sql();

struct ListStatement {
    QString sql;  // without ORDER BY
    QVariantList params;
};

// One member's rows (member > 0), by his number, never by his name, so a
// namesake's flights stay out; kniha 0 or 1 keeps that logbook only; the
// global date filter when it is active.
ListStatement logbook_statement(qint64 member, int kniha, const DateFilter &filter = global_date_filter());

// Sums of a block of the report: glider starts, minutes and km, motor
// starts and minutes (kniha 0 is the glider logbook, any other the motor).
struct ActivitySums {
    qint64 G = 0, Gm = 0, Gk = 0, M = 0, Mm = 0;
    qint64 T() const { return G + M; }
    qint64 Tm() const { return Gm + Mm; }
};

struct PilotActivity {
    ActivitySums all, crossCountry, check, instructor, aerotow, winch, night, group, accident;
};

// The nine blocks over the rows of listSql (with its bound values).
PilotActivity pilot_activity(const Db &db, const QString &listSql, const QVariantList &params);

// The order the list takes after the report, whatever it had before.
// (the aircraft's spojene_pole is the only one the list shows).
inline constexpr const char *kOrderAfterActivityReport = "datum DESC, kniha, spojene_pole";

struct ListColumn {
    QString field;  // the column's name in the list statement
    QString title;  // its grid title
};

struct ActivityReportInput {
    QString caption;  // the window's caption, the report's title
    bool oneMember = false;
    QString surname, firstName;  // of the current row, for the file name
    ListStatement list;          // the rows the list shows, panel filter included
    QString orderBy;             // the list's ORDER BY keys over its rows named "q" (ListQuery::orderKeys; "" for none)
    QList<ListColumn> columns;   // the visible grid columns
};

// "Prehľad činnosti pilota", "Nálet podľa typu lietadla" and "Zoznam letov
// pilota", written whole or not at all; the path, "" when nothing was
// written (the user has been told why). rowWritten is told the number of
// each row of the flight list as it is written, for a progress gauge.
QString write_pilot_activity_report(const Db &db, const ActivityReportInput &in, bool autoOpen,
                                    const std::function<void(int row)> &rowWritten = {});

}  // namespace velmora
