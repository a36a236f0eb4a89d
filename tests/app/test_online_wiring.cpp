// The main window's news timer and the online parts wired into it.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTcpServer>
#include <QTimer>

#include "app/widgets/main_window.h"
#include "app/widgets/online_wiring.h"
#include "core/base/report.h"
#include "core/db/tdm.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "online/news.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// Sets up a main window over a temporary program directory and a recording script. Members are
// built in declaration order, so the window is built after its module; the constructor body then
// resets the global settings and program state that the tests read.
struct Window {
    test::TempProgramDir dir;
    test::Script script;
    QString path;
    Tdm module{path};
    TfHlavnyProgram window{module};
    Window()
    {
        settings() = ProgramSettings();
        program_state() = ProgramState();
    }
    // Clears the shell hooks a test installed so that they do not carry over into the next test.
    ~Window() { shell_hooks() = ShellHooks(); }
};
}  // namespace

class TestOnlineWiring : public QObject {
    Q_OBJECT
private slots:
    // The timer refreshes only while the news panel shows and the last
    // online test found the computer online.
    void newsTimerRefreshesOnlyOnlineWithThePanel()
    {
        Window w;
        int loads = 0;
        // The hook only counts calls, so each refresh the timer starts shows up in loads.
        shell_hooks().loadNews = [&] { ++loads; };
        QTimer *timer = w.window.newsTimer();
        // With a 10 ms interval, each 80 ms wait covers about eight ticks, so a missing load means
        // each tick was skipped.
        timer->setInterval(10);
        timer->start();
        QTest::qWait(80);
        // The online flag is still false after the reset in Window, so no tick may load news even
        // though the panel can show.
        QCOMPARE(loads, 0);
        program_state().online_flag = true;
        w.window.newsPanel()->hide();
        QTest::qWait(80);
        QCOMPARE(loads, 0);
        w.window.newsPanel()->show();
        // QTRY_VERIFY polls until the condition holds or its timeout passes, because the next tick
        // arrives asynchronously.
        QTRY_VERIFY(loads > 0);
        // Stops the timer before loads, which the hook captures by reference, goes out of scope.
        timer->stop();
    }

    void wiringFillsTheHooksAndTheSiteItems()
    {
        Window w;
        install_online_hooks(w.window);
        ShellHooks &h = shell_hooks();
        QVERIFY(h.onlineTest && h.loadNews && h.buildLinkMenus);
        auto *label = w.window.findChild<QLabel *>(QStringLiteral("lTechPodporaOnline"));
        QVERIFY(label);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

        // Each menu must end with a separator followed by the link editor entry.
        h.buildLinkMenus(w.window.weatherMenu(), w.window.linksMenu());
        for (QMenu *menu : {w.window.weatherMenu(), w.window.linksMenu()}) {
            QCOMPARE(menu->actions().last()->text(), QStringLiteral("Editor odkazov"));
            QVERIFY(menu->actions().at(menu->actions().size() - 2)->isSeparator());
        }
        QCOMPARE(w.window.linksMenu()->actions().last()->toolTip(), QStringLiteral("WWW"));

        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kProgramWeb), &w.window));
        // The script records opened URLs: the program web window opens kProgramSite with a
        // trailing slash.
        QCOMPARE(w.script.urls, QList<QUrl>{QUrl(QString::fromLatin1(kProgramSite) + u'/')});
    }

    // The site and the online test follow the settings: a listening loopback
    // port is online, a closed one offline, each within the time limit.
    void siteAndOnlineTestFollowTheSettings()
    {
        Window w;
        install_online_hooks(w.window);
        QTcpServer server;
        // Listens on a free loopback port, and serverPort then supplies that port to both
        // settings.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        settings().adresa_webu = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        settings().adresa_testu_online = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kOnlineManual), &w.window));
        QCOMPARE(w.script.urls, QList<QUrl>{QUrl(settings().adresa_webu + QStringLiteral("manual/"))});
        if (icmp_available()) return;  // an echo to 127.0.0.1 answers whatever the port
        // Closing the server makes the port refuse connections, so the online test must report
        // offline.
        server.close();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kOnlineManual), &w.window));
        QVERIFY(clock.elapsed() < 2 * kOnlineTestMs);
        // The size stays at 1, so the offline case opens no new URL and only shows the offline
        // manual text.
        QCOMPARE(w.script.urls.size(), 1);
        QCOMPARE(w.script.texts(), QStringList{QString::fromUtf8(kOfflineManual)});
    }
};

VELMORA_TEST_MAIN(TestOnlineWiring)
#include "test_online_wiring.moc"
