#include "access/idle.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// A scripted monotonic clock and cursor, installed for the life of the object.
struct ScriptedIdle {
    qint64 now = 0;
    QPoint cursor{100, 100};
    IdleSources saved = idle_sources();
    ScriptedIdle()
    {
        idle_sources().tickMs = [this] { return now; };
        idle_sources().cursorPos = [this] { return cursor; };
    }
    ~ScriptedIdle() { idle_sources() = saved; }
};

// Runs the inactivity timer as the main window does, each check after one
// interval, until the login is due or maxSeconds have passed. The returned
// time of the login is in seconds; -1 when it never came.
qint64 seconds_until_login(ScriptedIdle &clock, IdleMeter &meter, int limit, qint64 maxSeconds, int &checks,
                           const std::function<void(qint64 seconds)> &between = {})
{
    checks = 0;
    while (clock.now < maxSeconds * 1000) {
        clock.now += inactivity_interval_ms(false, limit);
        if (between) between(clock.now / 1000);
        ++checks;
        if (meter.login_due(limit)) return clock.now / 1000;
    }
    return -1;
}

}  // namespace

class TestIdle : public QObject {
    Q_OBJECT
private slots:
    // limit_overenia 10 and the settings dialog never confirmed: a check every
    // 5 s, and the login after 600 s without input or movement.
    void locksAfterTheLimitWithoutInput()
    {
        ScriptedIdle clock;
        IdleMeter meter;
        meter.start();
        int checks = 0;
        QCOMPARE(seconds_until_login(clock, meter, 10, 3600, checks), 600);
        QCOMPARE(checks, 120);
    }

    // A cursor that moves by itself keeps the mouse's idle time at 1 s, so
    // the smaller idle time never reaches the limit.
    void aMovingCursorKeepsItOpen()
    {
        ScriptedIdle clock;
        IdleMeter meter;
        meter.start();
        int checks = 0;
        QCOMPARE(seconds_until_login(clock, meter, 10, 3600, checks, [&](qint64) { clock.cursor.rx() += 1; }), -1);
        QCOMPARE(meter.mouse_idle_seconds(), 0);
        clock.cursor.ry() += 1;
        QCOMPARE(meter.mouse_idle_seconds(), 1);
        QVERIFY(meter.input_idle_seconds() >= 3600);
    }

    // Input to our windows restarts the count; the cursor standing still
    // alone does not lock while input goes on.
    void inputRestartsTheCount()
    {
        ScriptedIdle clock;
        IdleMeter meter;
        meter.start();
        int checks = 0;
        QCOMPARE(seconds_until_login(clock, meter, 10, 3600, checks,
                                     [&](qint64 s) {
                                         if (s == 300) meter.note_input();
                                     }),
                 900);
        clock.now = 0;
        meter.start();
        QCOMPARE(seconds_until_login(clock, meter, 10, 1200, checks, [&](qint64) { meter.note_input(); }), -1);
    }

    void intervals_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("interval");
        QTest::newRow("at start") << false << 10 << 5000;
        QTest::newRow("at start, other limit") << false << 60 << 5000;
        QTest::newRow("after the settings dialog") << true << 10 << 600000;
        QTest::newRow("after the settings dialog, 60") << true << 60 << 3600000;
    }
    void intervals()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, limit);
        QFETCH(int, interval);
        QCOMPARE(inactivity_interval_ms(confirmed, limit), interval);
    }
};

VELMORA_TEST_MAIN(TestIdle)
#include "test_idle.moc"
