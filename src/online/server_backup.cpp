/*
 * Builds the names a database backup travels under and runs the backup in two stages.
 * make_backup_copy writes the local copy, and send_backup_copy moves it to the server through the
 * FtpTransfer interface while reporting activities and progress through BackupReporter. The upload
 * goes under a temporary name, is checked by size and then renamed, so only a whole file carries
 * the final name. run_server_backup joins the two stages and maps each failure to a BackupOutcome.
 */
#include "online/server_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "core/base/interaction.h"

namespace velmora {

bool club_ico_valid(const QString &ico)
{
    // The "+" rejects the empty string, and the character set excludes "/" and ".", so the IČO
    // cannot climb out of a directory.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re.match(ico).hasMatch();
}

QString backup_file_name(const QDateTime &at, const QString &ico)
{
    // Names resolve only to the minute, so two backups in one minute share a name;
    // make_backup_copy and backup_temporary_name both allow for this.
    return at.toString(QStringLiteral("yyyy_MM_dd_HH_mm_")) + ico + QStringLiteral("_backup.vlm");
}

QString backup_server_directory(const QString &siteDirectory, const QString &ico)
{
    QString path = u'/' + siteDirectory + QStringLiteral("/web/zaloha/") + ico;
    static const QRegularExpression slashes(QStringLiteral("/{2,}"));
    // A site directory "/www/" gives "//www//web/zaloha/ABC", which becomes "/www/web/zaloha/ABC".
    path.replace(slashes, QStringLiteral("/"));
    return path;
}

QString backup_temporary_name(const QString &fileName)
{
    // The random number below 2^30 is written in base 36, at most six digits, because 36^6 exceeds
    // 2^30.
    return fileName + u'.' + QString::number(random_below(1 << 30), 36) + QStringLiteral(".part");
}

namespace {
// Closes the connection on every return from send_backup_copy after it is made, including a failed
// connect.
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
    // A file of this name that existed before the copy (one whose send failed this minute) must
    // survive a failed copy; only a file this call created is removed.
    const bool earlier = QFileInfo::exists(local);
    const BackupStatus status = in.copyDatabase(local);
    if (status == BackupStatus::Made) return local;
    if (!earlier) QFile::remove(local);  // a partial copy is no backup
    report.error(QString::fromUtf8(status == BackupStatus::GaveUp ? kBackupGaveUpMessage : kBackupCopyFailed));
    return std::nullopt;
}

BackupOutcome send_backup_copy(const QString &local, const QString &serverDirectory, const QString &temporaryName, FtpTransfer &ftp,
                               const BackupReporter &report)
{
    report.progress(0);
    Disconnect closer{ftp};
    // Shows the send-failed text followed by the reason, and passes the library's detail to
    // errorReport only when there is one. It returns SendFailed, so callers can return it
    // directly.
    auto failed = [&](const FtpError &why) {
        const QString text = QString::fromUtf8(kFtpSendFailed) + why.message;
        report.error(text);
        if (!why.detail.isEmpty() && report.errorReport) report.errorReport(text, why.detail);
        return BackupOutcome::SendFailed;
    };
    // No detail is given, so a cancel never reaches errorReport.
    const FtpError cancelled{QString::fromUtf8(kFtpCancelled), QString()};
    report.activity(QString::fromUtf8(kActConnecting));
    if (const FtpError why = ftp.connect(); !why.ok()) {
        report.error(QString::fromUtf8(kFtpConnectFailed));
        // The user gets the connect message and then the send-failed message, but the outcome is
        // ConnectFailed, not failed's return value.
        failed(why);
        return BackupOutcome::ConnectFailed;
    }
    report.progress(25);
    if (report.cancelled()) return failed(cancelled);
    report.activity(QString::fromUtf8(kActChangeDir));
    // A failed change is taken to mean the directory is missing. If the directory is made but
    // still cannot be entered, a fixed message is the reason.
    if (!ftp.changeDirectory(serverDirectory)) {
        report.activity(QString::fromUtf8(kActMakeDir));
        if (const FtpError made = ftp.makeDirectory(serverDirectory); !made.ok()) return failed(made);
        if (!ftp.changeDirectory(serverDirectory)) return failed({QStringLiteral("Adresár klubu na serveri nie je dostupný."), QString()});
    }
    if (report.cancelled()) return failed(cancelled);
    report.activity(QString::fromUtf8(kActSending));
    report.activity(QString::fromUtf8(kActStoring));
    const QString name = QFileInfo(local).fileName();
    // Bytes handed to the network are not yet on the server: the bar reaches
    // 100 only once the server has the whole file under its name.
    FtpError sent = ftp.upload(local, temporaryName, [&](qint64 done, qint64 total) {
        // With total 1000 and done 500 the bar shows 25 + 37500/1000 = 62. When done equals total
        // it computes 100, which is clipped to 99.
        if (total > 0) report.progress(int(std::min<qint64>(99, 25 + 75 * done / total)));
        return !report.cancelled();
    });
    if (sent.ok()) {
        // A server that lost the file's tail may still have said it arrived.
        const qint64 size = QFileInfo(local).size(), there = ftp.remoteSize(temporaryName);
        // -1 means the server does not report sizes, and the upload's own confirmation is then
        // trusted.
        if (there >= 0 && there != size)
            sent = {QString::fromUtf8(kFtpFileRefused), QStringLiteral("Na serveri je %1 z %2 bajtov.").arg(there).arg(size)};
    }
    if (sent.ok()) sent = ftp.rename(temporaryName, name);
    if (!sent.ok()) {
        // Runs after a cancel from the progress callback as well, so no partial file stays under
        // the temporary name.
        ftp.remove(temporaryName);
        return failed(sent);
    }
    report.progress(100);
    // The local copy is deleted only after the rename, so every failure keeps it.
    QFile::remove(local);
    // The last path component names the club directory: "/www/web/zaloha/ABC" gives "ABC".
    if (report.sent) report.sent(QString::fromUtf8(kBackupSent).arg(serverDirectory.section(u'/', -1), name));
    return BackupOutcome::Sent;
}

BackupOutcome run_server_backup(const ServerBackupInput &in, FtpTransfer &ftp, const BackupReporter &report)
{
    const std::optional<QString> local = make_backup_copy(in, report);
    // make_backup_copy returns nothing both for a bad IČO and for a failed copy, so the IČO is
    // checked again to tell Refused from CopyFailed.
    if (!local) return club_ico_valid(in.clubIco) ? BackupOutcome::CopyFailed : BackupOutcome::Refused;
    return send_backup_copy(*local, backup_server_directory(in.siteDirectory, in.clubIco),
                            backup_temporary_name(QFileInfo(*local).fileName()), ftp, report);
}

}  // namespace velmora
