#pragma once
// The fuel lists (drawings "Správa PHM", deliveries to the main tank, the
// prices of a fuel type) and their reports. Sorting and filtering go
// through ListQuery: fields checked against the query's own columns, every
// value and date bound.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "aircraft/fuel.h"
#include "core/base/report.h"
#include "core/db/list_query.h"
#include "core/settings/date_filter.h"

namespace velmora {

inline constexpr const char *kRefuellingListWindow = "z_PHM";
inline constexpr const char *kRefuellingListCaption = "Správa PHM";
inline constexpr const char *kRefuellingExport = "sprava_PHM";
inline constexpr const char *kRefuellingReport = "sprava_PHM";
inline constexpr const char *kDeliveriesListWindow = "z_tankovania";
inline constexpr const char *kDeliveriesListCaption = "Zoznam tankovaní do hlavnej nádrže";
inline constexpr const char *kDeliveriesExport = "export_tankovania";
inline constexpr const char *kDeliveriesReport = "prehlad_tankovani_hlavnej_nadrze";
inline constexpr const char *kMainTankReport = "stav_HL_nadrze";
inline constexpr const char *kFuelPriceListCaption = "Zoznam cien PHM";
inline constexpr const char *kFuelPriceExport = "zoznam_cien_PHM";
inline constexpr const char *kConsumptionReport = "spotreba";
inline constexpr const char *kConsumptionCaption = "Prehľad spotreby";

// The drawings with member, aircraft, aircraft type (typ_lietadla) and fuel
// type (typ_PHM); only dated rows, within the global date filter, newest
// first when autoSort (the setting auto_zoradovanie).
ListQuery refuelling_list_query(bool autoSort, const DateFilter &dates);
// "Zoradiť preddefinovane": datum descending, then the registration.
QList<SortKey> refuelling_predefined_order();
// The deliveries (tankovanie) with the fuel type's label (typ_PHM).
ListQuery deliveries_list_query(bool autoSort, const DateFilter &dates);
// The prices of one fuel type in numeric order: the key id_cena_PHM, the
// index id, the fuel type id_typ_PHM and the price suma.
ListQuery fuel_price_list_query(qint64 fuelTypeId);
// How the price list shows its columns: suma as stored, with all its
// decimals ("1,4567"), since the drawing dialog finds a price by that text.
QHash<QString, ColumnKind> fuel_price_display_kinds();

// The filter panel of a fuel list: "od" and "do" inclusive (either may be
// empty), "tankovalo sa na inom mieste", then the column filter's criteria.
struct FuelFilterChoices {
    QString from, to;  // "d.M.yyyy" as typed
    bool elsewhere = false;
    QList<FilterCondition> criteria;
};
// "" when the dates read, else the refusal (kNotDateText); conditions gets
// the panel's conditions joined by AND (none: the filter is off).
QString fuel_filter_conditions(const FuelFilterChoices &choices, QList<FilterCondition> *conditions);

// Table 1 of "sprava_PHM.html": every drawing in the database, whatever the
// list shows, grouped by the fuel type's label in label order (no label
// first); exact sums of litres and of the recorded totals.
struct FuelTypeTotal {
    QString label;
    Money litres;
    Money amount;
};
QList<FuelTypeTotal> fuel_type_totals(const Db &db);

// A litres or total cell of table 2: "30,50", or "0" when the stored text
// does not read as a number (an empty total of a drawing made elsewhere).
ReportCell fuel_report_amount(const QString &stored);

// "sprava_PHM.html": table 1 from the database, then table 2 of the rows
// shown (captions and cells as the grid shows them). The path, "" when
// nothing was written.
QString print_refuelling_report(const Db &db, const QStringList &captions, const QList<QList<ReportCell>> &rows, bool autoOpen);
// "stav_HL_nadrze.html": nothing (and "") when no type has a stock row.
QString print_main_tank_report(const Db &db, bool autoOpen);
// "spotreba.html" of the consumption window's rows.
QString print_consumption_report(const QList<ConsumptionRow> &rows, bool autoOpen);

}  // namespace velmora
