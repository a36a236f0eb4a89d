#pragma once
// The database backup sent to the maker's server: the local copy's name, the
// server directory and the flow of activities, behind a replaceable transfer.
// Host, user and directory are settings; the password comes only from the
// user's ~/.netrc, so none of them is held, logged or shown here.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "core/db/backup.h"

namespace velmora {

inline constexpr const char *kBackupCopyFailed = "Nepodarilo sa vytvoriť súbor pre zaslanie na server.";
inline constexpr const char *kBackupBadIco =
    "IČO klubu nie je vyplnené alebo obsahuje nepovolené znaky.\rDoplňte ho v časti Nastavenia -> záložka Kontakt.";
inline constexpr const char *kFtpConnectFailed = "Nepodarilo sa pripojiť na server.";
inline constexpr const char *kFtpSendFailed = "Chyba pri posielaní súboru na FTP server.\r";
inline constexpr const char *kActConnecting = "Pripájanie na FTP server.";
inline constexpr const char *kActChangeDir = "Zmena adresára servera FTP.";
inline constexpr const char *kActMakeDir = "Vytváranie adresára na FTP serveri.";
inline constexpr const char *kActSending = "Posielanie súboru na FTP server.";
inline constexpr const char *kActStoring = "ukladanie dát na server";
inline constexpr const char *kFtpCancelled = "Operácia bola zrušená.";
inline constexpr const char *kFtpFileRefused =
    "Server FTP súbor neprijal celý: jeho disk môže byť plný, môže na ňom chýbať právo zápisu alebo sa spojenie počas prenosu "
    "prerušilo.";
// %1 the club's directory on the server, %2 the file's name there.
inline constexpr const char *kBackupSent = "Záloha databázy bola odoslaná na server správcu.\rJe uložená v adresári klubu %1 ako súbor %2.";
inline constexpr const char *kFtpReportLabel = "Na server správcu";

// The club's IČO names a directory on the server and a local file, so only
// letters, digits, "-" and "_" are accepted, and it must not be empty.
bool club_ico_valid(const QString &ico);
// "YYYY_MM_DD_hh_mm_<ico>_backup.vlm".
QString backup_file_name(const QDateTime &at, const QString &ico);
// "/<site directory>/web/zaloha/<ico>" with single slashes.
QString backup_server_directory(const QString &siteDirectory, const QString &ico);
// The name the file travels under until the server has confirmed all of it:
// the final name with a random part, so that two PCs sending in one minute
// never write into one file.
QString backup_temporary_name(const QString &fileName);

// A step's failure: what the user reads, and for support the transfer
// library's own text. An empty message is success.
struct FtpError {
    QString message;
    QString detail;
    bool ok() const { return message.isEmpty(); }
};

// The transfer's steps.
class FtpTransfer {
public:
    virtual ~FtpTransfer() = default;
    virtual FtpError connect() = 0;
    // Whether the directory exists (changing into it).
    virtual bool changeDirectory(const QString &dir) = 0;
    virtual FtpError makeDirectory(const QString &dir) = 0;
    // Stores the file under remoteName in the current directory, replacing
    // one of that name; succeeds only when the server confirmed the whole
    // file. progress gets sent and total bytes and answers false to cancel.
    virtual FtpError upload(const QString &localPath, const QString &remoteName, const std::function<bool(qint64, qint64)> &progress) = 0;
    // The size of a file of the current directory as the server reports it;
    // -1 when it does not.
    virtual qint64 remoteSize(const QString &name) = 0;
    // Within the current directory, replacing a file of the new name.
    virtual FtpError rename(const QString &from, const QString &to) = 0;
    // Deletes a file of the current directory where the server allows it,
    // also after a cancel; a failure is not reported.
    virtual void remove(const QString &name) = 0;
    virtual void disconnect() = 0;
};

// What the transfer window shows and the messages the user gets.
struct BackupReporter {
    std::function<void(const QString &)> activity;
    std::function<void(int)> progress;  // 0..100
    std::function<bool()> cancelled;    // "Zrušiť operáciu" pressed
    std::function<void(const QString &)> error;
    // After the error message of a failure the transfer library described:
    // the message again and the library's text, for the error report.
    std::function<void(const QString &message, const QString &detail)> errorReport;
    // The copy is on the server: where it is.
    std::function<void(const QString &)> sent;
};

struct ServerBackupInput {
    QString clubIco;
    QString siteDirectory;
    QString programDirectory;
    QDateTime now;
    // Writes a consistent copy of the database to the path, replacing a file
    // of that name only with the finished copy (copy_file_replacing).
    std::function<BackupStatus(const QString &path)> copyDatabase;
};

enum class BackupOutcome { Refused, CopyFailed, ConnectFailed, SendFailed, Sent };

// The part that needs the database, on its thread: checks the IČO and writes
// the local copy; answers the copy's path, or nothing once the message is
// given: the other backups' text when the user chose not to wait for another
// PC's write. A failed copy removes only a file it made itself, never an
// earlier copy of the same name (one whose sending failed in this minute).
std::optional<QString> make_backup_copy(const ServerBackupInput &in, const BackupReporter &report);
// The part that needs only the file, fit for a worker thread: connect (bar
// 25), change or make the club's directory, upload under the temporary name
// (bar 25 + 75 × sent / size, short of 100), rename it to the copy's own name
// once the server confirmed all of it and reports no other size (bar 100),
// delete the local copy and say where the copy is. A failed connection gives
// its message, then the error message. After any failure the temporary file
// is removed where the server allows it, so a file of the final name is only
// ever a whole copy.
BackupOutcome send_backup_copy(const QString &local, const QString &serverDirectory, const QString &temporaryName, FtpTransfer &ftp,
                               const BackupReporter &report);

// The flow: check the IČO, copy, then send_backup_copy; the connection is
// closed on every way out, and on failure the local copy is kept.
BackupOutcome run_server_backup(const ServerBackupInput &in, FtpTransfer &ftp, const BackupReporter &report);

}  // namespace velmora
