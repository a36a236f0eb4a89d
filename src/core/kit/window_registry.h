#pragma once
// The main window's management items open windows of other modules through
// this registry: each module registers its openers at start, and an item
// whose window is not registered stays disabled.
#include <QString>
#include <QWidget>
#include <functional>

namespace velmora {

namespace window_ids {
inline constexpr const char *kMembers = "sprava_clenov";      // "Správa členov"
inline constexpr const char *kAccounts = "sprava_kont";       // "Správa kont"
inline constexpr const char *kAircraft = "sprava_lietadiel";  // "Správa lietadiel"
inline constexpr const char *kFlights = "sprava_letov";       // "Správa letov"
inline constexpr const char *kRefuelling = "tankovania";      // "Správa PHM" > "Tankovania"
inline constexpr const char *kMainTank = "hlavna_nadrz";      // "Správa PHM" > "Hlavná nádrž"
inline constexpr const char *kCodeLists = "ciselniky";        // "Číselníky"
// Further items of the main window's menus, enabled once a module registers them.
inline constexpr const char *kNewPeriod = "nova_pre_obdobie";         // "Nová" > "Pre obdobie"
inline constexpr const char *kNewEmpty = "nova_prazdna";              // "Nová" > "Prázdna"
inline constexpr const char *kBackupNow = "zaloha_teraz";             // "Zálohovanie" > "TERAZ!"
inline constexpr const char *kBackupLocal = "zaloha_lokalna";         // "Lokálna záloha (vybrať adresár)"
inline constexpr const char *kBackupServer = "zaloha_na_server";      // "Na server správcu"
inline constexpr const char *kDatabaseInfo = "informacie_db";         // "Databáza" > "Informácie"
inline constexpr const char *kCompact = "oprava_a_zhustenie";         // "Oprava a zhustenie dát"
inline constexpr const char *kStatistics = "statistika_vseobecna";    // "Štatistika" > "Všeobecná"
inline constexpr const char *kSnaPilots = "hlasenie_sna_piloti";      // "Hlásenie SNA - piloti"
inline constexpr const char *kSnaAircraft = "hlasenie_sna_lietadla";  // "Hlásenie SNA - lietadlá"
inline constexpr const char *kSettings = "nastavenia";                // "Možnosti" > "Nastavenia"
inline constexpr const char *kProgramWeb = "www_programu";            // "Program" > "WWW programu"
inline constexpr const char *kOnlineManual = "online_manual";         // "Program" > "Online manuál"
inline constexpr const char *kAbout = "o_programe";                   // "Program" > "O programe"
inline constexpr const char *kDeadlines = "overit_terminy";           // "Funkcie" > "Overiť termíny"
}  // namespace window_ids

using WindowOpener = std::function<void(QWidget *parent)>;

void register_window(const QString &id, WindowOpener opener);
bool window_registered(const QString &id);
// Opens the window; false when none is registered under the id.
bool open_registered_window(const QString &id, QWidget *parent);

// Each module's widgets library defines its registration routine; main
// calls all of them once.
void register_core_windows();
void register_app_windows();
void register_access_windows();
void register_members_windows();
void register_aircraft_windows();
void register_flights_windows();
void register_online_windows();
void register_maintenance_windows();

}  // namespace velmora
