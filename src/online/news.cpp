/*
 * Decodes the text files the program's web site serves, turns "system.txt" into a support address
 * and status, builds the site's addresses and the support mailto link, and runs the online test.
 * The test resolves the host to an IPv4 address and sends one unprivileged ICMP echo when the
 * kernel lets this user open a ping socket; otherwise it only tries a TCP connect. The apply_*
 * functions fold a fetched answer into NewsState and report whether anything changed, and
 * news_timer_due gates the periodic refresh.
 */
#include "online/news.h"

#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>
#include <cstring>

#include "core/base/encoding.h"

namespace velmora {

QString decode_server_text(const QByteArray &body)
{
    // Stateless, so hasError covers the whole body: one invalid sequence anywhere sends the entire
    // body to windows-1250, and the two decodings are never mixed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    return from_windows1250(body);
}

QStringList server_text_lines(const QByteArray &body)
{
    QString text = decode_server_text(body);
    // With every CR removed, CRLF lines split like LF lines and a lone CR is dropped rather than
    // splitting; a trailing LF still yields an empty last element, so "a\nb\n" gives three lines.
    text.remove(u'\r');
    return text.split(u'\n');
}

bool plain_email_address(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$)"));
    return re.match(text).hasMatch();
}

std::optional<SystemInfo> parse_system_txt(const QByteArray &body)
{
    const QStringList lines = server_text_lines(body);
    if (lines.size() < 3) return std::nullopt;
    SystemInfo info;
    // An address that fails the check leaves supportEmail unset, so apply_system_answer keeps the
    // address it already had.
    if (plain_email_address(lines[1])) info.supportEmail = lines[1];
    info.supportOnline = lines[2] == u"1";
    return info;
}

QString support_status_caption(bool online) { return QString::fromLatin1(online ? kSupportOnline : kSupportOffline); }

QString support_tooltip(const QString &caption) { return QStringLiteral("Kliknutím kontaktujte technickú podporu. Je ") + caption + u'.'; }

QString support_mailto(const QString &email)
{
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(email, "@"));
}

namespace {
QString trimmed_site(const QString &site)
{
    QString s = site.trimmed();
    while (s.endsWith(u'/')) s.chop(1);
    return s;
}
}  // namespace

QString site_file_url(const QString &site, const QString &name) { return trimmed_site(site) + QStringLiteral("/subory/") + name; }

QString site_manual_url(const QString &site) { return trimmed_site(site) + QStringLiteral("/manual/"); }

QString site_root_url(const QString &site) { return trimmed_site(site) + u'/'; }

HostPort parse_host_port(const QString &text, quint16 defaultPort)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.lastIndexOf(u':');
    // "host" gets the default port, and "::1" (more than one colon) stays whole as the host, also
    // with the default port.
    if (colon < 0 || t.count(u':') > 1) return {t, defaultPort};  // IPv6 literals keep their colons
    bool ok = false;
    const uint port = t.mid(colon + 1).toUInt(&ok);
    // "host:abc", "host:0" and "host:70000" give port 0, which makes valid() false, so
    // ping_internet reports offline instead of falling back to the default port.
    if (!ok || port == 0 || port > 65535) return {t.left(colon), 0};
    return {t.left(colon), quint16(port)};
}

namespace {
QHostAddress ipv4_of(const QString &host)
{
    // A literal address is used as it is; a name goes through a blocking lookup and the first IPv4
    // answer is taken.
    QHostAddress addr(host);
    if (!addr.isNull()) return addr;
    for (const QHostAddress &a : QHostInfo::fromName(host).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
    return {};
}
}  // namespace

bool icmp_echo(const QString &host, int timeoutMs)
{
    const QHostAddress addr = ipv4_of(host);
    // An IPv6 literal parses as non-null in ipv4_of, so the protocol is checked here too.
    if (addr.isNull() || addr.protocol() != QAbstractSocket::IPv4Protocol) return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(addr.toIPv4Address());
    icmphdr req{};
    req.type = ICMP_ECHO;
    req.un.echo.sequence = htons(1);  // the kernel sets the id and the checksum
    bool answered = false;
    if (::sendto(fd, &req, sizeof req, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) == ssize_t(sizeof req)) {
        QElapsedTimer clock;
        clock.start();
        // A short read or a packet other than an echo reply does not end the wait; the time left
        // is recomputed from the clock, so the whole wait stays within timeoutMs. A poll timeout
        // (0) or error (<0) breaks out.
        for (qint64 left = timeoutMs; left > 0 && !answered; left = timeoutMs - clock.elapsed()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0) break;
            icmphdr reply{};
            if (::recv(fd, &reply, sizeof reply, 0) >= ssize_t(sizeof reply) && reply.type == ICMP_ECHOREPLY) answered = true;
        }
    }
    ::close(fd);
    return answered;
}

// Opening and closing a socket only tests the permission; icmp_echo opens its own socket.
bool icmp_available()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool tcp_connect(const QString &host, quint16 port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    const bool ok = socket.waitForConnected(timeoutMs);
    // abort drops the connection at once without a graceful close, since only whether it connected
    // matters.
    socket.abort();
    return ok;
}

bool ping_internet(const HostPort &target, int timeoutMs)
{
    if (!target.valid()) return false;
    // When ICMP is permitted but no reply comes, the result is false and no TCP connect is tried.
    if (icmp_available()) return icmp_echo(target.host, timeoutMs);
    return tcp_connect(target.host, target.port, timeoutMs);
}

bool apply_system_answer(NewsState &state, const FetchResult &answer)
{
    if (!answer) return false;
    const auto info = parse_system_txt(*answer);
    if (!info) return false;
    // The address is replaced only by a new valid one, while supportOnline is set from every
    // answer that parsed.
    if (info->supportEmail) state.supportEmail = *info->supportEmail;
    state.supportOnline = info->supportOnline;
    return true;
}

bool apply_news_answer(NewsState &state, const FetchResult &answer)
{
    // A failed fetch keeps the last news taken.
    if (!answer) return false;
    state.news = decode_server_text(*answer);
    return true;
}

bool news_timer_due(bool panelShown, bool online) { return panelShown && online; }

}  // namespace velmora
