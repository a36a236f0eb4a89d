#include "app/widgets/program.h"

#include <QGuiApplication>
#include <QProcess>
#include <sys/stat.h>

#include "app/single_instance.h"
#include "app/widgets/access_wiring.h"
#include "app/widgets/application.h"
#include "app/widgets/main_window.h"
#include "app/widgets/online_wiring.h"
#include "core/base/value_texts.h"
#include "core/db/backup.h"
#include "core/db/tdm.h"
#include "core/kit/error_report.h"
#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "flights/widgets/z_zapisnik.h"
#include "members/balances.h"
#include "members/widgets/z_clen.h"

namespace velmora {

int run_program(int &argc, char **argv, const std::function<void(TfHlavnyProgram &)> &prepare)
{
    // Every file the program creates is private to the user.
    ::umask(077);
    // Before anything that can take long: a SIGTERM during the start is kept
    // for the event loop instead of killing the program mid-write.
    VelmoraApplication::install_signal_pipe();
    VelmoraApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Velmora"));
    init_program_locale();

    SingleInstance instance;
    if (!instance.acquire()) return 0;  // another run of this user: end silently

    install_widget_interaction();
    backup_wait_cursor() = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    install_error_report();
    error_report_source().address = [] { return settings().adresa_hlasenia_chyb; };
    error_report_source().online = [] { return program_state().online_flag; };
    register_core_windows();
    register_app_windows();
    register_maintenance_windows();
    register_access_windows();
    register_members_windows();
    register_aircraft_windows();
    register_flights_windows();
    register_online_windows();
    // The members list opens a member's logbook, which the flights module owns.
    members_openers().logbook = [](const Db &db, qint64 member, int kind, QWidget *parent) {
        show_logbook_window(db, member, kind, parent);
    };
    // The balances module's steps of the start and of every activation,
    // unless a module installed its own.
    ShellHooks &hooks = shell_hooks();
    if (!hooks.refreshClubTotal) hooks.refreshClubTotal = [](const Db &club) { refresh_club_total_text(club); };
    if (!hooks.normaliseBalances) hooks.normaliseBalances = [](const Db &club) { normalise_account_balances(club); };

    Tdm module(settings().data);
    set_dm(&module);
    TfHlavnyProgram window(module);
    set_fHlavnyProgram(&window);
    window.setSingleInstance(&instance);
    install_access_hooks(window);
    install_online_hooks(window);
    app.onShutdown([&window] { window.request_shutdown(); });
    if (prepare) prepare(window);

    // "The program ends" during the start is a result checked here: quit()
    // before exec() would be ignored.
    if (!window.FormCreate()) return 0;
    int rc = 0;
    if (window.shutdownRequested()) {
        window.close();  // the session ended while starting
    } else {
        window.show();
        rc = app.exec();
    }
    set_fHlavnyProgram(nullptr);
    instance.release();
    if (window.restartRequested()) QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    set_dm(nullptr);
    return rc;
}

}  // namespace velmora
