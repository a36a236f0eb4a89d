/*
 * Builds the logbook list statement and its filters, adds up a pilot's activity in one aggregate
 * query, and writes the activity report. logbook_statement yields the statement and bound values
 * that both pilot_activity and write_pilot_activity_report wrap as a subquery. The report has
 * three sections: the activity sums, the starts and minutes per registration, and the flight list
 * with the chosen columns plus eight flag columns. Each section runs its own query over the same
 * statement.
 */
#include "flights/logbook.h"

#include <QStringList>

#include "core/base/report.h"
#include "core/base/value_texts.h"
#include "core/db/sql_functions.h"
#include "flights/flights_list.h"

namespace velmora {

// Ends with a space and no WHERE; logbook_statement appends the WHERE clause and its conditions.
QString logbook_list_sql()
{
    return QStringLiteral("SELECT zapisnik.datum, ") + clock_time(QStringLiteral("zapisnik.cas_od")) +
           QStringLiteral(" AS cas_od, zapisnik.miesto_vzletu, ") + clock_time(QStringLiteral("zapisnik.cas_do")) +
           QStringLiteral(
               " AS cas_do, zapisnik.miesto_pristatia, lietadlo.imatrikulacia, typ_lietadla.text_ AS typ_lietadla_text_, "
               "typ_vlastnictva.text_ AS typ_vlastnictva_text_, osoba.ID, osoba.priezvisko, osoba.meno, osoba.JIK, zapisnik.osoba2, "
               "typ_letu.text_ AS typ_letu_text_, typ_druhu_letu.text_ AS typ_druhu_letu_text_, typ_ulohy.text_ AS typ_ulohy_text_, "
               "typ_startu.text_ AS typ_startu_text_, zapisnik.pocet_startov, zapisnik.minuty_letu, zapisnik.poznamka, "
               "zapisnik.instruktorsky_let, zapisnik.prelet, zapisnik.aerovlek, zapisnik.navijak, zapisnik.preskusanie, zapisnik.nehoda, "
               "zapisnik.nalet_km, zapisnik.noc, zapisnik.kniha, lietadlo.id_typ_vlastnictva, lietadlo.spojene_pole, "
               "zapisnik.id_druh_letu, zapisnik.id_lietadlo, zapisnik.id_zapisnik, zapisnik.id_platba, zapisnik.rulez, "
               "zapisnik.id_typ_ulohy, zapisnik.id_typ_startu, zapisnik.id_typ_letu, lietadlo.id_typ_lietadla, zapisnik.id_skupina "
               "FROM zapisnik LEFT JOIN lietadlo ON zapisnik.id_lietadlo = lietadlo.ID "
               "LEFT JOIN typ_lietadla ON lietadlo.id_typ_lietadla = typ_lietadla.id "
               "LEFT JOIN typ_vlastnictva ON lietadlo.id_typ_vlastnictva = typ_vlastnictva.id "
               "LEFT JOIN osoba ON zapisnik.ID = osoba.ID "
               "LEFT JOIN typ_letu ON zapisnik.id_typ_letu = typ_letu.id "
               "LEFT JOIN typ_druhu_letu ON zapisnik.id_druh_letu = typ_druhu_letu.ID "
               "LEFT JOIN typ_ulohy ON zapisnik.id_typ_ulohy = typ_ulohy.id "
               "LEFT JOIN typ_startu ON zapisnik.id_typ_startu = typ_startu.id ");
}

// The pilot and logbook conditions apply only when member is positive; without a member, kniha is
// ignored and every pilot's rows stay. The values are added in placeholder order: member, kniha,
// then the date filter's own values.
ListStatement logbook_statement(qint64 member, int kniha, const DateFilter &filter)
{
    ListStatement s;
    QString where = QStringLiteral("(zapisnik.datum IS NOT NULL)");
    if (member > 0) {
        where += QStringLiteral(" AND (zapisnik.ID = ?)");
        s.params << member;
        if (kniha != kBothLogbooks) {
            where += QStringLiteral(" AND (zapisnik.kniha = ?)");
            s.params << kniha;
        }
    }
    append_date_filter(where, s.params, filter, QStringLiteral("zapisnik.datum"));
    s.sql = logbook_list_sql() + QStringLiteral("WHERE ") + where;
    return s;
}

// Nine conditions times five sums give 45 columns in one query. A row with kniha 0 or NULL counts
// as glider, any other kniha as motor. For example, a book-1 crossing of 40 minutes adds 40 to
// both all.Mm and crossCountry.Mm.
PilotActivity pilot_activity(const Db &db, const QString &listSql, const QVariantList &params)
{
    // Each block: five conditional sums over the rows meeting its condition.
    static const char *const kConditions[] = {
        "1 = 1", "r.prelet", "r.preskusanie", "r.instruktorsky_let", "r.aerovlek", "r.navijak", "r.noc", "r.id_skupina <> 0", "r.nehoda"};
    QStringList sums;
    for (const char *c : kConditions) {
        const QString cond = QLatin1String(c);
        for (const auto &[glider, column] : {std::pair{true, "pocet_startov"}, std::pair{true, "minuty_letu"}, std::pair{true, "nalet_km"},
                                             std::pair{false, "pocet_startov"}, std::pair{false, "minuty_letu"}})
            sums << QStringLiteral("sum(CASE WHEN (%1) AND COALESCE(r.kniha, 0) %2 0 THEN r.%3 ELSE 0 END)")
                        .arg(cond, glider ? QStringLiteral("=") : QStringLiteral("<>"), QLatin1String(column));
    }
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + listSql + QStringLiteral(") r"), params);
    PilotActivity a;
    // Must stay in the order of kConditions: the columns are read back five per block in that
    // order.
    ActivitySums *blocks[] = {&a.all, &a.crossCountry, &a.check, &a.instructor, &a.aerotow, &a.winch, &a.night, &a.group, &a.accident};
    // An aggregate returns a row even over no flights; without one the sums stay 0.
    if (!q.next()) return a;
    int i = 0;
    for (ActivitySums *b : blocks) {
        b->G = int_of(q.value(i++));
        b->Gm = int_of(q.value(i++));
        b->Gk = int_of(q.value(i++));
        b->M = int_of(q.value(i++));
        b->Mm = int_of(q.value(i++));
    }
    return a;
}

}  // namespace velmora

namespace velmora {
namespace {

// The number as a table cell; hours below shows minutes through minutes_to_hhmm, which takes the
// count as text.
QString cell(qint64 n) { return QStringLiteral("<td>") + QString::number(n) + QStringLiteral("</td>"); }
QString hours(qint64 minutes) { return QStringLiteral("<td>") + minutes_to_hhmm(QString::number(minutes)) + QStringLiteral("</td>"); }

// A row of cells whose last one closes the row.
void row(HtmlReport &r, const QString &title, const QStringList &cells, const QString &open = QStringLiteral("<tr>"))
{
    // Callers may pass "</tr><tr>" as open to close a row left open before this one.
    r.addHtml(open);
    r.addHtml(QStringLiteral("<td>") + title + QStringLiteral("</td>"));
    // Only the last cell closes the row, so a call with no cells leaves the row open.
    for (int i = 0; i < cells.size(); ++i) r.addHtml(cells[i] + (i + 1 == cells.size() ? QStringLiteral("</tr>") : QString()));
}

// A heading row with one number and no duration or km columns.
void single(HtmlReport &r, const QString &title, qint64 n)
{
    r.addHtml(QStringLiteral("<tr>"));
    r.addHtml(QStringLiteral("<td>") + title + QStringLiteral("</td>"));
    r.addHtml(cell(n));
    r.addHtml(QStringLiteral("</tr>"));
}

void glider_row(HtmlReport &r, const ActivitySums &s, const QString &open = QStringLiteral("<tr>"))
{
    // The glider row carries km as a fourth cell; the motor row has only starts and minutes.
    row(r, QStringLiteral(" - bezmotorový"), {cell(s.G), cell(s.Gm), hours(s.Gm), cell(s.Gk)}, open);
}

void motor_row(HtmlReport &r, const ActivitySums &s, const QString &open = QStringLiteral("<tr>"))
{
    row(r, QStringLiteral(" - motorový"), {cell(s.M), cell(s.Mm), hours(s.Mm)}, open);
}

void standard_rows(HtmlReport &r, const ActivitySums &s)
{
    glider_row(r, s);
    motor_row(r, s);
    row(r, QStringLiteral(" CELKOVO "), {cell(s.T()), cell(s.Tm()), hours(s.Tm())});
}

// SQLite hands dates back as ISO text; the list shows them as the program does.
QString display(const QString &field, const QVariant &v)
{
    // Only the datum field is reformatted; every other value shows as its text.
    return field == QLatin1String("datum") ? format_date(date_of(v)) : v.toString();
}

// A flag counts as set when it is non-zero or reads as "true", so any group id other than 0 marks
// Skupina.
bool is_set(const QVariant &v) { return int_of(v) != 0 || v.toString() == QStringLiteral("true"); }

}  // namespace

QString write_pilot_activity_report(const Db &db, const ActivityReportInput &in, bool autoOpen,
                                    const std::function<void(int row)> &rowWritten)
{
    // Named after the member for a one-pilot report, else after the whole logbook list.
    HtmlReport r(in.oneMember ? QStringLiteral("zapisnik_") + in.surname + u'_' + in.firstName : QStringLiteral("zapisnik_letov"));
    // When the report cannot be started nothing is written and the empty path is returned.
    if (!r.start(in.caption)) return QString();
    r.addHtml(QStringLiteral("<h2 class=\"h2nav\">Prehľad činnosti pilota</h2>"));
    r.beginTable({QStringLiteral("Let"), QStringLiteral("Počet štartov"), QStringLiteral("Nálet (min.) "), QStringLiteral("Nálet (hod.) "),
                  QStringLiteral("Nálet (KM) ")});
    // Computed once over the whole filtered statement; every row of this table reads from it.
    const PilotActivity a = pilot_activity(db, in.list.sql, in.list.params);
    // The instructor's heading row stays open for its sums; the row after
    // it closes it. Every other row opens after a row already closed.
    const QString next = QStringLiteral("</tr><tr>");
    standard_rows(r, a.all);
    single(r, QStringLiteral("Prelet"), a.crossCountry.G);
    standard_rows(r, a.crossCountry);
    single(r, QStringLiteral("Preskúšanie"), a.check.T());
    standard_rows(r, a.check);
    const ActivitySums &i = a.instructor;
    // This heading takes four cells but does not close its row; glider_row, opened with next,
    // closes it.
    r.addHtml(QStringLiteral("<tr>"));
    r.addHtml(in.oneMember ? QStringLiteral("<td>Inštruktor</td>") : QStringLiteral("<td>S inštruktorom na palube</td>"));
    for (const QString &c : {cell(i.T()), cell(i.Tm()), hours(i.Tm()), cell(i.Gk)}) r.addHtml(c);
    glider_row(r, i, next);
    motor_row(r, i);
    row(r, QStringLiteral("Aerovlekový štart"), {cell(a.aerotow.T()), cell(a.aerotow.Tm()), hours(a.aerotow.Tm())});
    // The aerotow sums are split by book: glider rows are towed flights, motor rows are tows
    // flown.
    row(r, QStringLiteral(" - ako vlečený"), {cell(a.aerotow.G), cell(a.aerotow.Gm), hours(a.aerotow.Gm)});
    row(r, QStringLiteral(" - ako vlekár"), {cell(a.aerotow.M), cell(a.aerotow.Mm), hours(a.aerotow.Mm)});
    single(r, QStringLiteral("Navijákový štart"), a.winch.T());
    row(r, QStringLiteral("Nočný let"), {cell(a.night.T()), cell(a.night.Tm()), hours(a.night.Tm())});
    single(r, QStringLiteral("Skupina"), a.group.T());
    single(r, QStringLiteral("Začal/skončil nehodou"), a.accident.T());
    r.endTable();
    r.addHtml(QStringLiteral("<br /><br />"));

    // Runs of one registration in the list's own order, registration last.
    r.addHtml(QStringLiteral("<h2 class=\"h2nav\">Nálet podľa typu lietadla</h2>"));
    r.addHtml(QStringLiteral("<table class=\"style\">"));
    r.addHtml(QStringLiteral("<tr class=\"zahlavie\">"));
    for (const char *t : {"<th>Lietadlo</th>", "<th>Počet štartov</th>", "<th>Nálet (min.) </th>", "<th>Nálet (hod.) </th></tr>"})
        r.addHtml(QString::fromUtf8(t));
    const QString registrations = slovak_order(db, QStringLiteral("q.imatrikulacia"));
    // The list's own order comes first, so one registration can form several runs: A, A, B, A
    // writes A with 2 flights, then B, then A again.
    const QString order = in.orderBy.isEmpty() ? registrations : in.orderBy + QStringLiteral(", ") + registrations;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT imatrikulacia, pocet_startov, minuty_letu FROM (") + in.list.sql + QStringLiteral(") q ORDER BY ") + order,
        in.list.params);
    QString registration;
    qint64 starts = 0, minutes = 0;
    bool first = true;
    auto writeRun = [&] { row(r, html_escape(registration), {cell(starts), cell(minutes), hours(minutes)}); };
    while (q.next()) {
        const QString reg = q.value(0).toString();
        if (first) {
            registration = reg;
            first = false;
        } else if (reg != registration) {
            writeRun();
            registration = reg;
            // Sums restart for each run; they are written only when the registration changes or
            // after the last row.
            starts = minutes = 0;
        }
        starts += int_of(q.value(1));
        minutes += int_of(q.value(2));
    }
    // The final run is skipped when it has no registration; earlier runs without one are written.
    if (!first && !registration.isEmpty()) writeRun();
    r.endTable();
    r.addHtml(QStringLiteral("<br />"));

    r.addHtml(QStringLiteral("<h2 class=\"h2nav\">Zoznam letov pilota</h2>"));
    // Must match the eight flag captions below in count and order; they follow the chosen columns
    // in every row.
    static const char *const kFlags[] = {"instruktorsky_let", "aerovlek",    "navijak", "noc", "nehoda",
                                         "id_skupina",        "preskusanie", "prelet"};
    QStringList captions, fields;
    for (const ListColumn &c : in.columns) {
        captions << c.title;
        fields << c.field;
    }
    captions << QStringLiteral("Inštruktorský let") << QStringLiteral("Aerovlek") << QStringLiteral("Naviják")
             << QStringLiteral("Nočný let") << QStringLiteral("Nehoda") << QStringLiteral("Skupina") << QStringLiteral("Preskúšanie")
             << QStringLiteral("Prelet");
    for (const char *f : kFlags) fields << QLatin1String(f);
    r.beginTable(captions);
    QSqlQuery rows = db.exec(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + in.list.sql +
                                 QStringLiteral(") q") + (in.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + in.orderBy),
                             in.list.params);
    // The chosen columns come first in the query, so the flags are read at positions plain to
    // plain + 7.
    const int plain = int(in.columns.size());
    for (int row = 0; rows.next(); ++row) {
        QStringList texts;
        for (int c = 0; c < plain; ++c) texts << display(fields[c], rows.value(c));
        for (int c = 0; c < 8; ++c) texts << (is_set(rows.value(plain + c)) ? QStringLiteral("Áno") : QString());
        r.addRow(texts);
        // The callback receives the 0-based index of the row just written.
        if (rowWritten) rowWritten(row);
    }
    r.endTable();
    return r.finish(autoOpen);
}

}  // namespace velmora
