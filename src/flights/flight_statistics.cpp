/*
 * Ranks members and aircraft from the `let` flight rows by a fixed table of sixteen statistics,
 * each fixing an aggregate, a logbook (kniha), optional aerotow or instructor-flight filters and a
 * grouping. statistic_rows turns one table entry and a date period into a single grouped SQL query
 * and reads back value and name pairs. daj_statistiku writes those rows as an HTML file named
 * after the statistic's index and appends one title and status line to the shared protocol.
 * run_statistics drives the ticked statistics in table order and keeps going when one of them
 * fails in the database.
 */
#include "flights/flight_statistics.h"

#include <algorithm>

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/sql_functions.h"

namespace velmora {
namespace {

// The group picks the grouping key and the join: Pilot groups by let.ID joined to osoba, Aircraft
// by let.id_lietadlo joined to lietadlo, Instructor by the osoba2 text alone.
enum class Group { Pilot, Aircraft, Instructor };

// aggregate is raw SQL text that goes into both the SELECT and the ORDER BY, and
// is_minutes_statistic reads its prefix; the table's index is the statistic number used everywhere
// else.
struct Statistic {
    const char *title;
    const char *aggregate;  // over let
    int book;               // kniha
    bool aerotow;           // only aerotows
    bool instructorFlight;  // only instruktorsky_let (minutes of an instructor)
    Group group;
};

// clang-format off
const Statistic kStatistics[kStatisticsCount] = {
    {"Najviac štartov pilota (bezmotorový let)", "sum(let.pocet_startov)", 0, false, false, Group::Pilot},
    {"Najviac štartov pilota (motorový let)", "count(let.id_let)", 1, false, false, Group::Pilot},
    {"Najviac nalietaných minút pilota (bezmotorový let)", "sum(let.minuty_letu)", 0, false, false, Group::Pilot},
    {"Najviac nalietaných minút pilota (motorový let)", "sum(let.minuty_letu)", 1, false, false, Group::Pilot},
    {"Najviac štartov na lietadle (bezmotorové lietadlo)", "sum(let.pocet_startov)", 0, false, false, Group::Aircraft},
    {"Najviac štartov na lietadle (motorové lietadlo)", "count(let.id_let)", 1, false, false, Group::Aircraft},
    {"Najviac nalietaných minút na lietadle (bezmotorové lietadlo)", "sum(let.minuty_letu)", 0, false, false, Group::Aircraft},
    {"Najviac nalietaných minút na lietadle (motorové lietadlo)", "sum(let.minuty_letu)", 1, false, false, Group::Aircraft},
    {"Najviac aerovlekov ako pilot vlečeného lietadla", "sum(let.pocet_startov)", 0, true, false, Group::Pilot},
    {"Najviac aerovlekov ako pilot vlekár", "count(let.id_let)", 1, true, false, Group::Pilot},
    {"Najviac aerovlekov vlečeného lietadla", "sum(let.pocet_startov)", 0, true, false, Group::Aircraft},
    {"Najviac aerovlekov vlečného lietadla", "count(let.id_let)", 1, true, false, Group::Aircraft},
    {"Najviac štartov inštruktora (bezmotorový let)", "count(let.pocet_startov)", 0, false, false, Group::Instructor},
    {"Najviac štartov inštruktora (motorový let)", "count(let.id_let)", 1, false, false, Group::Instructor},
    {"Najviac minút inštruktora (bezmotorový let)", "sum(let.minuty_letu)", 0, false, true, Group::Instructor},
    {"Najviac minút inštruktora (motorový let)", "sum(let.minuty_letu)", 1, false, true, Group::Instructor},
};
// clang-format on

// The text a flight stores for a member as its second person.
QString display_text_sql(const QString &alias)
{
    // A member with no JIK (NULL or empty) gives spojene_pole alone; otherwise it gives
    // spojene_pole, "/" and JIK, e.g. "X" and "12" give "X/12".
    return QStringLiteral("CASE WHEN %1.JIK IS NULL OR %1.JIK = '' THEN %1.spojene_pole ELSE %1.spojene_pole || '/' || %1.JIK END")
        .arg(alias);
}

// The texts that name an instructor of the logbook in osoba2: his display
// text, and his bare spojene_pole (a rename writes it) unless that shows
// another member. A set, so a flight counts once even for namesakes.
QString instructor_texts_sql(int book, QVariantList &params)
{
    // Book 0 takes members flagged i_bmoto or i_balon, with two placeholders; any other book takes
    // i_moto, with one. bindFlags must push as many values as the flags text has placeholders.
    const QString flags = book == 0 ? QStringLiteral("(%1.i_bmoto = ? OR %1.i_balon = ?)") : QStringLiteral("(%1.i_moto = ?)");
    auto bindFlags = [&] {
        params << true;
        if (book == 0) params << true;
    };
    QString sql = QStringLiteral("SELECT ") + display_text_sql(QStringLiteral("i")) + QStringLiteral(" FROM osoba i WHERE ") +
                  flags.arg(QStringLiteral("i"));
    // Each bindFlags call follows the SQL part it binds, so params keep the order of the
    // placeholders.
    bindFlags();
    // A bare spojene_pole counts only when no other member's display text equals it, so a name
    // cannot credit someone else's flights; UNION also drops duplicate texts.
    sql += QStringLiteral(" UNION SELECT i.spojene_pole FROM osoba i WHERE ") + flags.arg(QStringLiteral("i")) +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM osoba o WHERE o.ID <> i.ID AND ") + display_text_sql(QStringLiteral("o")) +
           QStringLiteral(" = i.spojene_pole)");
    bindFlags();
    return sql;
}

}  // namespace

// The list order matches kStatistics, so a title's position is the statistic index.
QStringList statistic_titles()
{
    QStringList titles;
    for (const Statistic &s : kStatistics) titles << QString::fromUtf8(s.title);
    return titles;
}

// From the 20th on, the period runs from the first of this month to today; before that it is the
// whole previous month. Example: 5 March gives 1 February to 1 February + 27 days in a 28-day
// February; 25 March gives 1 March to 25 March.
StatisticsPeriod default_statistics_period(const QDate &today)
{
    if (today.day() >= 20) return {QDate(today.year(), today.month(), 1), today};
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addDays(first.daysInMonth() - 1)};
}

// A bound that is null is left out of the text, so a period with only a start reads "za obdobie od
// … .".
QString statistics_period_text(const StatisticsPeriod &period)
{
    if (period.isEmpty()) return QStringLiteral("celkovo.</br>");
    QString text;
    if (!period.from.isNull()) text += QStringLiteral("od ") + format_date(period.from) + u' ';
    if (!period.to.isNull()) text += QStringLiteral("do ") + format_date(period.to);
    return QStringLiteral("za obdobie ") + text + QStringLiteral(".</br>");
}

// Six entries (indexes 2, 3, 6, 7, 14, 15) sum minuty_letu; any index outside the table gives
// false.
bool is_minutes_statistic(int index)
{
    return index >= 0 && index < kStatisticsCount && QByteArray(kStatistics[index].aggregate).startsWith("sum(let.minuty");
}

QList<StatisticRow> statistic_rows(const Db &db, int index, const StatisticsPeriod &period)
{
    // An index outside the table yields no rows rather than an error.
    if (index < 0 || index >= kStatisticsCount) return {};
    const Statistic &s = kStatistics[index];
    const QString aggregate = QLatin1String(s.aggregate);
    QVariantList params;
    QString key, shown, from;
    switch (s.group) {
        case Group::Pilot:
            key = QStringLiteral("let.ID");
            shown = QStringLiteral("osoba.spojene_pole, osoba.JIK");
            from = QStringLiteral(" FROM let LEFT JOIN osoba ON osoba.ID = let.ID");
            break;
        case Group::Aircraft:
            key = QStringLiteral("let.id_lietadlo");
            shown = QStringLiteral("lietadlo.imatrikulacia");
            from = QStringLiteral(" FROM let LEFT JOIN lietadlo ON lietadlo.ID = let.id_lietadlo");
            break;
        case Group::Instructor:
            key = QStringLiteral("let.osoba2");
            shown = key;
            from = QStringLiteral(" FROM let");
            break;
    }
    QStringList where{QStringLiteral("let.kniha = ?")};
    // Values are appended in the same order as their placeholders: book, the aerotow and
    // instructor flags, from, to, and last the instructor subquery's flags.
    params << s.book;
    if (s.aerotow) {
        where << QStringLiteral("let.aerovlek = ?");
        params << true;
    }
    if (s.instructorFlight) {
        where << QStringLiteral("let.instruktorsky_let = ?");
        params << true;
    }
    if (!period.from.isNull()) {
        where << QStringLiteral("let.datum >= ?");
        params << date_value(period.from);
    }
    if (!period.to.isNull()) {
        where << QStringLiteral("let.datum <= ?");
        params << date_value(period.to);
    }
    if (s.group == Group::Instructor)
        where << QStringLiteral("let.osoba2 IS NOT NULL AND let.osoba2 IN (") + instructor_texts_sql(s.book, params) + u')';

    // For Instructor key equals shown, so only osoba2 is selected and grouped; otherwise the
    // columns are 0 aggregate, 1 key, then the shown columns from 2 on.
    const QString groupBy = key == shown ? key : key + QStringLiteral(", ") + shown;
    // Rows go from the highest aggregate down; ties are ordered by the key, or for instructors by
    // slovak_order over the osoba2 text.
    const QString sql = QStringLiteral("SELECT ") + aggregate + QStringLiteral(", ") + groupBy + from + QStringLiteral(" WHERE ") +
                        where.join(QStringLiteral(" AND ")) + QStringLiteral(" GROUP BY ") + groupBy + QStringLiteral(" ORDER BY ") +
                        aggregate + QStringLiteral(" DESC, ") + (s.group == Group::Instructor ? slovak_order(db, key) : key);
    QSqlQuery q = db.exec(sql, params);
    QList<StatisticRow> rows;
    while (q.next()) {
        StatisticRow r;
        r.value = int_of(q.value(0));
        switch (s.group) {
            case Group::Pilot:
                // A flight with a NULL let.ID gets an empty name; otherwise spojene_pole (column
                // 2) and JIK (column 3) form the name.
                r.who = q.value(1).isNull() ? QString() : member_display_text(q.value(2).toString(), q.value(3).toString());
                break;
            case Group::Aircraft:
            case Group::Instructor:
                // Aircraft read the registration from column 2; instructors read osoba2 from
                // column 1.
                r.who = q.value(key == shown ? 1 : 2).toString();
                break;
        }
        rows << r;
    }
    return rows;
}

void daj_statistiku(const Db &db, int index, const QString &title, const StatisticsPeriod &period, bool autoOpen,
                    StatisticsProtocol &protocol)
{
    const QList<StatisticRow> rows = statistic_rows(db, index, period);
    // With no rows no file is made, and the protocol says there is nothing to show.
    if (rows.isEmpty()) {
        protocol.titles << title;
        protocol.statuses << QStringLiteral(" - žiadne záznamy na zobrazenie ");
        return;
    }
    const QString name = QStringLiteral("statistika_") + QString::number(index);
    // A file that could not be written is named in the protocol as failed;
    // the user has been told why.
    const auto notWritten = [&] {
        protocol.titles << title;
        protocol.statuses << QStringLiteral(" - CHYBA (súbor ") + name + QStringLiteral(".html sa nepodarilo vytvoriť)");
    };
    HtmlReport report(name);
    // The lambda records the failed file in the protocol; returning its result ends the statistic
    // at the step that failed.
    if (!report.begin()) return notWritten();
    report.addHtml(QStringLiteral("<h3>") + html_escape(title) + QStringLiteral("</h3>"));
    // The period text holds only our own date texts.
    report.addHtml(QStringLiteral("Štatistika spracovaná ") + statistics_period_text(period));
    report.addCreditLine();
    report.addHtml(QStringLiteral("<hr>"));
    report.addHtml(QStringLiteral("<TABLE class=\"style\">"));
    report.addHtml(QStringLiteral("<TR class=\"zahlavie\">"));
    const bool minutes = is_minutes_statistic(index);
    // Minute statistics get two value columns, raw minutes and the same value through
    // minutes_to_hhmm; the others get a single count.
    report.addHtml(minutes ? QStringLiteral("<th>Nálet (min.)</th><th>Nálet (hod.)</th>") : QStringLiteral("<th>Počet</th>"));
    const Group group = kStatistics[index].group;
    // The Pilot and Instructor groups share the "Pilot" heading.
    report.addHtml(group == Group::Aircraft ? QStringLiteral("<th>Imatrikulácia</th>") : QStringLiteral("<th>Pilot</th>"));
    report.addHtml(QStringLiteral("</tr>"));
    for (const StatisticRow &r : rows) {
        report.addHtml(QStringLiteral("<TR>"));
        const QString value = QString::number(r.value);
        report.addHtml(QStringLiteral("<td>") + value + QStringLiteral("</td>") +
                       (minutes ? QStringLiteral("<td>") + minutes_to_hhmm(value) + QStringLiteral("</td>") : QString()));
        // Names come from database text, so they are escaped before they go into the HTML.
        report.addHtml(QStringLiteral("<td>") + html_escape(r.who) + QStringLiteral("</td>"));
        report.addHtml(QStringLiteral("</tr>"));
    }
    report.addHtml(QStringLiteral("</table>"));
    // An empty result from finish means the file was not written.
    if (report.finish(autoOpen).isEmpty()) return notWritten();
    protocol.titles << title;
    protocol.statuses << QStringLiteral(" - OK (súbor ") + name + QStringLiteral(".html)");
}

StatisticsProtocol run_statistics(const Db &db, const QList<int> &ticked, const StatisticsPeriod &period, bool autoOpen)
{
    StatisticsProtocol protocol;
    const QStringList titles = statistic_titles();
    QList<int> order = ticked;
    // Sorting makes the run and the protocol follow table order whatever the ticking order; a
    // repeated index still runs twice.
    std::sort(order.begin(), order.end());
    // The files written are opened or announced together at the end.
    AnnouncementBatch files;
    for (int i : order) {
        // Indexes outside the table are skipped without a protocol line.
        if (i < 0 || i >= kStatisticsCount) continue;
        try {
            daj_statistiku(db, i, titles[i], period, autoOpen, protocol);
        } catch (const DbError &e) {
            // One statistic that cannot be ranked is reported, and named in
            // the protocol as failed; the others still run.
            report_error(QStringLiteral("z_zapisnik"), QStringLiteral("daj_statistiku"), titles[i], e.message());
            protocol.titles << titles[i];
            protocol.statuses << QString::fromUtf8(kStatisticFailed);
        }
    }
    return protocol;
}

}  // namespace velmora
