#pragma once
// The aircraft list without its window: the list query, the filter panel's
// choices as conditions of the list SQL builder, the aircraft counts of the
// national report, and the HTML reports of the aircraft lists (the list
// itself, technical numbers, inspections), written from the texts a grid
// shows.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kAircraftListWindow = "z_lietadlo";
inline constexpr const char *kAircraftListCaption = "Správa lietadiel";
inline constexpr const char *kAircraftListReport = "lietadla";
inline constexpr const char *kAircraftListExport = "zoznam_lietadiel";

// The kind choice of the filter panel: the eleven kinds of an aircraft
// (0 to 10), then "VŠETKY", which adds no kind condition.
inline constexpr int kAllAircraftKinds = 11;

// The aircraft with their type and ownership labels (named typ_lietadla and
// typ_vlastnictva, as both tables call their label text_), opening ordered
// by registration when autoSort (the setting auto_zoradovanie).
ListQuery aircraft_list_query(bool autoSort);
// "Zoradiť preddefinovane": by registration, ascending.
QList<SortKey> aircraft_predefined_order();

struct AircraftFilterChoices {
    int kind = -1;           // 0..10 a kind, kAllAircraftKinds "VŠETKY", -1 none chosen
    bool towPlane = false;   // "vlečné lietadlo"
    bool aerobatic = false;  // "akrobatické"
    bool ifr = false;        // "IFR výbava"
    // The column filter's criteria ("field = value") in list order.
    QList<FilterCondition> criteria;
};

// "Aktivovať": the panel's conditions, joined by AND, in the panel's order
// (kind, tow plane, IFR, aerobatic, criteria). No condition means the
// filter is off, as "Deaktivovať" leaves it.
QList<FilterCondition> aircraft_filter_conditions(const AircraftFilterChoices &choices);

// The number of aircraft of category n (1 to 9), inactive ones included:
// kinds 0-5, the same aerobatic, kind 6, kind 6 aerobatic, kind 7, kind 7
// aerobatic, kinds 8, 9 and 10. Any other n gives 0 without a query.
int daj_cislo(const Db &db, int n);

// A list report: the title line, one table of the visible columns' titles
// and the rows' display texts, every value escaped, then afterTable (markup
// written as given). Writes
// exports/html/<baseName>.html and opens it (autoOpen, the setting
// auto_spustanie_tlace) or announces it; the path, or "" when nothing was
// written.
QString print_list_report(const QString &baseName, const QString &title, const QStringList &captions, const QList<QStringList> &rows,
                          bool autoOpen, const QString &afterTable = QString());

}  // namespace velmora
