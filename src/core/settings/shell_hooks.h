#pragma once
// Steps of the main window's start, activation and stop that belong to other
// modules. Each module fills its hook when it registers its windows; an empty
// hook does nothing, except the login: while none is installed, a start with
// overovat_totoznost set fails and the program ends.
#include <functional>

#include "core/db/db.h"

class QMenu;
class QWidget;

namespace velmora {

struct ShellHooks {
    // Online test and news (the online flag is program_state().online_flag).
    std::function<bool()> onlineTest;
    std::function<void()> loadNews;
    // Fills the menus "Počasie" and "Linky" from Links.ini.
    std::function<void(QMenu *weather, QMenu *links)> buildLinkMenus;

    // The login window; true when the user logged in (rights and
    // program_state().user_nick are set by it).
    std::function<bool()> login;
    // Repeats the login when the user has been idle long enough; called
    // every time the inactivity timer fires.
    std::function<void()> inactivityTick;
    // "Zamknúť": lock the program and repeat the login.
    std::function<void()> lock;
    // Installed by the main window: re-applies rights and the "Nová" item
    // after every login.
    std::function<void()> rightsChanged;
    // Installed by the main window for the settings dialog: whether the side
    // panel "Čo urobiť?" shows now, and what follows a confirmation before
    // the settings are saved (the side panel, the inactivity timer and the
    // lock button follow the settings; the panels' visibilities are taken
    // into the settings).
    std::function<bool()> sidePanelVisible;
    std::function<void()> settingsConfirmed;

    // program_state().club_total_text from all member balances.
    std::function<void(const Db &club)> refreshClubTotal;
    // Rewrites balances that are not in the canonical "0.000" form.
    std::function<void(const Db &club)> normaliseBalances;

    // Due dates: built at start when kontrolovat_terminy is set, their window
    // standing in front of the main window; it is closed by the stop.
    std::function<void(QWidget *mainWindow)> buildDeadlines;
    std::function<void()> closeDeadlinesWindow;
};

ShellHooks &shell_hooks();

}  // namespace velmora
