// What the site's files change, and the online test against loopback ports.
#include <QElapsedTimer>
#include <QTcpServer>

#include "core/base/encoding.h"
#include "online/news.h"
#include "support/test_support.h"

using namespace velmora;

class TestNews : public QObject {
    Q_OBJECT
private slots:
    void system_txt_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("email");
        QTest::newRow("on") << QByteArray("x\npodpora@klub.sk\n1\n") << true << true << "podpora@klub.sk";
        QTest::newRow("crlf") << QByteArray("x\r\npodpora@klub.sk\r\n1\r\n") << true << true << "podpora@klub.sk";
        // A third line of "1 " or "yes" is taken but gives off-line, so these rows show that only
        // a bare "1" means on-line.
        QTest::newRow("one blank") << QByteArray("x\npodpora@klub.sk\n1 ") << true << false << "podpora@klub.sk";
        QTest::newRow("yes") << QByteArray("x\npodpora@klub.sk\nyes") << true << false << "podpora@klub.sk";
        // The second line is not taken as an address, so the old one stays, yet the "1" on the
        // third line still sets the status.
        QTest::newRow("not an address") << QByteArray("x\n<html>@x\n1") << true << true << "old@klub.sk";
        // With two lines the answer is rejected whole: supportOnline stays unset and the address
        // is not touched.
        QTest::newRow("two lines") << QByteArray("x\npodpora@klub.sk") << false << false << "old@klub.sk";
    }
    void system_txt()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, taken);
        QFETCH(bool, online);
        QFETCH(QString, email);
        NewsState state;
        // Preset so the rows that reject the address can show that it was kept.
        state.supportEmail = "old@klub.sk";
        QCOMPARE(apply_system_answer(state, body), taken);
        QCOMPARE(state.supportEmail, email);
        // supportOnline is set exactly when the answer is taken.
        QCOMPARE(state.supportOnline.has_value(), taken);
        if (taken) QCOMPARE(*state.supportOnline, online);
    }

    // A failed answer (error status, time-out) changes nothing.
    void no_answer_changes_nothing()
    {
        NewsState state;
        QVERIFY(!apply_system_answer(state, std::nullopt));
        QVERIFY(!apply_news_answer(state, std::nullopt));
        QVERIFY(!state.supportOnline && !state.news);
        // The same news text arrives as windows-1250 bytes and as UTF-8 bytes, and both must come
        // back as the same characters.
        QVERIFY(apply_news_answer(state, to_windows1250("Nové lietadlo")));
        QCOMPARE(*state.news, QString("Nové lietadlo"));
        QVERIFY(apply_news_answer(state, QString("Nové ľ").toUtf8()));
        QCOMPARE(*state.news, QString("Nové ľ"));
    }

    void captions_and_addresses()
    {
        QCOMPARE(support_status_caption(true), QString(" ON-LINE "));
        QCOMPARE(support_status_caption(false), QString("OFF-LINE"));
        // The caption goes in verbatim, so its padding gives two spaces after "Je".
        QCOMPARE(support_tooltip(" ON-LINE "), QString("Kliknutím kontaktujte technickú podporu. Je  ON-LINE ."));
        // The "+" in the address is written as %2B, while "@" stays as it is.
        QCOMPARE(support_mailto("a+b@klub.sk"), QString("mailto:a%2Bb@klub.sk"));
        // Slashes are joined without doubling, and the trailing "//" of the root collapses to one.
        QCOMPARE(site_file_url("https://x.sk/", "system.txt"), QString("https://x.sk/subory/system.txt"));
        QCOMPARE(site_manual_url("https://x.sk"), QString("https://x.sk/manual/"));
        QCOMPARE(site_root_url("https://x.sk//"), QString("https://x.sk/"));
        // The timer is due only when both flags are true.
        QVERIFY(!news_timer_due(true, false));
        QVERIFY(!news_timer_due(false, true));
        QVERIFY(news_timer_due(true, true));
    }

    void host_port()
    {
        QCOMPARE(parse_host_port("9.9.9.9", 53).port, quint16(53));
        // Surrounding spaces are trimmed. With no ":port" suffix, the default passed in is used.
        const HostPort hp = parse_host_port(" ftp.x.sk:2121 ", 21);
        QCOMPARE(hp.host, QString("ftp.x.sk"));
        QCOMPARE(hp.port, quint16(2121));
        // 99999 does not fit a quint16, so the result is invalid.
        QVERIFY(!parse_host_port("x:99999", 21).valid());
        QVERIFY(!parse_host_port("", 21).valid());
    }

    void tcp_probe_on_loopback()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(tcp_connect("127.0.0.1", server.serverPort(), kOnlineTestMs));
        // Taken before close(), after which QTcpServer no longer reports the port.
        const quint16 closed = server.serverPort();
        server.close();
        QVERIFY(!tcp_connect("127.0.0.1", closed, kOnlineTestMs));
        // Both probes together must finish within two time-outs.
        QVERIFY(clock.elapsed() < 2 * kOnlineTestMs);
    }

    void icmp_probe_where_allowed()
    {
        // Skips instead of failing where the user may not send unprivileged ICMP echo.
        if (!icmp_available()) QSKIP("unprivileged ICMP echo not allowed for this user");
        QVERIFY(icmp_echo("127.0.0.1", kOnlineTestMs));
        QVERIFY(ping_internet({"127.0.0.1", 1}));
    }
};

VELMORA_TEST_MAIN(TestNews)
#include "test_news.moc"
