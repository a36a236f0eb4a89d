#pragma once
// Tracked member data (kvalifikacie): dated items such as qualifications and
// licences, each of a type from typ_kvalifikacie. The write routines check
// their input as the dialog does, run in one transaction without lock retry
// and report a failure under their own label.
#include <QString>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kTrackedDataWindow = "z_kvalifikacia";
inline constexpr const char *kTrackedDataDialogCaption = "Detail kvalifikácie, licencie alebo termínu k pilotovi";
inline constexpr const char *kTrackedDataDeleteQuestion = "Skutočne si prajete vymazať zvolený záznam?\r";
inline constexpr const char *kTrackedDataDeleteCaption = "Vymazanie záznamu";
inline constexpr const char *kTrackedDataXmlName = "sledovane_udaje";
inline constexpr const char *kTrackedItemGone =
    "Záznam kvalifikácie sa v databáze už nenachádza (bol zmazaný na inom počítači).\rZmeny neboli zapísané.";

// "Prehľad kvalifikácií člena - " + spojene_pole
QString tracked_data_caption(const QString &spojenePole);
// "kvalikacia" + member number: the HTML report's base name.
QString tracked_data_report_name(qint64 memberNumber);
// The member's items with their type label, ordered by date ("Zoradiť
// preddefinovane" restores that order).
ListQuery tracked_data_list(qint64 memberNumber);

// What the dialog collects, as typed: member number, type id and the
// validity date "d.M.yyyy".
struct TrackedItemInput {
    QString memberNumber;
    QString typeId;
    QString date;
};

// "" when the input may be written, else the message that refuses it:
// member, type and date are required, the member and the type must exist and
// the date must be a real date from the year 1800 on.
QString check_tracked_item(const Db &db, const TrackedItemInput &in);

// "nova kvalifikacia": the new row's own key, 0 when nothing was written.
qint64 add_tracked_item(const Db &db, const TrackedItemInput &in);
// "editacia kvalifikacie": true when the row was found and changed; a row
// deleted meanwhile on another PC is told (kTrackedItemGone).
bool change_tracked_item(const Db &db, qint64 key, const TrackedItemInput &in);
// "zmazanie kvalifikacie": the caller has asked kTrackedDataDeleteQuestion.
// True when committed; a row already deleted on another PC is told
// (kTrackedItemGone) and gives false.
bool delete_tracked_item(const Db &db, qint64 key);

}  // namespace velmora
