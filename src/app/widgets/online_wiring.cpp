/*
 * Gathers the main window, its online support label, news panel and news memo into one
 * OnlineShellWidgets and returns the shell that install_online_shell builds from them.
 */
#include "app/widgets/online_wiring.h"

#include <QLabel>

#include "app/widgets/main_window.h"
#include "online/widgets/online_shell.h"

namespace velmora {

OnlineShell *install_online_hooks(TfHlavnyProgram &window)
{
    OnlineShellWidgets w;
    w.window = &window;
    // Found by objectName because the window has no getter for this label; findChild gives null
    // when no child has that name.
    w.supportLabel = window.findChild<QLabel *>(QStringLiteral("lTechPodporaOnline"));
    w.newsPanel = window.newsPanel();
    w.newsMemo = window.newsMemo();
    return install_online_shell(w);
}

}  // namespace velmora
