#include "app/widgets/access_wiring.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "access/idle.h"
#include "access/login.h"
#include "access/widgets/d_start.h"
#include "access/widgets/idle_input.h"
#include "app/widgets/main_window.h"
#include "core/base/interaction.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"

namespace velmora {

// Wires the main window into the shell hooks for the login, the lock and the inactivity tick. It
// also runs the login that applies the user's rights. The hooks capture a guarded pointer, so once
// the window is gone they do nothing, and the login reports false. login_and_apply_rights pauses
// the inactivity timer and shows the login window. It restarts the timer only when identity checks
// are on.
void install_access_hooks(TfHlavnyProgram &window)
{
    install_idle_input();
    // The hooks are kept globally and can outlive the window; QPointer turns into null when the
    // window is deleted.
    const QPointer<TfHlavnyProgram> w(&window);
    ShellHooks &h = shell_hooks();
    h.login = [w] { return w && login_and_apply_rights(*w); };
    h.lock = [w] {
        if (w) bZamknutClick(*w);
    };
    h.inactivityTick = [w] {
        if (w) timerNeaktivitaTimer(*w);
    };
}

bool login_and_apply_rights(TfHlavnyProgram &window)
{
    // No inactivity check while the login window shows.
    window.inactivityTimer()->stop();
    const bool repeated = window.startupComplete();
    // The login window gets the open modal dialog as its parent, so it stays above that dialog.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent) parent = &window;
    const LoginOutcome outcome = run_login(Db(QString::fromLatin1(kProgramConnection)), [parent] { return show_login_window(parent); });
    // The rights are applied whether or not access was granted, so a failed login leaves the menus
    // matching the current rights.
    if (shell_hooks().rightsChanged) shell_hooks().rightsChanged();
    if (!outcome.granted) {
        // At the start main ends the program on the start's result.
        if (repeated) window.end_program_now();
        return false;
    }
    window.lockButton()->setEnabled(settings().overovat_totoznost);
    if (settings().overovat_totoznost)
        window.inactivityTimer()->start();
    else
        window.inactivityTimer()->stop();
    if (repeated) window.close_windows_without_rights();
    return true;
}

void bZamknutClick(TfHlavnyProgram &window)
{
    window.statusBarWidget()->setFocus();
    if (!settings().overovat_totoznost) {
        show_message_box(QStringLiteral("Program má prednastavené neoverovanie totožnosti.\rZmeňte toto nastavenie v časti:\r"
                                        "Nastavenia -> záložka Prístup -> overovať totožnosť pri štarte."),
                         QString(), kInformation);
        return;
    }
    // The button stays disabled until a successful login enables it again.
    window.lockButton()->setEnabled(false);
    login_and_apply_rights(window);
}

void timerNeaktivitaTimer(TfHlavnyProgram &window)
{
    // Runs on every tick of the inactivity timer; login_due decides from the idle time against
    // limit_overenia.
    if (idle_meter().login_due(settings().limit_overenia)) login_and_apply_rights(window);
}

}  // namespace velmora
