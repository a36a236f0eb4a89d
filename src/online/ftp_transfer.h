#pragma once
// The backup's transfer over libcurl: passive binary ftp://, TLS whenever the
// server offers it, the password only from the user's ~/.netrc. One handle
// serves the whole exchange, so its steps share one login. Not thread-bound:
// it is made, used and dropped on the worker thread that sends the backup.
#include <QString>
#include <atomic>

#include "online/server_backup.h"

namespace velmora {

struct FtpAccount {
    QString server;  // host[:port], port 21 when none is written
    QString user;
    QString netrcFile;  // empty: ~/.netrc
    int connectTimeoutSeconds = 15;
    // A transfer slower than this many bytes a second for the whole time is
    // given up, so a stalled server ends the upload instead of hanging it.
    int lowSpeedBytes = 1;
    int lowSpeedSeconds = 30;
};

class CurlFtpTransfer : public FtpTransfer {
public:
    // cancel is polled by libcurl's progress callback in every step, so a
    // stalled connect can be given up too.
    CurlFtpTransfer(FtpAccount account, const std::atomic<bool> &cancel);
    ~CurlFtpTransfer() override;
    CurlFtpTransfer(const CurlFtpTransfer &) = delete;
    CurlFtpTransfer &operator=(const CurlFtpTransfer &) = delete;

    QString connect() override;
    bool changeDirectory(const QString &dir) override;
    QString makeDirectory(const QString &dir) override;
    QString upload(const QString &localPath, const std::function<bool(qint64, qint64)> &progress) override;
    void disconnect() override;

    // From libcurl's progress callback: false aborts the running step.
    bool progressTick(qint64 sent);

private:
    bool open();
    void lookOnly();  // the next step changes directories, it sends nothing
    QString perform(const QString &path, bool createDirs);
    QString base() const;

    FtpAccount account_;
    const std::atomic<bool> &cancel_;
    void *curl_ = nullptr;  // the CURL handle
    QString directory_;     // the directory the upload stores into
    std::function<bool(qint64, qint64)> progress_;
    qint64 total_ = 0;
};

inline constexpr const char *kFtpNotConnected = "Spojenie so serverom FTP nie je otvorené.";

}  // namespace velmora
