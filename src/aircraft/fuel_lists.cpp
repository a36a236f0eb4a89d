/*
 * Builds the query definitions of the fuel list windows and writes their HTML reports. The
 * drawings and deliveries lists both go through dated_list, which keeps only dated rows inside the
 * global date filter. Every query takes its column kinds from fuel_kinds, so litres and sums sort
 * and filter as amounts and dates as dates. fuel_filter_conditions turns the filter panel into
 * conditions for a ListQuery. The refuelling report reads its first table through
 * fuel_type_totals, straight from the database, and takes its second table from the rows passed
 * in; both it and the main tank report order labels with sort_by_label.
 */
#include "aircraft/fuel_lists.h"

#include <QCollator>
#include <QSqlQuery>
#include <algorithm>

#include "aircraft/technical_records.h"
#include "core/base/value_texts.h"
#include "core/db/sql_functions.h"

namespace velmora {

namespace {

// One map serves the drawings, deliveries and price lists, so a column that two of them share
// sorts and filters the same way in each; litrov and suma are amounts and tankovanie_inde is a
// flag.
QHash<QString, ColumnKind> fuel_kinds()
{
    return {{QStringLiteral("id_phm"), ColumnKind::Number},     {QStringLiteral("datum"), ColumnKind::Date},
            {QStringLiteral("id"), ColumnKind::Number},         {QStringLiteral("id_lietadlo"), ColumnKind::Number},
            {QStringLiteral("id_typ_phm"), ColumnKind::Number}, {QStringLiteral("litrov"), ColumnKind::Money},
            {QStringLiteral("suma"), ColumnKind::Money},        {QStringLiteral("tankovanie_inde"), ColumnKind::Bool},
            {QStringLiteral("id_cena_phm"), ColumnKind::Number}};
}

ListQuery dated_list(const QString &select, bool autoSort, const DateFilter &dates, const QString &dateColumn)
{
    ListQuery q;
    // The IS NOT NULL condition comes first, so undated rows stay out even when the date filter
    // sets no bounds; append_date_filter then adds its own conditions and binds their values in
    // baseParams.
    QString where = dateColumn + QStringLiteral(" IS NOT NULL");
    append_date_filter(where, q.baseParams, dates, dateColumn);
    q.baseSql = select + QStringLiteral(" WHERE ") + where;
    q.kinds = fuel_kinds();
    // true on datum lists the newest first, the same flag refuelling_predefined_order uses for
    // "datum descending".
    if (autoSort) q.order = {{QStringLiteral("datum"), true}};
    return q;
}

// Jet's order of labels: no label first, then letters of any case in
// Slovak order.
void sort_by_label(QList<FuelTypeTotal> &rows)
{
    QCollator collator{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort, so labels the case-insensitive collator finds equal, such as "jet" and "JET",
    // keep the order the query returned them in.
    std::stable_sort(rows.begin(), rows.end(), [&](const FuelTypeTotal &a, const FuelTypeTotal &b) {
        // An empty label goes before any non-empty one; two empty labels compare equal and keep
        // their places.
        if (a.label.isEmpty() != b.label.isEmpty()) return a.label.isEmpty();
        return collator.compare(a.label, b.label) < 0;
    });
}

}  // namespace

ListQuery refuelling_list_query(bool autoSort, const DateFilter &dates)
{
    // Every join is a LEFT JOIN, so a drawing whose member, aircraft or fuel type row is gone
    // still lists, with those columns empty.
    return dated_list(
        QStringLiteral("SELECT PHM.id_PHM, PHM.datum, PHM.ID, osoba.meno, osoba.priezvisko, osoba.JIK, PHM.id_lietadlo, "
                       "typ_lietadla.text_ AS typ_lietadla, lietadlo.imatrikulacia, PHM.id_typ_PHM, typ_PHM.text_ AS typ_PHM, "
                       "PHM.litrov, PHM.suma, PHM.tankovanie_inde "
                       "FROM (((PHM LEFT JOIN osoba ON PHM.ID = osoba.ID) LEFT JOIN lietadlo ON PHM.id_lietadlo = lietadlo.ID) "
                       "LEFT JOIN typ_lietadla ON lietadlo.id_typ_lietadla = typ_lietadla.id) "
                       "LEFT JOIN typ_PHM ON PHM.id_typ_PHM = typ_PHM.id"),
        autoSort, dates, QStringLiteral("PHM.datum"));
}

QList<SortKey> refuelling_predefined_order() { return {{QStringLiteral("datum"), true}, {QStringLiteral("imatrikulacia"), false}}; }

ListQuery deliveries_list_query(bool autoSort, const DateFilter &dates)
{
    return dated_list(QStringLiteral("SELECT tankovanie.datum, typ_PHM.text_ AS typ_PHM, tankovanie.litrov "
                                     "FROM tankovanie LEFT JOIN typ_PHM ON tankovanie.id_typ_PHM = typ_PHM.id"),
                      autoSort, dates, QStringLiteral("tankovanie.datum"));
}

ListQuery fuel_price_list_query(qint64 fuelTypeId)
{
    ListQuery q;
    // suma sorts as an amount; fuel_price_display_kinds shows it as stored.
    q.baseSql = QStringLiteral("SELECT id_cena_PHM, id, id_typ_PHM, suma FROM cena_PHM WHERE id_typ_PHM = ?");
    q.baseParams = {fuelTypeId};
    q.kinds = fuel_kinds();
    // Amounts ascending, and equal amounts then by row key, so a price entered twice lists in key
    // order.
    q.order = {{QStringLiteral("suma")}, {QStringLiteral("id_cena_PHM")}};
    return q;
}

QHash<QString, ColumnKind> fuel_price_display_kinds()
{
    QHash<QString, ColumnKind> kinds = fuel_kinds();
    // insert replaces the Money kind stored under suma; every other column keeps its fuel_kinds
    // kind.
    kinds.insert(QStringLiteral("suma"), ColumnKind::Number);
    return kinds;
}

QString fuel_filter_conditions(const FuelFilterChoices &c, QList<FilterCondition> *conditions)
{
    // Cleared first, so a refusal returns with no conditions and the filter is off rather than
    // half applied.
    conditions->clear();
    // Both dates are checked before any condition is added; a blank date sets no bound, so only
    // typed text that is no date refuses.
    for (const QString &d : {c.from, c.to})
        if (!d.trimmed().isEmpty() && !is_valid_date_text(d.trimmed())) return QString::fromUtf8(kNotDateText);
    // An unticked box adds nothing: drawings made here and elsewhere both pass, not only those
    // made here.
    if (c.elsewhere) conditions->append({QStringLiteral("tankovanie_inde"), FilterCondition::Equal, true});
    // Both bounds are inclusive on datum, so from equal to to keeps the drawings of that one day.
    if (!c.from.trimmed().isEmpty())
        conditions->append({QStringLiteral("datum"), FilterCondition::GreaterOrEqual, parse_date_text(c.from.trimmed())});
    if (!c.to.trimmed().isEmpty())
        conditions->append({QStringLiteral("datum"), FilterCondition::LessOrEqual, parse_date_text(c.to.trimmed())});
    conditions->append(c.criteria);
    return {};
}

QList<FuelTypeTotal> fuel_type_totals(const Db &db)
{
    // The sums cover every PHM row, whatever the list's filter shows; drawings whose fuel type row
    // is gone join to a NULL label and form their own SQL group.
    const QString sql = QStringLiteral(
                            "SELECT typ_PHM.text_, %1, %2 FROM PHM LEFT JOIN typ_PHM ON PHM.id_typ_PHM = typ_PHM.id "
                            "GROUP BY typ_PHM.text_")
                            .arg(exact_sum_sql(db, QStringLiteral("PHM.litrov")), exact_sum_sql(db, QStringLiteral("PHM.suma")));
    QSqlQuery q = db.exec(sql);
    QList<FuelTypeTotal> rows;
    while (q.next()) {
        const QString label = q.value(0).toString();
        // No label and an empty label are one group, as the list shows them.
        auto same = std::find_if(rows.begin(), rows.end(), [&](const FuelTypeTotal &r) { return r.label == label; });
        if (same == rows.end()) {
            // Worked: a NULL group of 10,00 litres and an empty-label group of 5,00 litres arrive
            // as two rows and leave as one empty-label row of 15,00 litres.
            rows.append({label, money_of(q.value(1)), money_of(q.value(2))});
        } else {
            same->litres += money_of(q.value(1));
            same->amount += money_of(q.value(2));
        }
    }
    // Sorting puts the empty-label group at the front, which the removal below relies on.
    sort_by_label(rows);
    // The last group is left out when it has no label; in label order that
    // is only when no drawing has a fuel type.
    if (!rows.isEmpty() && rows.last().label.isEmpty()) rows.removeLast();
    return rows;
}

ReportCell fuel_report_amount(const QString &stored)
{
    const auto m = Money::tryParse(stored.trimmed());
    // An empty or unreadable text becomes the bare "0", not "0,00", the zero total the report's
    // note explains.
    if (stored.trimmed().isEmpty() || !m) return {QStringLiteral("0"), true};
    return ReportCell::amount(*m);
}

QString print_refuelling_report(const Db &db, const QStringList &captions, const QList<QList<ReportCell>> &rows, bool autoOpen)
{
    // The totals are read before the report starts, so table 1 covers the whole database while
    // table 2 holds only the rows passed in.
    const QList<FuelTypeTotal> totals = fuel_type_totals(db);
    HtmlReport report(QString::fromLatin1(kRefuellingReport));
    // A report that cannot start gives "" as its path and writes nothing more.
    if (!report.start(QString::fromUtf8(kRefuellingListCaption))) return {};
    report.addHtml(QStringLiteral("<h2 class=\"h2nav\">Prehľad tankovaní podľa paliva</h2>"));
    report.beginTable({QStringLiteral("Palivo"), QStringLiteral("Spolu litrov"), QStringLiteral("Cena paliva")});
    for (const FuelTypeTotal &t : totals) report.addRow({{t.label, false}, ReportCell::amount(t.litres), ReportCell::amount(t.amount)});
    // beginTable leaves its table open for addRow; this closes it before the second heading.
    report.addHtml(QStringLiteral("</table><br /><br />"));
    report.addHtml(QStringLiteral("<h2 class=\"h2nav\">Prehľad tankovaní</h2>"));
    report.addHtml(
        QStringLiteral("<strong>Pozn:</strong> Keď je uvedená nulová hodnota sumy znamená to, že sa tankovalo na inom letisku.<br />"));
    report.addTable(captions, rows);
    return report.finish(autoOpen);
}

QString print_main_tank_report(const Db &db, bool autoOpen)
{
    // The LEFT JOIN keeps a stock row whose fuel type is gone, under an empty label that
    // sort_by_label puts first.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT typ_PHM.text_, hlavna_nadrz.litrov FROM hlavna_nadrz LEFT JOIN typ_PHM ON hlavna_nadrz.id_typ_PHM = typ_PHM.id"));
    QList<FuelTypeTotal> stock;
    while (q.next()) stock.append({q.value(0).toString(), money_of(q.value(1)), Money()});
    // Without stock rows no report is started and no file is written.
    if (stock.isEmpty()) return {};
    sort_by_label(stock);
    QList<QList<ReportCell>> rows;
    for (const FuelTypeTotal &s : stock) rows.append({{s.label, false}, ReportCell::amount(s.litres)});
    HtmlReport report(QString::fromLatin1(kMainTankReport));
    if (!report.start(QStringLiteral("Aktuálny stav PHM"))) return {};
    report.addTable({QStringLiteral("Typ paliva"), QStringLiteral("Zostatok v litroch")}, rows);
    return report.finish(autoOpen);
}

QString print_consumption_report(const QList<ConsumptionRow> &rows, bool autoOpen)
{
    HtmlReport report(QString::fromLatin1(kConsumptionReport));
    if (!report.start(QString::fromUtf8(kConsumptionCaption))) return {};
    QList<QList<ReportCell>> cells;
    // Rows print in the order given, with no sorting of their own.
    for (const ConsumptionRow &r : rows) cells.append({{r.aircraft, false}, {r.consumption, false}});
    report.addTable({QStringLiteral("Imatrikulácia a typ"), QStringLiteral("Spotreba (litrov/hod.)")}, cells);
    report.addHtml(QStringLiteral(" <p>"));
    report.addHtml(QStringLiteral("° N/A = nedostupné (nie sú lety alebo tankovanie) <br />"));
    report.addHtml(QStringLiteral("° Program neberie do úvahy aktuálny stav nádrže, počíta dáta "));
    report.addHtml(QStringLiteral("z&nbsp;nalietaných hodín a&nbsp;natankovaných litrov. </p>"));
    return report.finish(autoOpen);
}

}  // namespace velmora
