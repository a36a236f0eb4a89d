/*
 * Builds the parts of the aircraft list that have no window. aircraft_list_query gives the list
 * SQL with each column's kind for the list builder. aircraft_filter_conditions turns the filter
 * panel's choices into conditions. daj_cislo counts the aircraft of one report category.
 * print_list_report writes grid texts as an HTML table through HtmlReport.
 */
#include "aircraft/aircraft_list.h"

#include "core/base/report.h"

namespace velmora {

namespace {

// An equality with true, for the boolean flag columns.
FilterCondition is_set(const char *field) { return {QString::fromLatin1(field), FilterCondition::Equal, true}; }

}  // namespace

ListQuery aircraft_list_query(bool autoSort)
{
    ListQuery q;
    q.baseSql = QStringLiteral(
        "SELECT lietadlo.imatrikulacia, typ_lietadla.text_ AS typ_lietadla, typ_vlastnictva.text_ AS typ_vlastnictva, "
        "lietadlo.motohodiny, lietadlo.id_typ_vlastnictva, lietadlo.druh_lietadla, lietadlo.id_lietadlo, lietadlo.ID, "
        "lietadlo.id_typ_lietadla, lietadlo.vlecna, lietadlo.bezmoto, lietadlo.spojene_pole, lietadlo.akrobaticke, lietadlo.ifr, "
        "lietadlo.aktivny_zaznam FROM (lietadlo LEFT JOIN typ_lietadla ON lietadlo.id_typ_lietadla = typ_lietadla.id) "
        "LEFT JOIN typ_vlastnictva ON lietadlo.id_typ_vlastnictva = typ_vlastnictva.id");
    // The key and kind columns are numbers, the flags are booleans, and motohodiny is hours, so
    // the builder treats each column by its kind.
    for (const char *f : {"id_typ_vlastnictva", "druh_lietadla", "id_lietadlo", "id", "id_typ_lietadla"})
        q.kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    for (const char *f : {"vlecna", "bezmoto", "akrobaticke", "ifr", "aktivny_zaznam"})
        q.kinds.insert(QString::fromLatin1(f), ColumnKind::Bool);
    q.kinds.insert(QStringLiteral("motohodiny"), ColumnKind::Hours);
    if (autoSort) q.order = aircraft_predefined_order();
    return q;
}

QList<SortKey> aircraft_predefined_order() { return {{QStringLiteral("imatrikulacia"), false}}; }

QList<FilterCondition> aircraft_filter_conditions(const AircraftFilterChoices &c)
{
    QList<FilterCondition> out;
    // Kind -1 (none chosen) and 11 ("VŠETKY") add no condition; kind 7 adds druh_lietadla = 7.
    if (c.kind >= 0 && c.kind < kAllAircraftKinds) out.append({QStringLiteral("druh_lietadla"), FilterCondition::Equal, c.kind});
    if (c.towPlane) out.append(is_set("vlecna"));
    if (c.ifr) out.append(is_set("ifr"));
    if (c.aerobatic) out.append(is_set("akrobaticke"));
    // The column filter's criteria come after the panel's own conditions.
    out.append(c.criteria);
    return out;
}

int daj_cislo(const Db &db, int n)
{
    // An n outside 1 to 9 gives 0 without a query.
    if (n < 1 || n > 9) return 0;
    struct Category {
        int fromKind, toKind;
        bool aerobatic;
    };
    // Entry n-1 is category n. For n = 2 the query counts kinds 0 to 5 with akrobaticke set. Only
    // categories 2, 4 and 6 add the aerobatic condition.
    static const Category kCategories[] = {{0, 5, false}, {0, 5, true},  {6, 6, false}, {6, 6, true},   {7, 7, false},
                                           {7, 7, true},  {8, 8, false}, {9, 9, false}, {10, 10, false}};
    const Category &c = kCategories[n - 1];
    // Kind ranges are bound as parameters. Inactive aircraft are counted too, as no aktivny_zaznam
    // condition is added.
    QString sql = QStringLiteral("SELECT count(*) FROM lietadlo WHERE druh_lietadla >= ? AND druh_lietadla <= ?");
    QVariantList params{c.fromKind, c.toKind};
    if (c.aerobatic) {
        sql += QStringLiteral(" AND akrobaticke = ?");
        params << true;
    }
    return int(int_of(db.scalar(sql, params)));
}

QString print_list_report(const QString &baseName, const QString &title, const QStringList &captions, const QList<QStringList> &rows,
                          bool autoOpen, const QString &afterTable)
{
    HtmlReport report(baseName);
    // If start fails, nothing is written and the empty path is returned.
    if (!report.start(title)) return {};
    report.beginTable(captions);
    for (const QStringList &row : rows) report.addRow(row);
    report.endTable();
    // afterTable is appended as markup and is not escaped.
    if (!afterTable.isEmpty()) report.addHtml(afterTable);
    return report.finish(autoOpen);
}

}  // namespace velmora
