#pragma once
// The settings dialog's values and what "Skončiť a zapísať" does with them,
// apart from the window: the year limits, who may change the login, the
// filter choice, and Citaj_system copying the controls into the settings.
#include <QDate>
#include <QString>

#include "access/users.h"
#include "core/base/interaction.h"
#include "core/db/db.h"
#include "core/settings/settings.h"

namespace velmora {

// RadioGroup1 " filtrovať dáta ".
enum FilterChoice { kFilterRange = 0, kFilterCurrentYear = 1, kFilterNone = 2 };

struct SettingsForm {
    // Each control's value under its setting's name; zobrazit_na_ploche is
    // CheckBox14. Settings without a control are carried but never copied.
    ProgramSettings values;
    int filterChoice = kFilterNone;
};

// What the dialog shows when it opens: every setting, CheckBox14 the side
// panel's visibility, and the filter choice (the current year wins over the
// range).
SettingsForm settings_form(const ProgramSettings &s, bool sidePanelVisible);

// The texts of the radio items; the second names the current year.
QString current_year_filter_item(const QDate &today);

// The year limits, checked when "od" or "do" is left and again on
// confirmation: "Spodný limit rokov je 2000" and "Horný limit rokov je " +
// the current year; "" for a year that passes (or an empty field).
QString lower_year_problem(const QString &rokOd);
QString upper_year_problem(const QString &rokDo, const QDate &today);

// Citaj_system: copies the dialog's controls into target in the settings'
// order; numbers are held to their controls' ranges. Leaves the filter
// flags, data, predosly_zaznam, nahodne_pozadie, the panel visibilities and
// the settings without a control alone. (The inactivity timer's interval and
// the side panel follow on the window side.)
void Citaj_system(const ProgramSettings &controls, ProgramSettings &target = settings());

// "Skončiť a zapísať": refuses, with the message and target unchanged, a
// year outside its limits, and switching the login on while no pristup row
// may administer ("Overovanie totožnosti nemožno zapnúť, kým žiadna oprávnená
// osoba nemôže spravovať oprávnené osoby."); an actor who may not administer
// leaves overovat_totoznost and limit_overenia as they are. Otherwise sets
// the filter flags from the choice and runs Citaj_system; true then, and the
// caller rebuilds the date filter and saves. Throws DbError from the check of
// the users (target unchanged).
bool confirm_settings(const Db &programDb, const SettingsForm &form, const AccessActor &actor = current_actor(),
                      ProgramSettings &target = settings(), const QDate &today = current_date());

}  // namespace velmora
