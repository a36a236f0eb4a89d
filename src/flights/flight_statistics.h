#pragma once
// The sixteen ranking statistics over the flights ("Štatistika" >
// "Všeobecná"). Each is one aggregate statement over `let`, so a year of
// flights is ranked by the database and never walked row by row here.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/db.h"

namespace velmora {

inline constexpr int kStatisticsCount = 16;

// The titles in index order: the items of the choice list, the report
// titles, the protocol lines.
QStringList statistic_titles();

// A null date leaves that end of the period open; both null: all flights.
struct StatisticsPeriod {
    QDate from;  // "od", inclusive
    QDate to;    // "do", inclusive
    bool isEmpty() const { return from.isNull() && to.isNull(); }
};

// On the 20th or later this month up to today, else the whole previous month.
StatisticsPeriod default_statistics_period(const QDate &today);

// "za obdobie od 1.5.2024 do 31.5.2024.</br>" or "celkovo.</br>".
QString statistics_period_text(const StatisticsPeriod &period);

struct StatisticRow {
    qint64 value = 0;  // the aggregate: starts, flights or minutes
    QString who;       // pilot's display text, registration or instructor text
};

// The ranking of statistic index (0 to 15): aggregate descending, ties by
// the group key, so both databases give the same order.
QList<StatisticRow> statistic_rows(const Db &db, int index, const StatisticsPeriod &period);

// Minutes statistics show the aggregate also as "hh:mm" and head it "Nálet".
bool is_minutes_statistic(int index);

// The protocol's status of a statistic the database could not rank.
inline constexpr const char *kStatisticFailed = " - CHYBA (štatistiku sa nepodarilo spracovať)";

struct StatisticsProtocol {
    QStringList titles;    // "Memo1"
    QStringList statuses;  // "Memo2", line for line with titles
};

// One statistic: ranks it, writes exports/html/statistika_<index>.html when
// it has rows (opened or announced by autoOpen) and adds its protocol line,
// which names a file that could not be written as failed. A database error
// propagates (DbError).
void daj_statistiku(const Db &db, int index, const QString &title, const StatisticsPeriod &period, bool autoOpen,
                    StatisticsProtocol &protocol);

// Every ticked index in ascending order; the protocol of what was done. A
// statistic that fails in the database is reported once, stands in the
// protocol as failed (kStatisticFailed), and the run goes on with the next.
// The files written are opened or announced together at the end: the ones
// no program took are named in one message.
StatisticsProtocol run_statistics(const Db &db, const QList<int> &ticked, const StatisticsPeriod &period, bool autoOpen);

}  // namespace velmora
