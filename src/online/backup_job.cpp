/*
 * Runs send_backup_copy on a QThread created by start. Inside that thread, make_ builds the
 * transfer with the shared cancel_ flag, and the reporter's callbacks emit the job's signals. The
 * destructor sets the flag and waits for the thread.
 */
#include "online/backup_job.h"

#include <QFileInfo>

namespace velmora {

ServerBackupJob::ServerBackupJob(QString local, QString serverDirectory, TransferFactory make, QObject *parent)
    : QObject(parent),
      local_(std::move(local)),
      directory_(std::move(serverDirectory)),
      temporary_(backup_temporary_name(QFileInfo(local_).fileName())),
      make_(std::move(make))
{}

ServerBackupJob::~ServerBackupJob()
{
    if (!thread_) return;
    cancel_ = true;
    // The thread's lambda uses this, so the wait must end before the members are destroyed.
    thread_->wait();
}

void ServerBackupJob::start()
{
    // thread_ is never reset, so after the first call every later start does nothing.
    if (thread_) return;
    thread_.reset(QThread::create([this] {
        // A percent equal to the last one sent is dropped.
        int shown = -1;
        const BackupReporter report{[this](const QString &text) { emit activity(text); },
                                    [this, &shown](int percent) {
                                        if (percent == shown) return;  // one signal per step of the bar
                                        shown = percent;
                                        emit progress(percent);
                                    },
                                    [this] { return cancel_.load(); },
                                    [this](const QString &text) { emit error(text); },
                                    [this](const QString &text, const QString &detail) { emit errorReport(text, detail); },
                                    [this](const QString &text) { emit sent(text); }};
        // Built inside the thread, the transfer is made, used and destroyed there.
        const std::unique_ptr<FtpTransfer> ftp = make_(cancel_);
        send_backup_copy(local_, directory_, temporary_, *ftp, report);
    }));
    // Queued to this object's thread after every report of the run.
    connect(thread_.get(), &QThread::finished, this, &ServerBackupJob::finished);
    thread_->start();
}

}  // namespace velmora
