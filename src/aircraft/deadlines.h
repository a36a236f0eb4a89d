#pragma once
// The due-dates overview: what falls due in the coming days, collected from
// the members' tracked data (kvalifikacie), their birthdays, the aircraft's
// dated technical records (sposobilost) and their inspections by date or by
// engine hours (prehliadky), then written into the scratch table terminy.
//
// Every item is collected first; terminy is then rewritten in one
// transaction, so it always holds one complete result: a failure leaves the
// last one, and two PCs running at once never mix their rows.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kDeadlinesWindow = "z_sprava";
inline constexpr const char *kDeadlinesReport = "sprava";
inline constexpr const char *kDeadlinesXmlExport = "prehlad_terminov";
inline constexpr const char *kDeadlinesCsvExport = "zoznam_terminov";
inline constexpr const char *kDeadlinesLabel = "build_deadlines_overview";
inline constexpr const char *kBirthdayText = "narodeniny";

// From the moment of the run (date and time) to the same moment the given
// number of days later; a date counts from its midnight, so an item dated
// today is already out and one dated on the last day is in.
struct DeadlineInterval {
    QDateTime from, to;
    bool contains(const QDate &date) const;
};
DeadlineInterval deadline_interval(const QDateTime &now, int days);

// One row of terminy.
struct DeadlineItem {
    QDate datum;
    QString text;              // text_: the type's label, or "narodeniny"
    QString whoWhat;           // kto_co_: the member's display text or the registration
    QString jubileum;          // birthdays: "ÁNO" or "NIE"; otherwise empty
    std::optional<int> rokov;  // birthdays: the age reached
    bool operator==(const DeadlineItem &) const = default;
};

// The whole engine hours of motohodiny ("123:45" gives 123, digits alone
// are whole hours); nullopt when there is no number before ":".
std::optional<qint64> whole_engine_hours(const QString &motohodiny);
// An inspection every interval hours is due when the next multiple of the
// interval is at most hoursAhead away, or when the engine hours are exactly
// a multiple (0 included).
bool inspection_due_by_hours(qint64 engineHours, qint64 interval, qint64 hoursAhead);
// The birthday in the given year; 29 February is 28 February in a year
// without it.
QDate birthday_in_year(const QDate &birth, int year);

// Every item of the interval that starts at now and lasts days, with
// inspections by hours announced hoursAhead engine hours early; ordered by
// date, items of one date in the order of their sources. Throws DbError.
QList<DeadlineItem> collect_deadlines(const Db &db, const QDateTime &now, int days, int hoursAhead);
// Replaces every row of terminy with the items; joins the caller's
// transaction. PostgreSQL: the table is locked first. Throws DbError.
void rewrite_deadlines(const Db &db, const QList<DeadlineItem> &items);

struct DeadlineRun {
    QString databasePath;  // compacted before every run; "" for none
    QDateTime now;
    int days = 30;        // upozornovat_terminy
    int hoursAhead = 10;  // hodin_prehliadky
};
// The club database of the settings, the clock and the settings
// upozornovat_terminy and hodin_prehliadky.
DeadlineRun deadline_run_from_settings();

struct DeadlinesOverview {
    bool ok = false;  // false: the failure has been reported
    DeadlineInterval interval;
    QList<DeadlineItem> items;
};
// build_deadlines_overview: compacts the database (a failure there is
// reported and the run goes on), collects the items and rewrites terminy in
// one transaction. A failure rolls back and is reported once under the main
// window's name. Without any item the user is told so. The caller shows the
// list when ok and there are items.
DeadlinesOverview build_deadlines_overview(const Db &db, const DeadlineRun &run);

// "Prehľad termínov (interval kontroly od d.M.yyyy do d.M.yyyy)"
QString deadlines_caption(const DeadlineInterval &interval);
// "Nenašli sa žiadne termíny v sledovanom intervale N dní.\rInterval od … do …."
QString no_deadlines_message(int days, const DeadlineInterval &interval);
// The window's label: how to switch the check at start off or on.
QString deadlines_window_label(bool kontrolovatTerminy);
// The rows of terminy by date, items of one date in the order written; the
// table's own key id_terminy comes last, for the window to hide.
ListQuery deadlines_list();

// "sprava.html": the list report with a cell reading "0" written empty (an
// empty cell stays in its column), then "Počet dní kontroly N.".
QString print_deadlines_report(const QString &title, const QStringList &captions, const QList<QStringList> &rows, int days, bool autoOpen);

}  // namespace velmora
