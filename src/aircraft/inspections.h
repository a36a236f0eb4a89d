#pragma once
// Periodic inspections of an aircraft (table prehliadky), each due every so
// many engine hours (hodin) or on a date (datum). An inspection is by hours
// when hodin is not 0, so a row keeps only the column of its kind: the
// due-dates overview would otherwise take a date inspection for one by
// hours. The write routines check their input as the dialog does, run in one
// transaction without lock retry and report a failure under their own label.
#include <QString>
#include <optional>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kInspectionsWindow = "z_prehliadky";
inline constexpr const char *kInspectionsCaption = "Prehľad periodických prehliadok lietadla";
inline constexpr const char *kInspectionDialog = "d_prehliadka";
inline constexpr const char *kInspectionDialogCaption = "Detail prehliadky";
inline constexpr const char *kInspectionsExport = "periodicke_prehliadky";
inline constexpr const char *kInspectionGone =
    "Prehliadka sa v databáze už nenachádza (bola zmazaná na inom počítači).\rZmeny neboli zapísané.";

// The inspections of one aircraft with its registration, its type's label
// (typ_lietadla) and the inspection type's label (typ_prehliadky), opening
// ordered by hodin.
ListQuery inspections_list(qint64 aircraftNumber);
// "prehliadka_" + aircraft number: the HTML report's base name.
QString inspections_report_name(qint64 aircraftNumber);

// The dialog's "Zvoľte typ prehliadky".
enum class InspectionKind { EngineHours = 0, Date = 1 };  // "motohodiny", "dátum"

// What the dialog collects, as typed; only the field of the chosen kind
// counts.
struct InspectionInput {
    qint64 aircraftNumber = 0;  // id_lietadlo
    InspectionKind kind = InspectionKind::EngineHours;
    QString typeId;  // id of typ_prehliadky
    QString hours;   // the interval in engine hours, up to 5 digits
    QString date;    // "d.M.yyyy"
};

// "" when the input may be written, else the message that refuses it: the
// type and the field of the chosen kind are required, hours are a whole
// number of at least 1 (an interval of 0 would make a date inspection
// without a date), a date must be a real one, the aircraft and the type
// must exist.
QString check_inspection(const Db &db, const InspectionInput &in);

// The stored inspection as "Upraviť" presets the dialog: "dátum" when
// hodin is 0 or empty. nullopt when the row no longer exists.
std::optional<InspectionInput> read_inspection(const Db &db, qint64 key);

// "Pridat prehliadku": the new row's own key, 0 when nothing was written
// (the user has been told).
qint64 add_inspection(const Db &db, const InspectionInput &in);
// "Pridat prehliadku" too: rewrites the row with the key id_dalmady; the
// column of the other kind is emptied. A row deleted meanwhile on another PC
// is told (kInspectionGone) and gives false.
bool change_inspection(const Db &db, qint64 key, const InspectionInput &in);
// "Zmazanie prehliadky": the caller has asked the delete question. True
// when committed; a row already deleted on another PC is told
// (kInspectionGone) and gives false.
bool delete_inspection(const Db &db, qint64 key);

}  // namespace velmora
