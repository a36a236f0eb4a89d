#include "online/ftp_transfer.h"

#include <curl/curl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <mutex>

#include "core/db/backup.h"
#include "online/news.h"

namespace velmora {
namespace {

void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int xfer_info(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    return static_cast<CurlFtpTransfer *>(self)->progressTick(qint64(ulnow)) ? 0 : 1;
}

// "/%2F" makes the path absolute (libcurl's paths are relative to the login
// directory); each part is percent-encoded, so a name cannot add a step.
QString url_path(const QString &dir)
{
    QString path = QStringLiteral("/%2F");
    for (const QString &part : dir.split(u'/', Qt::SkipEmptyParts)) path += QString::fromLatin1(QUrl::toPercentEncoding(part)) + u'/';
    return path;
}

CURL *handle(void *p) { return static_cast<CURL *>(p); }

}  // namespace

CurlFtpTransfer::CurlFtpTransfer(FtpAccount account, const std::atomic<bool> &cancel) : account_(std::move(account)), cancel_(cancel)
{
    global_init();
}

CurlFtpTransfer::~CurlFtpTransfer() { disconnect(); }

QString CurlFtpTransfer::base() const
{
    const HostPort hp = parse_host_port(account_.server, 21);
    const QString host = hp.host.contains(u':') ? u'[' + hp.host + u']' : hp.host;
    // The user goes in the address: given apart, libcurl would not look up its password in the netrc file.
    const QString user = account_.user.isEmpty() ? QString() : QString::fromLatin1(QUrl::toPercentEncoding(account_.user)) + u'@';
    return QStringLiteral("ftp://") + user + host + u':' + QString::number(hp.port);
}

bool CurlFtpTransfer::progressTick(qint64 sent)
{
    if (cancel_.load()) return false;
    if (progress_ && total_ > 0) return progress_(sent, total_);
    return true;
}

bool CurlFtpTransfer::open()
{
    if (curl_) return true;
    curl_ = curl_easy_init();
    if (!curl_) return false;
    CURL *c = handle(curl_);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The password only from the netrc file, never from our settings.
    curl_easy_setopt(c, CURLOPT_NETRC, long(CURL_NETRC_REQUIRED));
    const QString netrc = account_.netrcFile.isEmpty() ? QDir::homePath() + QStringLiteral("/.netrc") : account_.netrcFile;
    curl_easy_setopt(c, CURLOPT_NETRC_FILE, QFile::encodeName(netrc).constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(account_.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(account_.lowSpeedSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, long(account_.lowSpeedBytes));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(account_.lowSpeedSeconds));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &xfer_info);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    return true;
}

void CurlFtpTransfer::lookOnly()
{
    curl_easy_setopt(handle(curl_), CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(handle(curl_), CURLOPT_NOBODY, 1L);
}

QString CurlFtpTransfer::perform(const QString &path, bool createDirs)
{
    CURL *c = handle(curl_);
    curl_easy_setopt(c, CURLOPT_URL, (base() + path).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(createDirs ? CURLFTP_CREATE_DIR : CURLFTP_CREATE_DIR_NONE));
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) return QString();
    if (rc == CURLE_ABORTED_BY_CALLBACK) return QString::fromUtf8(kFtpCancelled);
    // The code's general text: the detailed one names the host and the paths,
    // which are not shown.
    return QString::fromUtf8(curl_easy_strerror(rc));
}

QString CurlFtpTransfer::connect()
{
    directory_.clear();
    if (!parse_host_port(account_.server, 21).valid()) return QStringLiteral("Adresa servera FTP nie je nastavená.");
    if (!open()) return QStringLiteral("Knižnicu libcurl nemožno použiť.");
    // A bare look at the login directory: connects and logs in.
    lookOnly();
    return perform(QStringLiteral("/"), false);
}

bool CurlFtpTransfer::changeDirectory(const QString &dir)
{
    if (!curl_) return false;
    lookOnly();
    if (!perform(url_path(dir), false).isEmpty()) return false;
    directory_ = dir;
    return true;
}

QString CurlFtpTransfer::makeDirectory(const QString &dir)
{
    if (!curl_) return QString::fromUtf8(kFtpNotConnected);
    lookOnly();
    return perform(url_path(dir), true);
}

QString CurlFtpTransfer::upload(const QString &localPath, const std::function<bool(qint64, qint64)> &progress)
{
    if (!curl_) return QString::fromUtf8(kFtpNotConnected);
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(QFile::encodeName(localPath).constData(), "rb"), &std::fclose);
    if (!file) return QStringLiteral("Súbor ") + localPath + QStringLiteral(" nemožno otvoriť.");
    total_ = file_size(localPath);
    progress_ = progress;
    CURL *c = handle(curl_);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_APPEND, 0L);  // a file of that name is replaced
    curl_easy_setopt(c, CURLOPT_READDATA, file.get());
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(total_));
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(localPath).fileName()));
    const QString sent = perform(url_path(directory_) + name, false);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    progress_ = nullptr;
    total_ = 0;
    return sent;
}

void CurlFtpTransfer::disconnect()
{
    if (!curl_) return;
    curl_easy_cleanup(handle(curl_));  // QUIT on a connection still open
    curl_ = nullptr;
    directory_.clear();
}

}  // namespace velmora
