// Fetching the site's files from a small server on 127.0.0.1.
#include <QNetworkAccessManager>
#include <QTimer>

#include "online/http_fetch.h"
#include "support/test_support.h"
#include "tiny_http.h"

using namespace velmora;

namespace {
// Waits for the answer with the event loop running; unset when none came.
std::optional<FetchResult> fetch(const QUrl &url, int timeoutMs = 3000)
{
    QNetworkAccessManager manager;
    std::optional<FetchResult> got;
    http_get_file(
        manager, url, [&](const FetchResult &r) { got = r; }, timeoutMs);
    // Unset when nothing came within the wait: the caller's check tells.
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 5000)) return std::nullopt;
    return got;
}
}  // namespace

class TestHttpFetch : public QObject {
    Q_OBJECT
private slots:
    void only_2xx_gives_a_body()
    {
        TinyHttp server;
        server.status = "200 OK";
        server.body = "x\r\npodpora@klub.sk\r\n1\r\n";
        auto got = fetch(server.url());
        QVERIFY(got && *got);
        QCOMPARE(**got, server.body);
        for (const QByteArray &status : {QByteArray("404 Not Found"), QByteArray("500 Internal Server Error")}) {
            server.status = status;
            server.body = "<html>error@page.sk</html>";
            got = fetch(server.url());
            QVERIFY(got && !*got);
        }
    }

    // A server that never answers ends after the time-out, and the event loop
    // keeps running meanwhile.
    void stalled_server_times_out()
    {
        TinyHttp server;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        const auto got = fetch(server.url(), 300);
        QVERIFY(got && !*got);
        QVERIFY(ticks > 3);
        const quint16 port = server.serverPort();
        server.close();
        const auto closed = fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
        QVERIFY(closed && !*closed);
    }
};

VELMORA_TEST_MAIN(TestHttpFetch)
#include "test_http_fetch.moc"
