#include "online/backup_job.h"

namespace velmora {

ServerBackupJob::ServerBackupJob(QString local, QString serverDirectory, TransferFactory make, QObject *parent)
    : QObject(parent), local_(std::move(local)), directory_(std::move(serverDirectory)), make_(std::move(make))
{}

ServerBackupJob::~ServerBackupJob()
{
    if (!thread_) return;
    cancel_ = true;
    thread_->wait();
}

void ServerBackupJob::start()
{
    if (thread_) return;
    thread_.reset(QThread::create([this] {
        int shown = -1;
        const BackupReporter report{[this](const QString &text) { emit activity(text); },
                                    [this, &shown](int percent) {
                                        if (percent == shown) return;  // one signal per step of the bar
                                        shown = percent;
                                        emit progress(percent);
                                    },
                                    [this] { return cancel_.load(); }, [this](const QString &text) { emit error(text); }};
        const std::unique_ptr<FtpTransfer> ftp = make_(cancel_);
        send_backup_copy(local_, directory_, *ftp, report);
    }));
    // Queued to this object's thread after every report of the run.
    connect(thread_.get(), &QThread::finished, this, &ServerBackupJob::finished);
    thread_->start();
}

}  // namespace velmora
