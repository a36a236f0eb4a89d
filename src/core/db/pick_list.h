#pragma once
// The texts of the pick lists (combo boxes of members, aircraft and code-table
// labels): the display texts that the lookups turn back into ids.
#include <QStringList>

#include "core/db/db.h"

namespace velmora {

// The list kinds.
namespace pick_kinds {
inline constexpr int kGliders = 1;              // active gliders
inline constexpr int kFlightKinds = 2;          // typ_druhu_letu
inline constexpr int kFlightTypes = 3;          // typ_letu
inline constexpr int kTowPlanes = 4;            // active tow planes
inline constexpr int kTowPilots = 5;            // osoba.vlekar
inline constexpr int kLaunchTypes = 6;          // typ_startu
inline constexpr int kMembers = 7;              // every member
inline constexpr int kTaskTypes = 8;            // typ_ulohy
inline constexpr int kAllAircraft = 9;          // inactive ones too
inline constexpr int kMembershipTypes = 10;     // typ_clenstva
inline constexpr int kMotorAircraft = 11;       // active motor aircraft
inline constexpr int kPaymentMethods = 12;      // sposob_platby
inline constexpr int kPriceTypes = 13;          // typ_ceny
inline constexpr int kPaymentTypes = 14;        // typ_platby
inline constexpr int kGliderInstructors = 15;   // i_bmoto or i_balon
inline constexpr int kOwnershipTypes = 16;      // typ_vlastnictva
inline constexpr int kAircraftTypes = 17;       // typ_lietadla
inline constexpr int kFuelTypes = 18;           // typ_PHM
inline constexpr int kAirfields = 19;           // letisko
inline constexpr int kMotorInstructors = 20;    // i_moto
inline constexpr int kQualificationTypes = 21;  // typ_kvalifikacie
inline constexpr int kNumberTypes = 22;         // typ_cisla
inline constexpr int kDateTypes = 23;           // typ_datumu
inline constexpr int kInspectionTypes = 24;     // typ_prehliadky
}  // namespace pick_kinds

// The item texts of list kind 1..24, rows in key order, each text once
// (compared without regard to case; the first spelling stays). Person lists
// hold active members only when activeMembersOnly (the program setting
// aktivny_zaznam); the aircraft lists 1, 4 and 11 always hold active aircraft
// only. Any other kind gives an empty list.
//
//   fill_pick_list(ui.ComboBox3, pick_list_texts(db, pick_kinds::kMembers, settings().aktivny_zaznam));
QStringList pick_list_texts(const Db &db, int kind, bool activeMembersOnly);

}  // namespace velmora
