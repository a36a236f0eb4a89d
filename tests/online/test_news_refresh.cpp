// The refresh's order of effects with a scripted probe and site.
#include <QMap>

#include "online/news_refresh.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// A scripted site behind NewsRefreshHooks. Each fetch records the file name asked for. With hold
// set, a fetch keeps its callback in pending instead of answering, so a refresh stays in flight
// until the test calls pending itself.
struct Site {
    bool online = true, panel = true;
    QMap<QString, FetchResult> files;
    QStringList asked;
    std::function<void(const FetchResult &)> pending;  // a held answer
    bool hold = false;
    int changes = 0;
    NewsRefreshHooks hooks()
    {
        // The lambdas are given in the order NewsRefreshHooks takes them: the probe, the fetch,
        // whether the panel shows, and the change notice.
        return {[this] { return online; },
                [this](const QString &name, std::function<void(const FetchResult &)> done) {
                    asked << name;
                    if (hold)
                        pending = done;
                    else
                        done(files.value(name));
                },
                [this] { return panel; }, [this](const NewsState &) { ++changes; }};
    }
};
}  // namespace

class TestNewsRefresh : public QObject {
    Q_OBJECT
private slots:
    void online_takes_system_then_news()
    {
        Site site;
        site.files["system.txt"] = QByteArray("x\npodpora@klub.sk\n1\n");
        site.files["novinky_sk.txt"] = QByteArray("Novinky");
        NewsRefresher r(site.hooks());
        QVERIFY(r.refresh());
        QCOMPARE(site.asked, (QStringList{"system.txt", "novinky_sk.txt"}));
        QCOMPARE(r.state().supportEmail, QString("podpora@klub.sk"));
        QCOMPARE(*r.state().supportOnline, true);
        QCOMPARE(*r.state().news, QString("Novinky"));
        QVERIFY(!r.running());

        // The panel hidden: no news asked for; error answers change nothing.
        site.asked.clear();
        site.panel = false;
        // A failed system.txt answer leaves the on-line flag from the last refresh in place.
        site.files["system.txt"] = std::nullopt;
        QVERIFY(r.refresh());
        QCOMPARE(site.asked, QStringList{"system.txt"});
        QCOMPARE(*r.state().supportOnline, true);
    }

    // Offline: nothing asked, memo and label unchanged, and the timer does nothing.
    void offline_asks_nothing()
    {
        Site site;
        site.online = false;
        NewsRefresher r(site.hooks());
        // refresh() still reports it started while offline, but nothing is fetched and the state
        // stays unset.
        QVERIFY(r.refresh());
        QVERIFY(site.asked.isEmpty());
        QVERIFY(!r.state().online && !r.state().supportOnline && !r.state().news);
        QVERIFY(!r.timerTick());
        QVERIFY(site.asked.isEmpty());
    }

    void one_refresh_at_a_time()
    {
        Site site;
        site.hold = true;
        NewsRefresher r(site.hooks());
        // The held system.txt answer keeps this refresh running.
        QVERIFY(r.refresh());
        QVERIFY(r.running());
        // While one refresh runs, both a new refresh and a timer tick are refused, and nothing
        // more is asked for.
        QVERIFY(!r.refresh());
        QVERIFY(!r.timerTick());
        QCOMPARE(site.asked.size(), 1);
        site.hold = false;
        // Releasing the held answer as a failure still leads on to novinky_sk.txt, because the
        // panel shows. Then the refresh ends, and ticks are accepted again.
        site.pending(std::nullopt);  // system.txt failed; the news is still asked for
        QCOMPARE(site.asked.size(), 2);
        QVERIFY(!r.running());
        QVERIFY(r.timerTick());
    }
};

VELMORA_TEST_MAIN(TestNewsRefresh)
#include "test_news_refresh.moc"
