#pragma once
// The backup's transfer over libcurl: passive binary ftp:// with TLS required
// and the server's certificate checked (plain FTP only where the account
// allows it), the password only from the user's ~/.netrc. One handle serves
// the whole exchange, so its steps share one login. Not thread-bound: it is
// made, used and dropped on the worker thread that sends the backup.
#include <QString>
#include <atomic>

#include "online/server_backup.h"

namespace velmora {

struct FtpAccount {
    QString server;  // host[:port], port 21 when none is written
    QString user;
    QString netrcFile;  // empty: ~/.netrc
    // The setting ftp_bez_tls: the server has no TLS and the administrator
    // allowed plain FTP, so nothing is encrypted.
    bool plain = false;
    // Certificate authorities trusted in place of the system's; the program
    // leaves it empty, a test names its own throwaway authority.
    QString caFile;
    int connectTimeoutSeconds = 15;
    // A transfer slower than this many bytes a second for the whole time is
    // given up, so a stalled server ends the upload instead of hanging it.
    int lowSpeedBytes = 1;
    int lowSpeedSeconds = 30;
};

// The file libcurl reads the account's password from.
QString netrc_path(const FtpAccount &account);
// The refusal naming the file and its fix when group or others may read it;
// empty when only its owner may (or when there is none).
QString netrc_refusal(const QString &path);

class CurlFtpTransfer : public FtpTransfer {
public:
    // cancel is polled by libcurl's progress callback in every step, so a
    // stalled connect can be given up too.
    CurlFtpTransfer(FtpAccount account, const std::atomic<bool> &cancel);
    ~CurlFtpTransfer() override;
    CurlFtpTransfer(const CurlFtpTransfer &) = delete;
    CurlFtpTransfer &operator=(const CurlFtpTransfer &) = delete;

    FtpError connect() override;
    bool changeDirectory(const QString &dir) override;
    FtpError makeDirectory(const QString &dir) override;
    FtpError upload(const QString &localPath, const QString &remoteName, const std::function<bool(qint64, qint64)> &progress) override;
    qint64 remoteSize(const QString &name) override;
    FtpError rename(const QString &from, const QString &to) override;
    void remove(const QString &name) override;
    void disconnect() override;

    // From libcurl's progress callback: false aborts the running step.
    bool progressTick(qint64 sent);

private:
    bool open();
    void lookOnly();  // the next step changes directories, it sends nothing
    // Runs the server commands in the current directory after changing into it.
    FtpError commands(const QStringList &lines);
    FtpError perform(const QString &path, bool createDirs, bool sending = false);
    QString base() const;

    FtpAccount account_;
    const std::atomic<bool> &cancel_;
    bool cleaningUp_ = false;  // a removal after a failure runs even after "Zrušiť operáciu"
    void *curl_ = nullptr;     // the CURL handle
    QString directory_;        // the directory the upload stores into
    std::function<bool(qint64, qint64)> progress_;
    qint64 total_ = 0;
};

inline constexpr const char *kFtpNotConnected = "Spojenie so serverom FTP nie je otvorené.";
// What the user reads for libcurl's failures, after kFtpSendFailed.
inline constexpr const char *kFtpCannotConnect = "Server FTP nie je dostupný. Skontrolujte pripojenie do siete Internet a adresu servera.";
inline constexpr const char *kFtpLoginRefused =
    "Server FTP odmietol prihlásenie. Skontrolujte meno používateľa v nastaveniach a heslo v súbore .netrc.";
inline constexpr const char *kFtpTimedOut = "Server FTP neodpovedal včas.";
inline constexpr const char *kFtpConnectionLost = "Spojenie so serverom FTP sa počas prenosu prerušilo.";
inline constexpr const char *kFtpNoTls =
    "Server FTP neponúka šifrované spojenie (TLS), preto sa nič neposlalo.\r"
    "Ak server šifrovanie nepodporuje, správca môže povoliť nešifrované FTP nastavením ftp_bez_tls.";
inline constexpr const char *kFtpBadCertificate =
    "Certifikát servera FTP nie je dôveryhodný alebo nepatrí tomuto serveru, preto sa nič neposlalo.";
inline constexpr const char *kFtpTlsFailed = "Šifrované spojenie (TLS) so serverom FTP sa nepodarilo nadviazať.";
inline constexpr const char *kFtpOtherFailure = "Prenos na server FTP zlyhal.";

}  // namespace velmora
