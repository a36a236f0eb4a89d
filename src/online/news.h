#pragma once
// What the program's web site tells: "system.txt" (line 2 the support
// address, line 3 "1" when support is on line) and the news text, and the
// online test that decides whether they are asked for at all.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmora {

// Server texts: UTF-8, or windows-1250 when not valid UTF-8; lines split on
// LF with CR removed.
QString decode_server_text(const QByteArray &body);
QStringList server_text_lines(const QByteArray &body);

// What "system.txt" changes; nothing when it has fewer than 3 lines. The
// address is taken only when line 2 is a plain e-mail address, as it is later
// opened as a mailto.
struct SystemInfo {
    std::optional<QString> supportEmail;
    bool supportOnline = false;
};
std::optional<SystemInfo> parse_system_txt(const QByteArray &body);
bool plain_email_address(const QString &text);

// The support label's caption and colour.
inline constexpr const char *kSupportOnline = " ON-LINE ";
inline constexpr const char *kSupportOffline = "OFF-LINE";
inline constexpr int kSupportOnlineRgb[3] = {192, 220, 192};
QString support_status_caption(bool online);
QString support_tooltip(const QString &caption);
// The mailto link with the address percent-encoded.
QString support_mailto(const QString &email);

inline constexpr const char *kOfflineManual = "Počítač nie je pripojený do siete Internet.\rSystém nemôže načítať stránku.";
inline constexpr int kNewsTimerMs = 300000;

// The site's file address: site + "/subory/" + name, with one slash.
QString site_file_url(const QString &site, const QString &name);
QString site_manual_url(const QString &site);
QString site_root_url(const QString &site);

// "host[:port]" with the given port when none is written.
struct HostPort {
    QString host;
    quint16 port = 0;
    bool valid() const { return !host.isEmpty() && port != 0; }
};
HostPort parse_host_port(const QString &text, quint16 defaultPort);

// The online test: an unprivileged ICMP echo where the system allows it,
// otherwise a TCP connect, each with the time limit.
inline constexpr int kOnlineTestMs = 300;
bool icmp_echo(const QString &host, int timeoutMs);
bool icmp_available();  // whether this user may send an unprivileged echo
bool tcp_connect(const QString &host, quint16 port, int timeoutMs);
bool ping_internet(const HostPort &target, int timeoutMs = kOnlineTestMs);

// Replaceable for tests: the online test the program runs.
using OnlineProbe = std::function<bool()>;

// The state the news refresh keeps and its effects in order. The fetch is
// given the file name and answers the body of a 2xx answer, or nothing.
struct NewsState {
    bool online = false;
    QString supportEmail;
    std::optional<bool> supportOnline;  // unset until a system.txt was taken
    std::optional<QString> news;        // the last news taken
};
using FetchResult = std::optional<QByteArray>;
// Applies one answer for "system.txt"; false when nothing changed.
bool apply_system_answer(NewsState &state, const FetchResult &answer);
bool apply_news_answer(NewsState &state, const FetchResult &answer);
// Whether the news timer refreshes now.
bool news_timer_due(bool panelShown, bool online);

}  // namespace velmora
