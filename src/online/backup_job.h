#pragma once
// Sends a made backup copy on a worker thread, so the window that shows it
// keeps answering; every report reaches the owner's thread as a signal, in
// the order it was given.
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "online/server_backup.h"

namespace velmora {

class ServerBackupJob : public QObject {
    Q_OBJECT
public:
    // Made on the worker thread, with the flag "Zrušiť operáciu" sets.
    using TransferFactory = std::function<std::unique_ptr<FtpTransfer>(const std::atomic<bool> &cancel)>;
    ServerBackupJob(QString local, QString serverDirectory, TransferFactory make, QObject *parent = nullptr);
    ~ServerBackupJob() override;  // cancels a running transfer and waits for its end

    void start();
    void cancel() { cancel_ = true; }

signals:
    void activity(const QString &text);
    void progress(int percent);
    void error(const QString &text);
    void errorReport(const QString &text, const QString &detail);
    void sent(const QString &text);
    void finished();

private:
    QString local_, directory_, temporary_;
    TransferFactory make_;
    std::atomic<bool> cancel_{false};
    std::unique_ptr<QThread> thread_;
};

}  // namespace velmora
