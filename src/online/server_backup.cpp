#include "online/server_backup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace velmora {

bool club_ico_valid(const QString &ico)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re.match(ico).hasMatch();
}

QString backup_file_name(const QDateTime &at, const QString &ico)
{
    return at.toString(QStringLiteral("yyyy_MM_dd_HH_mm_")) + ico + QStringLiteral("_backup.vlm");
}

QString backup_server_directory(const QString &siteDirectory, const QString &ico)
{
    QString path = u'/' + siteDirectory + QStringLiteral("/web/zaloha/") + ico;
    static const QRegularExpression slashes(QStringLiteral("/{2,}"));
    path.replace(slashes, QStringLiteral("/"));
    return path;
}

namespace {
struct Disconnect {
    FtpTransfer &ftp;
    ~Disconnect() { ftp.disconnect(); }
};
}  // namespace

std::optional<QString> make_backup_copy(const ServerBackupInput &in, const BackupReporter &report)
{
    if (!club_ico_valid(in.clubIco)) {
        report.error(QString::fromUtf8(kBackupBadIco));
        return std::nullopt;
    }
    const QString local = QDir(in.programDirectory).filePath(backup_file_name(in.now, in.clubIco));
    if (!in.copyDatabase(local)) {
        QFile::remove(local);  // a partial copy is no backup
        report.error(QString::fromUtf8(kBackupCopyFailed));
        return std::nullopt;
    }
    return local;
}

BackupOutcome send_backup_copy(const QString &local, const QString &serverDirectory, FtpTransfer &ftp, const BackupReporter &report)
{
    report.progress(0);
    Disconnect closer{ftp};
    auto failed = [&](const QString &why) {
        report.error(QString::fromUtf8(kFtpSendFailed) + why);
        return BackupOutcome::SendFailed;
    };
    report.activity(QString::fromUtf8(kActConnecting));
    if (const QString why = ftp.connect(); !why.isEmpty()) {
        report.error(QString::fromUtf8(kFtpConnectFailed));
        failed(why);
        return BackupOutcome::ConnectFailed;
    }
    report.progress(25);
    if (report.cancelled()) return failed(QString::fromUtf8(kFtpCancelled));
    report.activity(QString::fromUtf8(kActChangeDir));
    if (!ftp.changeDirectory(serverDirectory)) {
        report.activity(QString::fromUtf8(kActMakeDir));
        const QString made = ftp.makeDirectory(serverDirectory);
        if (!made.isEmpty()) return failed(made);
        if (!ftp.changeDirectory(serverDirectory)) return failed(QStringLiteral("Adresár klubu na serveri nie je dostupný."));
    }
    if (report.cancelled()) return failed(QString::fromUtf8(kFtpCancelled));
    report.activity(QString::fromUtf8(kActSending));
    report.activity(QString::fromUtf8(kActStoring));
    const QString sent = ftp.upload(local, [&](qint64 done, qint64 total) {
        if (total > 0) report.progress(int(25 + 75 * done / total));
        return !report.cancelled();
    });
    if (!sent.isEmpty()) return failed(sent);
    report.progress(100);
    QFile::remove(local);
    return BackupOutcome::Sent;
}

BackupOutcome run_server_backup(const ServerBackupInput &in, FtpTransfer &ftp, const BackupReporter &report)
{
    const std::optional<QString> local = make_backup_copy(in, report);
    if (!local) return club_ico_valid(in.clubIco) ? BackupOutcome::CopyFailed : BackupOutcome::Refused;
    return send_backup_copy(*local, backup_server_directory(in.siteDirectory, in.clubIco), ftp, report);
}

}  // namespace velmora
