#include "app/widgets/application.h"

#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "core/db/db.h"
#include "core/kit/grid.h"
#include "core/kit/slot_guard.h"

namespace velmora {
namespace {

int g_pipe[2] = {-1, -1};

extern "C" void on_sigterm(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

void VelmoraApplication::install_signal_pipe()
{
    if (g_pipe[0] >= 0) return;
    if (::pipe(g_pipe) != 0) return;
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    struct sigaction sa = {};
    sa.sa_handler = on_sigterm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

VelmoraApplication::VelmoraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    install_signal_pipe();
    install_grid_wheel_hook();
    if (g_pipe[0] >= 0) {
        notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            char buf[16];
            while (::read(g_pipe[0], buf, sizeof buf) > 0) {}
            signalled();
        });
    }
    // The session manager asks before logging out: the stop runs without
    // its question; the logout is never refused.
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { signalled(); });
}

VelmoraApplication::~VelmoraApplication() = default;

void VelmoraApplication::signalled()
{
    if (shutdown_) shutdown_();
}

bool VelmoraApplication::notify(QObject *receiver, QEvent *event)
{
    // A timer's tick and a window's activation (Qt activates a window after
    // every message box too) are no actions of the user's: with the
    // database out of reach they neither try it again, each try holding the
    // window for the connect timeout, nor tell it again.
    std::optional<UnpromptedWork> unprompted;
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer || type == QEvent::WindowActivate || type == QEvent::ActivationChange) unprompted.emplace();
    // An event dispatched by the event loop is one action, with what it
    // leads to (its slots, its message boxes): once it has waited for the
    // server in vain, it waits no more; the next event tries again. An
    // event inside a message box's loop belongs to the action that showed
    // the box; one inside a modal window is an action of its own (run_modal).
    const UserAction action;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Told as the slot guard tells what it catches: a lost connection in
        // Slovak without the statement or the driver's words. The receiver
        // is not named: it may not outlive what it threw.
        tell_caught_failure(QString(), QString(), QString());
    }
    return false;
}

}  // namespace velmora
