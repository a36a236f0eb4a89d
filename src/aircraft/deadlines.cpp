/*
 * Gathers due items from four sources into one list and writes that list into the terminy table.
 * collect_deadlines builds one DeadlineInterval from the moment of the run and calls the four add_
 * functions in a fixed order, each appending to the same list. It then stable-sorts by date, so
 * items of one date keep the order of their sources. build_deadlines_overview runs the collection
 * through reads_before_write and the rewrite through run_write, and it clears the items whenever
 * either step fails. The text helpers build the captions and messages from that same interval.
 */
#include "aircraft/deadlines.h"

#include <QSqlQuery>
#include <algorithm>

#include "aircraft/aircraft_list.h"
#include "aircraft/aircraft_records.h"
#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/base/value_texts.h"
#include "core/db/backup.h"
#include "core/db/lookups.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

// This is the one table that rewrite_deadlines empties and refills, and that deadlines_list reads
// back.
const QString kTable = QStringLiteral("terminy");

// Rows dated within the interval's days: the time of day is checked by the
// caller, as a date counts from its midnight.
QSqlQuery dated_rows(const Db &db, const QString &sql, const DeadlineInterval &interval)
{
    // The SQL must hold exactly two placeholders, bound to the first and last day. Rows dated on
    // the first day pass these bounds, but contains drops them unless the run happens exactly at
    // midnight.
    return db.exec(sql, {date_value(interval.from.date()), date_value(interval.to.date())});
}

void add_qualifications(const Db &db, const DeadlineInterval &interval, QList<DeadlineItem> &items)
{
    // The LEFT JOINs keep a qualification whose type row or osoba row is absent; its label or
    // member text is then read from NULL.
    QSqlQuery q =
        dated_rows(db,
                   QStringLiteral("SELECT kvalifikacie.datum, typ_kvalifikacie.text_, osoba.spojene_pole, osoba.JIK "
                                  "FROM (kvalifikacie LEFT JOIN typ_kvalifikacie ON kvalifikacie.id_typ_kvalifikacie = "
                                  "typ_kvalifikacie.ID) LEFT JOIN osoba ON kvalifikacie.ID = osoba.ID "
                                  "WHERE kvalifikacie.datum >= ? AND kvalifikacie.datum <= ? ORDER BY kvalifikacie.id_kvalifikacia"),
                   interval);
    while (q.next()) {
        const QDate d = date_of(q.value(0));
        // A row dated on the run's own day fails here, because its midnight lies before the moment
        // of the run.
        if (interval.contains(d))
            items.append({d, q.value(1).toString(), member_display_text(q.value(2).toString(), q.value(3).toString()), QString(), {}});
    }
}

// Birthdays of every member, active or not, in the year of the run only.
void add_birthdays(const Db &db, const DeadlineInterval &interval, QList<DeadlineItem> &items)
{
    // Only the starting year is used. A run on 20 December over 30 days places a 5 January
    // birthday in this year's January, which is before the interval, so it is not listed.
    const int year = interval.from.date().year();
    // Every member with a birth date is read, and the interval is checked in code rather than by
    // the query.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT datum_narodenia, spojene_pole FROM osoba WHERE datum_narodenia IS NOT NULL ORDER BY datum_narodenia"));
    while (q.next()) {
        const QDate birth = date_of(q.value(0));
        // A stored value that gives no valid date is skipped.
        if (!birth.isValid()) continue;
        const QDate d = birthday_in_year(birth, year);
        if (!interval.contains(d)) continue;
        // A round age counts as a jubilee: someone born in 1974 reaches 50 in a 2024 run, so the
        // item reads ÁNO.
        const bool jubilee = (year - birth.year()) % 10 == 0;
        items.append({d, QString::fromUtf8(kBirthdayText), q.value(1).toString(), jubilee ? QStringLiteral("ÁNO") : QStringLiteral("NIE"),
                      int(birth.daysTo(d) / 365)});
    }
}

void add_technical_dates(const Db &db, const DeadlineInterval &interval, QList<DeadlineItem> &items)
{
    QSqlQuery q = dated_rows(db,
                             QStringLiteral("SELECT sposobilost.datum, typ_datumu.text_, lietadlo.imatrikulacia "
                                            "FROM (sposobilost LEFT JOIN typ_datumu ON sposobilost.id_typ_datumu = typ_datumu.id) "
                                            "LEFT JOIN lietadlo ON sposobilost.id_lietadlo = lietadlo.ID "
                                            "WHERE sposobilost.datum >= ? AND sposobilost.datum <= ? ORDER BY sposobilost.id_sposobilost"),
                             interval);
    while (q.next()) {
        const QDate d = date_of(q.value(0));
        // This follows the same filter as qualifications: the SQL bounds by day, and contains
        // drops the run's own day.
        if (interval.contains(d)) items.append({d, q.value(1).toString(), q.value(2).toString(), QString(), {}});
    }
}

// Per aircraft in table order. Engine hours that hold no number skip only
// that aircraft's inspections by hours; its date inspections still count.
void add_inspections(const Db &db, const DeadlineInterval &interval, int hoursAhead, QList<DeadlineItem> &items)
{
    // The inner join leaves out aircraft that have no inspections. Rows come per aircraft and then
    // per inspection, and that order survives the stable sort among items of one date.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT lietadlo.imatrikulacia, lietadlo.motohodiny, prehliadky.hodin, prehliadky.datum, typ_prehliadky.text_ "
                       "FROM (lietadlo INNER JOIN prehliadky ON prehliadky.id_lietadlo = lietadlo.ID) "
                       "LEFT JOIN typ_prehliadky ON prehliadky.id_typ_prehliadky = typ_prehliadky.id "
                       "ORDER BY lietadlo.id_lietadlo, prehliadky.id_dalmady"));
    // An inspection due by hours has no date of its own, so it is listed on the run's day.
    const QDate today = interval.from.date();
    while (q.next()) {
        const QString registration = q.value(0).toString();
        // A non-zero hodin marks an inspection by hours, and its datum is ignored. A zero marks an
        // inspection by date.
        const qint64 every = int_of(q.value(2));
        if (every != 0) {
            const std::optional<qint64> hours = whole_engine_hours(q.value(1).toString());
            // For example, take motohodiny "1245:30", an inspection every 100 hours and hoursAhead
            // 10. 1245 is 55 hours short of 1300, so it is not due. At 1291 it is 9 hours short,
            // so it is due.
            if (hours && inspection_due_by_hours(*hours, every, hoursAhead))
                items.append({today, q.value(4).toString(), registration, QString(), {}});
        } else {
            const QDate d = date_of(q.value(3));
            if (interval.contains(d)) items.append({d, q.value(4).toString(), registration, QString(), {}});
        }
    }
}

}  // namespace

bool DeadlineInterval::contains(const QDate &date) const
{
    // An invalid date, such as one read from an unreadable value, is never inside the interval.
    if (!date.isValid()) return false;
    // The midnight is built in from's time spec, so both bounds compare in the same spec.
    const QDateTime midnight(date, QTime(0, 0), from.timeSpec());
    // Take from as 10 May 14:00 with 30 days, so to is 9 June 14:00. The midnight of 10 May falls
    // before from, so 10 May is out. The midnight of 9 June falls before to, so 9 June is in.
    return from <= midnight && midnight <= to;
}

DeadlineInterval deadline_interval(const QDateTime &now, int days) { return {now, now.addDays(days)}; }

std::optional<qint64> whole_engine_hours(const QString &motohodiny)
{
    // Only the text before the first colon counts: "123:45" gives 123, " 77 " gives 77, and ":30"
    // gives no number.
    const QString hours = motohodiny.section(u':', 0, 0).trimmed();
    bool ok = false;
    const qint64 h = hours.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return h;
}

bool inspection_due_by_hours(qint64 engineHours, qint64 interval, qint64 hoursAhead)
{
    // A zero interval would divide by zero in the next step.
    if (interval == 0) return false;
    const qint64 q = engineHours / interval;
    // The first test finds the next multiple within hoursAhead: with 95 hours, an interval of 100
    // and 10 ahead, 100 - 10 = 90 ≤ 95, so it is due. The second test catches an exact multiple
    // such as 200, where q + 1 already points to 300.
    return (q + 1) * interval - hoursAhead <= engineHours || engineHours == q * interval;
}

QDate birthday_in_year(const QDate &birth, int year)
{
    // QDate(year, 2, 29) is invalid in a year without that day, and contains would then drop the
    // birthday. Using 28 February keeps it.
    if (birth.month() == 2 && birth.day() == 29 && !QDate::isLeapYear(year)) return QDate(year, 2, 28);
    return QDate(year, birth.month(), birth.day());
}

QList<DeadlineItem> collect_deadlines(const Db &db, const QDateTime &now, int days, int hoursAhead)
{
    const DeadlineInterval interval = deadline_interval(now, days);
    QList<DeadlineItem> items;
    add_qualifications(db, interval, items);
    add_birthdays(db, interval, items);
    add_technical_dates(db, interval, items);
    add_inspections(db, interval, hoursAhead, items);
    // The sort is stable so that items sharing a date stay in source order: qualifications,
    // birthdays, technical dates, then inspections.
    std::stable_sort(items.begin(), items.end(), [](const DeadlineItem &a, const DeadlineItem &b) { return a.datum < b.datum; });
    return items;
}

void rewrite_deadlines(const Db &db, const QList<DeadlineItem> &items)
{
    // The delete and all inserts belong to one transaction, so terminy holds either the previous
    // result or the new one.
    Transaction tx(db);
    // Two PCs rewriting at once would otherwise interleave their rows.
    if (db.dialect() == Dialect::PostgreSQL) db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(kTable));
    // Every old row is removed, whatever interval the run that wrote it used.
    db.exec(QStringLiteral("DELETE FROM %1").arg(kTable));
    for (const DeadlineItem &i : items)
        db.insert(kTable, {{QStringLiteral("datum"), date_value(i.datum)},
                           {QStringLiteral("text_"), i.text},
                           {QStringLiteral("kto_co_"), i.whoWhat},
                           {QStringLiteral("jubileum"), text_or_null(i.jubileum)},
                           {QStringLiteral("rokov"), i.rokov ? QVariant(*i.rokov) : QVariant(QMetaType::fromType<int>())}});
    tx.commit();
}

DeadlineRun deadline_run_from_settings()
{
    return {settings().data, current_date_time(), settings().upozornovat_terminy, settings().hodin_prehliadky};
}

DeadlinesOverview build_deadlines_overview(const Db &db, const DeadlineRun &run)
{
    DeadlinesOverview out;
    out.interval = deadline_interval(run.now, run.days);
    // The inputs text days/hoursAhead, for example "30/10", goes with the window and label into
    // any failure report.
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QString::fromLatin1(kDeadlinesLabel),
                           QString::number(run.days) + u'/' + QString::number(run.hoursAhead), false};
    // Reports its own failure; the overview is worth having without it.
    if (!run.databasePath.isEmpty()) compact_and_repair_database(run.databasePath, ctx.window);
    // The body itself never refuses; whether collection counts as done is decided by
    // reads_before_write.
    const bool collected = reads_before_write(db, ctx, [&] {
        out.items = collect_deadlines(db, run.now, run.days, run.hoursAhead);
        return true;
    });
    if (!collected) {
        // Items may be partly filled after a failure, so clearing them keeps the caller from
        // showing a partial list.
        out.items.clear();
        return out;
    }
    if (!run_write(db, ctx, [&] { rewrite_deadlines(db, out.items); })) {
        // These items were collected but not stored, so they are dropped to keep the returned list
        // in agreement with terminy.
        out.items.clear();
        return out;
    }
    out.ok = true;
    // ok is already set, so an empty result is a success that is only announced to the user.
    if (out.items.isEmpty())
        show_message_box(no_deadlines_message(run.days, out.interval), QString::fromLatin1(kProgramTitle), kInformation);
    return out;
}

QString deadlines_caption(const DeadlineInterval &interval)
{
    return QStringLiteral("Prehľad termínov (interval kontroly od ") + format_date(interval.from.date()) + QStringLiteral(" do ") +
           format_date(interval.to.date()) + u')';
}

QString no_deadlines_message(int days, const DeadlineInterval &interval)
{
    return QStringLiteral("Nenašli sa žiadne termíny v sledovanom intervale ") + QString::number(days) +
           QStringLiteral(" dní.\rInterval od ") + format_date(interval.from.date()) + QStringLiteral(" do ") +
           format_date(interval.to.date()) + u'.';
}

QString deadlines_window_label(bool kontrolovatTerminy)
{
    return (kontrolovatTerminy ? QStringLiteral("Pre deaktivovanie") : QStringLiteral("Pre aktivovanie")) +
           QStringLiteral("  automatickej kontroly po štarte použite menu Nastavenia.");
}

ListQuery deadlines_list()
{
    ListQuery q;
    // The column order matches the window's and the report's captions, with the key id_terminy
    // last.
    q.baseSql = QStringLiteral(
        "SELECT terminy.datum, terminy.text_, terminy.kto_co_, terminy.jubileum, terminy.rokov, terminy.id_terminy FROM terminy");
    q.kinds = {{QStringLiteral("datum"), ColumnKind::Date},
               {QStringLiteral("rokov"), ColumnKind::Number},
               {QStringLiteral("id_terminy"), ColumnKind::Number}};
    // Items of one date keep the order they were written in.
    q.order = {{QStringLiteral("datum")}, {QStringLiteral("id_terminy")}};
    return q;
}

QString print_deadlines_report(const QString &title, const QStringList &captions, const QList<QStringList> &rows, int days, bool autoOpen)
{
    // The rows are copied, so the caller's rows keep their zeros. Only a cell that is exactly "0"
    // is emptied, so "0,5" stays as it is.
    QList<QStringList> written = rows;
    for (QStringList &row : written)
        for (QString &cell : row)
            if (cell == u"0") cell.clear();
    return print_list_report(QString::fromLatin1(kDeadlinesReport), title, captions, written, autoOpen,
                             QStringLiteral("<strong>Počet dní kontroly ") + QString::number(days) + QStringLiteral(".</strong>"));
}

}  // namespace velmora
