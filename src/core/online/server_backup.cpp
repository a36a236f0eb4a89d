/*
 * Backs up the club database to the administrator's FTP server. It checks the club id, copies the
 * database into the program directory under a time-stamped name, connects, enters or creates the
 * club's folder and uploads the copy. Progress runs 0 to 25 over the connection and 25 to 100 over
 * the upload. Each failure is reported once through the reporter and returns its own outcome. Once
 * the connection is tried, a scope guard disconnects on every return.
 */
#include "core/online/server_backup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace velmora {

bool club_ico_valid(const QString &ico)
{
    // Only letters, digits, underscore and hyphen: the id goes into a file name and a server path,
    // so it can hold no slash or dot.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re.match(ico).hasMatch();
}

QString backup_file_name(const QDateTime &at, const QString &ico)
{
    // Minute precision: two backups in the same minute get the same name.
    return at.toString(QStringLiteral("yyyy_MM_dd_HH_mm_")) + ico + QStringLiteral("_backup.vlm");
}

QString backup_server_directory(const QString &siteDirectory, const QString &ico)
{
    // With siteDirectory "/www/" and id "k1" this spells "//www//web/zaloha/k1", which the
    // collapse below turns into "/www/web/zaloha/k1".
    QString path = u'/' + siteDirectory + QStringLiteral("/web/zaloha/") + ico;
    static const QRegularExpression slashes(QStringLiteral("/{2,}"));
    path.replace(slashes, QStringLiteral("/"));
    return path;
}

namespace {
// Disconnects when the backup leaves scope, so the connection-failure and send-failure returns
// close the session too.
struct Disconnect {
    FtpTransfer &ftp;
    ~Disconnect() { ftp.disconnect(); }
};
}  // namespace

BackupOutcome run_server_backup(const ServerBackupInput &in, FtpTransfer &ftp, const BackupReporter &report)
{
    if (!club_ico_valid(in.clubIco)) {
        report.error(QString::fromUtf8(kBackupBadIco));
        return BackupOutcome::Refused;
    }
    const QString local = QDir(in.programDirectory).filePath(backup_file_name(in.now, in.clubIco));
    if (!in.copyDatabase(local)) {
        QFile::remove(local);  // a partial copy is no backup
        report.error(QString::fromUtf8(kBackupCopyFailed));
        return BackupOutcome::CopyFailed;
    }
    report.progress(0);
    Disconnect closer{ftp};
    report.activity(QString::fromUtf8(kActConnecting));
    if (!ftp.connect().isEmpty()) {
        report.error(QString::fromUtf8(kFtpConnectFailed));
        return BackupOutcome::ConnectFailed;
    }
    report.progress(25);
    auto failed = [&](const QString &why) {
        report.error(QString::fromUtf8(kFtpSendFailed) + why);
        return BackupOutcome::SendFailed;
    };
    if (report.cancelled()) return failed(QStringLiteral("Operácia bola zrušená."));
    report.activity(QString::fromUtf8(kActChangeDir));
    const QString dir = backup_server_directory(in.siteDirectory, in.clubIco);
    // A missing folder is created and then entered again, to confirm it is reachable.
    if (!ftp.changeDirectory(dir)) {
        report.activity(QString::fromUtf8(kActMakeDir));
        const QString made = ftp.makeDirectory(dir);
        if (!made.isEmpty()) return failed(made);
        if (!ftp.changeDirectory(dir)) return failed(QStringLiteral("Adresár ") + dir + QStringLiteral(" nie je dostupný."));
    }
    report.activity(QString::fromUtf8(kActSending));
    report.activity(QString::fromUtf8(kActStoring));
    const QString sent = ftp.upload(local, [&](qint64 done, qint64 total) {
        // A zero total reports nothing; done 50 of total 200 gives 25 + 75 * 50 / 200 = 43. The
        // callback answers false once the user cancels.
        if (total > 0) report.progress(int(25 + 75 * done / total));
        return !report.cancelled();
    });
    if (!sent.isEmpty()) return failed(sent);
    report.progress(100);
    // The local copy goes only after a successful send; after a failed send it stays in the
    // program directory.
    QFile::remove(local);
    return BackupOutcome::Sent;
}

}  // namespace velmora
