#pragma once
// The program-wide settings: the one row of table setup in the program
// database, loaded at start and written back after the settings dialog and at
// the stop.
#include <QString>

#include "core/base/report.h"

namespace velmora {

struct ProgramSettings {
    QString data;  // club database path (or postgresql:// address)
    bool test_tlacidla = false;
    // Panel visibilities: held by their widgets while the program runs,
    // kept here between load and the main window's set-up.
    bool statusbar = true;
    bool image = true;
    bool subor_databazy = true;
    int pocet_hodin_bmoto = 5;
    int pocet_phomo = 3;
    int pocet_desatinnych_miest = 2;
    QString cena_za_navijak_ = QStringLiteral("0");
    int farba_zvyraznenia = 13434879;  // BGR colour value
    bool predosly_rok = false;
    bool zobrazit_pomoc = true;
    bool upozornovat_odchod = true;
    bool zobrazit_detaily = false;
    bool automaticka_zaloha = true;
    bool pomocne_tlacidla = true;
    bool zvyraznovat_grid = true;
    bool filtrovat_rok = false;
    bool filtrovat_vyber = false;
    bool uplatnovat_zlavu_pri_prelete = false;
    bool overovat_totoznost = false;
    QString rok_od;
    QString rok_do;
    int limit_overenia = 10;
    bool automaticky_opravovat = false;
    bool aktivny_zaznam = false;
    QString default_vzlet;
    QString default_pristatie;
    QString klub_nazov;
    QString klub_adresa;
    QString klub_mesto;
    QString klub_telefon;
    QString klub_fax;
    QString klub_mobil;
    QString klub_e_mail;
    QString klub_ICO;
    QString klub_DIC;
    bool zobrazit_na_ploche = true;
    bool predosly_zaznam = false;
    bool platba_z_konta = true;
    QString symbol_meny = QStringLiteral("€");
    int upozornovat_terminy = 30;
    bool kontrolovat_terminy = false;
    bool auto_spustanie_tlace = true;
    bool zobrazit_splashscreen = true;
    bool nahodne_pozadie = false;
    int hodin_prehliadky = 10;
    bool co_urobit = true;
    bool prevziat_novinky = true;
    bool auto_zoradovanie = true;
    // Kept out of the code: the service account's digest and the address
    // that error reports are mailed to.
    QString servisny_ucet_heslo = QStringLiteral("5B1D0C77A9E3F2486D0B9A13C4E5F6071829A3BD");
    QString adresa_hlasenia_chyb = QStringLiteral("podpora@velmora.sk");
    // The web site, the online test's peer and the backup server. Host, user
    // and directory only: the FTP password lives in the user's ~/.netrc.
    QString adresa_webu = QString::fromLatin1(kProgramSite);
    QString adresa_testu_online = QStringLiteral("1.1.1.1");  // host[:port], TCP port 53 when none
    QString ftp_server;                                       // host[:port], port 21 when none
    QString ftp_pouzivatel;
    QString ftp_adresar;
    // Plain FTP for a server without TLS; otherwise TLS with its certificate checked.
    bool ftp_bez_tls = false;

    // The cross-country cap in minutes, derived on use.
    int cross_country_cap_minutes() const { return pocet_hodin_bmoto * 60; }
};

// The program-wide instance.
ProgramSettings &settings();

// The installation's own user: only it may create a new or empty database,
// its row is never deleted through the settings dialog, and when logged in
// it skips the deletion rules for the others.
inline constexpr const char *kSupervisorNick = "supervisor";

// Program-wide state that several modules read.
struct ProgramState {
    bool online_flag = false;                               // the last online test succeeded
    QString user_nick;                                      // the logged-in user ("" when the login is off)
    bool rights[6] = {true, true, true, true, true, true};  // database, members, aircraft, accounts, flights, fuel
    QString club_total_text = QStringLiteral("0,00");       // sum of all balances
    // The login: moze_pridavat and id_pristup of the logged-in user (the
    // service account may administer and leaves the nick and key as they are).
    bool may_administer = false;
    qint64 user_key = 0;
    // From table verzia, read once at start for the login window and the about box.
    QString version_number;
    QString version_date;
};
ProgramState &program_state();

enum Right { kRightDatabase = 0, kRightMembers = 1, kRightAircraft = 2, kRightAccounts = 3, kRightFlights = 4, kRightFuel = 5 };
inline bool has_right(Right r) { return program_state().rights[r]; }

}  // namespace velmora
