/*
 * Holds the settings dialog's logic apart from its window: building the form from the current
 * settings, checking the year limits and applying a confirmed form. confirm_settings checks both
 * years, guards the login settings against non-administrators, and refuses switching the login on
 * with no administrator. It then sets the filter flags and calls Citaj_system, which copies each
 * control's value into the settings, held within its range.
 */
#include "access/settings_form.h"

#include <QtGlobal>

#include "core/base/interaction.h"

namespace velmora {
namespace {

const int kLowestYear = 2000;

// A year field holds at most four digits.
bool year_number(const QString &text, int &year)
{
    if (text.size() > 4) return false;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F) return false;
    year = text.toInt();
    return true;
}

}  // namespace

SettingsForm settings_form(const ProgramSettings &s, bool sidePanelVisible)
{
    SettingsForm form{s, kFilterNone};
    form.values.zobrazit_na_ploche = sidePanelVisible;
    if (s.filtrovat_vyber) form.filterChoice = kFilterRange;
    // This is tested after the range flag, so when both flags are set the current year is chosen.
    // With neither set, the choice stays kFilterNone.
    if (s.filtrovat_rok) form.filterChoice = kFilterCurrentYear;
    return form;
}

QString current_year_filter_item(const QDate &today) { return QStringLiteral("za rok ") + QString::number(today.year()); }

QString lower_year_problem(const QString &rokOd)
{
    int year = 0;
    // An empty field passes. "1999", "abc" and "20000" all get the message naming 2000.
    if (rokOd.isEmpty() || (year_number(rokOd, year) && year >= kLowestYear)) return QString();
    return QStringLiteral("Spodný limit rokov je ") + QString::number(kLowestYear);
}

QString upper_year_problem(const QString &rokDo, const QDate &today)
{
    int year = 0;
    if (rokDo.isEmpty() || (year_number(rokDo, year) && year <= today.year())) return QString();
    return QStringLiteral("Horný limit rokov je ") + QString::number(today.year());
}

void Citaj_system(const ProgramSettings &c, ProgramSettings &t)
{
    t.auto_zoradovanie = c.auto_zoradovanie;
    // qBound clamps to the control's range: a stored pocet_phomo of 0 becomes 1, and 150 becomes
    // 100.
    t.pocet_phomo = qBound(1, c.pocet_phomo, 100);
    t.cena_za_navijak_ = c.cena_za_navijak_;
    t.farba_zvyraznenia = c.farba_zvyraznenia;
    t.test_tlacidla = c.test_tlacidla;
    t.pocet_hodin_bmoto = qBound(1, c.pocet_hodin_bmoto, 24);
    t.pocet_desatinnych_miest = qBound(1, c.pocet_desatinnych_miest, 4);
    t.predosly_rok = c.predosly_rok;
    t.automaticka_zaloha = c.automaticka_zaloha;
    t.zobrazit_pomoc = c.zobrazit_pomoc;
    t.upozornovat_odchod = c.upozornovat_odchod;
    t.zvyraznovat_grid = c.zvyraznovat_grid;
    t.pomocne_tlacidla = c.pomocne_tlacidla;
    t.zobrazit_detaily = c.zobrazit_detaily;
    t.auto_spustanie_tlace = c.auto_spustanie_tlace;
    t.uplatnovat_zlavu_pri_prelete = c.uplatnovat_zlavu_pri_prelete;
    t.overovat_totoznost = c.overovat_totoznost;
    t.automaticky_opravovat = c.automaticky_opravovat;
    t.limit_overenia = qBound(10, c.limit_overenia, 60);
    t.zobrazit_na_ploche = c.zobrazit_na_ploche;
    t.klub_nazov = c.klub_nazov;
    t.klub_adresa = c.klub_adresa;
    t.klub_mesto = c.klub_mesto;
    t.klub_telefon = c.klub_telefon;
    t.klub_fax = c.klub_fax;
    t.klub_mobil = c.klub_mobil;
    t.klub_e_mail = c.klub_e_mail;
    t.klub_ICO = c.klub_ICO;
    t.klub_DIC = c.klub_DIC;
    t.default_vzlet = c.default_vzlet;
    t.default_pristatie = c.default_pristatie;
    t.platba_z_konta = c.platba_z_konta;
    t.upozornovat_terminy = qBound(10, c.upozornovat_terminy, 180);
    t.kontrolovat_terminy = c.kontrolovat_terminy;
    t.symbol_meny = c.symbol_meny;
    t.rok_od = c.rok_od;
    t.rok_do = c.rok_do;
    t.zobrazit_splashscreen = c.zobrazit_splashscreen;
    t.hodin_prehliadky = qBound(0, c.hodin_prehliadky, 10);
    t.aktivny_zaznam = c.aktivny_zaznam;
}

bool confirm_settings(const Db &programDb, const SettingsForm &form, const AccessActor &actor, ProgramSettings &target, const QDate &today)
{
    // The lower limit is tested first, and only the first problem found is shown. target is
    // untouched on this path.
    for (const QString &problem : {lower_year_problem(form.values.rok_od), upper_year_problem(form.values.rok_do, today)}) {
        if (problem.isEmpty()) continue;
        show_message_box(problem, QString(), kInformation);
        return false;
    }
    ProgramSettings controls = form.values;
    // The login settings are the administrators'; for anyone else their
    // controls are disabled and keep what is set.
    if (!actor.canAdminister()) {
        // Taking target's own values makes the later copy leave these two fields as they are.
        controls.overovat_totoznost = target.overovat_totoznost;
        controls.limit_overenia = target.limit_overenia;
    }
    // Only switching the login on from off needs an administrator row. administrator_exists may
    // throw DbError, and nothing has been written to target by then.
    if (controls.overovat_totoznost && !target.overovat_totoznost && !administrator_exists(programDb)) {
        show_message_box(
            QStringLiteral("Overovanie totožnosti nemožno zapnúť, kým žiadna oprávnená osoba nemôže spravovať oprávnené osoby."), QString(),
            kError);
        return false;
    }
    // The flags are set here because Citaj_system leaves them alone.
    target.filtrovat_vyber = form.filterChoice == kFilterRange;
    target.filtrovat_rok = form.filterChoice == kFilterCurrentYear;
    Citaj_system(controls, target);
    return true;
}

}  // namespace velmora
