#include "online/ftp_transfer.h"

#include <curl/curl.h>

#include <sys/stat.h>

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

// What the user reads for a code of libcurl: the common cases in their own
// words, the rest as a general failure; the library's text and the server's
// last reply code go to support. While a file is sent, a server that stops
// taking it (its disk full) closes the data connection, and libcurl may see
// the closed connection before the server's refusal.
FtpError failure(CURLcode rc, long serverReply, bool sending)
{
    const char *text = kFtpOtherFailure;
    switch (rc) {
        case CURLE_ABORTED_BY_CALLBACK:
            return {QString::fromUtf8(kFtpCancelled), QString()};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            text = kFtpCannotConnect;
            break;
        case CURLE_LOGIN_DENIED:
            text = kFtpLoginRefused;
            break;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            text = kFtpTimedOut;
            break;
        case CURLE_UPLOAD_FAILED:
        case CURLE_PARTIAL_FILE:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_QUOTE_ERROR:
            text = kFtpFileRefused;
            break;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            text = sending ? kFtpFileRefused : kFtpConnectionLost;
            break;
        case CURLE_USE_SSL_FAILED:
            text = kFtpNoTls;
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            text = kFtpBadCertificate;
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CERTPROBLEM:
            text = kFtpTlsFailed;
            break;
        default:
            break;
    }
    // The code's general text: the detailed one names the host and the
    // paths, which support does not need.
    QString detail = QStringLiteral("libcurl %1: %2").arg(int(rc)).arg(QString::fromUtf8(curl_easy_strerror(rc)));
    if (serverReply > 0) detail += QStringLiteral("; posledná odpoveď servera: %1").arg(serverReply);
    return {QString::fromUtf8(text), detail};
}

}  // namespace

QString netrc_path(const FtpAccount &account)
{
    return account.netrcFile.isEmpty() ? QDir::homePath() + QStringLiteral("/.netrc") : account.netrcFile;
}

QString netrc_refusal(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    if ((st.st_mode & (S_IRGRP | S_IROTH)) == 0) return QString();
    return QStringLiteral(
               "Súbor %1 s heslom pre server FTP môžu čítať aj iní používatelia počítača, preto sa nič neposlalo.\r"
               "Povoľte ho len vlastníkovi (práva 600): chmod 600 %1")
        .arg(path);
}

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
    if (cancel_.load() && !cleaningUp_) return false;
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
    curl_easy_setopt(c, CURLOPT_NETRC_FILE, QFile::encodeName(netrc_path(account_)).constData());
    // TLS before the login, on the commands and the data, or nothing is sent;
    // without it only where the administrator allowed plain FTP.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(account_.plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!account_.caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(account_.caFile).constData());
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

FtpError CurlFtpTransfer::perform(const QString &path, bool createDirs, bool sending)
{
    CURL *c = handle(curl_);
    curl_easy_setopt(c, CURLOPT_URL, (base() + path).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(createDirs ? CURLFTP_CREATE_DIR : CURLFTP_CREATE_DIR_NONE));
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) return {};
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    return failure(rc, reply, sending);
}

FtpError CurlFtpTransfer::connect()
{
    directory_.clear();
    if (!parse_host_port(account_.server, 21).valid()) return {QStringLiteral("Adresa servera FTP nie je nastavená."), QString()};
    // The last gate: a password others can read is not used.
    if (const QString refused = netrc_refusal(netrc_path(account_)); !refused.isEmpty()) return {refused, QString()};
    if (!open()) return {QStringLiteral("Knižnicu libcurl nemožno použiť."), QString()};
    // A bare look at the login directory: connects and logs in.
    lookOnly();
    return perform(QStringLiteral("/"), false);
}

bool CurlFtpTransfer::changeDirectory(const QString &dir)
{
    if (!curl_) return false;
    lookOnly();
    if (!perform(url_path(dir), false).ok()) return false;
    directory_ = dir;
    return true;
}

FtpError CurlFtpTransfer::makeDirectory(const QString &dir)
{
    if (!curl_) return {QString::fromUtf8(kFtpNotConnected), QString()};
    lookOnly();
    return perform(url_path(dir), true);
}

FtpError CurlFtpTransfer::upload(const QString &localPath, const QString &remoteName, const std::function<bool(qint64, qint64)> &progress)
{
    if (!curl_) return {QString::fromUtf8(kFtpNotConnected), QString()};
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(QFile::encodeName(localPath).constData(), "rb"), &std::fclose);
    if (!file) return {QStringLiteral("Súbor ") + localPath + QStringLiteral(" nemožno otvoriť."), QString()};
    total_ = file_size(localPath);
    progress_ = progress;
    CURL *c = handle(curl_);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_APPEND, 0L);  // a file of that name is replaced
    curl_easy_setopt(c, CURLOPT_READDATA, file.get());
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(total_));
    // libcurl succeeds only on the server's reply that the whole file arrived.
    const FtpError sent = perform(url_path(directory_) + QString::fromLatin1(QUrl::toPercentEncoding(remoteName)), false, true);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    progress_ = nullptr;
    total_ = 0;
    return sent;
}

qint64 CurlFtpTransfer::remoteSize(const QString &name)
{
    if (!curl_) return -1;
    lookOnly();
    if (!perform(url_path(directory_) + QString::fromLatin1(QUrl::toPercentEncoding(name)), false).ok()) return -1;
    curl_off_t size = -1;
    curl_easy_getinfo(handle(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return qint64(size);
}

FtpError CurlFtpTransfer::commands(const QStringList &lines)
{
    if (!curl_) return {QString::fromUtf8(kFtpNotConnected), QString()};
    // Names go on a command line: one with a line break would add a command.
    for (const QString &line : lines)
        if (line.contains(u'\r') || line.contains(u'\n')) return {QString::fromUtf8(kFtpOtherFailure), QString()};
    curl_slist *list = nullptr;
    for (const QString &line : lines) list = curl_slist_append(list, line.toUtf8().constData());
    CURL *c = handle(curl_);
    lookOnly();
    // Sent after changing into the directory, so the names stay bare.
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, list);
    const FtpError done = perform(url_path(directory_), false);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(list);
    return done;
}

FtpError CurlFtpTransfer::rename(const QString &from, const QString &to)
{
    return commands({QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to});
}

void CurlFtpTransfer::remove(const QString &name)
{
    if (!curl_) return;
    // Runs after a cancel or a broken connection too (libcurl connects
    // again), but never longer than a connect may take.
    cleaningUp_ = true;
    curl_easy_setopt(handle(curl_), CURLOPT_TIMEOUT, long(account_.connectTimeoutSeconds));
    commands({QStringLiteral("DELE ") + name});
    curl_easy_setopt(handle(curl_), CURLOPT_TIMEOUT, 0L);
    cleaningUp_ = false;
}

void CurlFtpTransfer::disconnect()
{
    if (!curl_) return;
    curl_easy_cleanup(handle(curl_));  // QUIT on a connection still open
    curl_ = nullptr;
    directory_.clear();
}

}  // namespace velmora
