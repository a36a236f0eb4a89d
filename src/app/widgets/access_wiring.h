#pragma once
// The login, the lock and the inactivity check of the main window: the
// main window's handlers of the original, here wired into the shell hooks.
namespace velmora {

class TfHlavnyProgram;

// Installs login, lock and inactivityTick into shell_hooks() for the window,
// and the idle measurement's input filter and cursor.
void install_access_hooks(TfHlavnyProgram &window);

// The login window, then the rights in menus, side panel and popup. At the
// start a failure is the start's result; a failed repeated login ends the
// program at once. After a repeated login the windows of modules the user
// lacks the right for are closed.
bool login_and_apply_rights(TfHlavnyProgram &window);
// "Zamknúť": the login again, or with the login off how to switch it on.
void bZamknutClick(TfHlavnyProgram &window);
// The inactivity check: the login once the smaller idle time reaches
// limit_overenia minutes.
void timerNeaktivitaTimer(TfHlavnyProgram &window);

}  // namespace velmora
