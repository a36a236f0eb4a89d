#pragma once
// The main window's management items open windows of other modules through
// this registry: each module registers its openers at start, and an item
// whose window is not registered stays disabled.
#include <QString>
#include <QWidget>
#include <functional>

namespace velmora {

namespace window_ids {
inline constexpr const char *kMembers = "sprava_clenov";     // "Správa členov"
inline constexpr const char *kAccounts = "sprava_kont";      // "Správa kont"
inline constexpr const char *kAircraft = "sprava_lietadiel"; // "Správa lietadiel"
inline constexpr const char *kFlights = "sprava_letov";      // "Správa letov"
inline constexpr const char *kRefuelling = "tankovania";     // "Správa PHM" > "Tankovania"
inline constexpr const char *kMainTank = "hlavna_nadrz";     // "Správa PHM" > "Hlavná nádrž"
inline constexpr const char *kCodeLists = "ciselniky";       // "Číselníky"
}  // namespace window_ids

using WindowOpener = std::function<void(QWidget *parent)>;

void register_window(const QString &id, WindowOpener opener);
bool window_registered(const QString &id);
// Opens the window; false when none is registered under the id.
bool open_registered_window(const QString &id, QWidget *parent);

// Each module's widgets library defines its registration routine; main
// calls all of them once.
void register_core_windows();
void register_members_windows();
void register_aircraft_windows();
void register_flights_windows();

}  // namespace velmora
