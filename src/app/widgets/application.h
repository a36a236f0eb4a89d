#pragma once
// The application object: the last net for exceptions that escape an event
// handler, timers and activations run as unprompted work (UnpromptedWork),
// and the session's end (SIGTERM or the session manager) turned into a quiet
// close of the main window.
#include <QApplication>
#include <functional>

class QSocketNotifier;

namespace velmora {

class VelmoraApplication : public QApplication {
    Q_OBJECT
public:
    VelmoraApplication(int &argc, char **argv);
    ~VelmoraApplication() override;
    bool notify(QObject *receiver, QEvent *event) override;

    // Called once when the session ends (SIGTERM, logout).
    void onShutdown(std::function<void()> handler) { shutdown_ = std::move(handler); }

    // Installs the SIGTERM handler; call before anything can take long.
    static void install_signal_pipe();

private:
    void signalled();
    std::function<void()> shutdown_;
    QSocketNotifier *notifier_ = nullptr;
};

}  // namespace velmora
