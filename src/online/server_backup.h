#pragma once
// The database backup sent to the maker's server: the local copy's name, the
// server directory and the flow of activities, behind a replaceable transfer.
// Host, user and directory are settings; the password comes only from the
// user's ~/.netrc, so none of them is held, logged or shown here.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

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

// The club's IČO names a directory on the server and a local file, so only
// letters, digits, "-" and "_" are accepted, and it must not be empty.
bool club_ico_valid(const QString &ico);
// "YYYY_MM_DD_hh_mm_<ico>_backup.vlm".
QString backup_file_name(const QDateTime &at, const QString &ico);
// "/<site directory>/web/zaloha/<ico>" with single slashes.
QString backup_server_directory(const QString &siteDirectory, const QString &ico);

// The transfer's steps; each answers an error text, empty on success.
class FtpTransfer {
public:
    virtual ~FtpTransfer() = default;
    virtual QString connect() = 0;
    // Whether the directory exists (changing into it).
    virtual bool changeDirectory(const QString &dir) = 0;
    virtual QString makeDirectory(const QString &dir) = 0;
    // Stores the file under its bare name, replacing one of that name;
    // progress gets sent and total bytes and answers false to cancel.
    virtual QString upload(const QString &localPath, const std::function<bool(qint64, qint64)> &progress) = 0;
    virtual void disconnect() = 0;
};

// What the transfer window shows and the messages the user gets.
struct BackupReporter {
    std::function<void(const QString &)> activity;
    std::function<void(int)> progress;  // 0..100
    std::function<bool()> cancelled;    // "Zrušiť operáciu" pressed
    std::function<void(const QString &)> error;
};

struct ServerBackupInput {
    QString clubIco;
    QString siteDirectory;
    QString programDirectory;
    QDateTime now;
    // Writes a consistent copy of the database to the path; false on failure.
    std::function<bool(const QString &path)> copyDatabase;
};

enum class BackupOutcome { Refused, CopyFailed, ConnectFailed, SendFailed, Sent };

// The part that needs the database, on its thread: checks the IČO and writes
// the local copy; answers the copy's path, or nothing once the message is given.
std::optional<QString> make_backup_copy(const ServerBackupInput &in, const BackupReporter &report);
// The part that needs only the file, fit for a worker thread: connect (bar
// 25), change or make the club's directory, upload, delete the copy on
// success. A failed connection gives its message, then the error message.
BackupOutcome send_backup_copy(const QString &local, const QString &serverDirectory, FtpTransfer &ftp, const BackupReporter &report);

// The flow: check the IČO, copy, connect (bar 25), change or make the club's
// directory, upload (bar 25 + 75 × sent / size), delete the local copy on
// success; the connection is closed on every way out, and on failure the
// local copy is kept.
BackupOutcome run_server_backup(const ServerBackupInput &in, FtpTransfer &ftp, const BackupReporter &report);

}  // namespace velmora
