// A PostgreSQL server that hangs on every statement touching a table (a
// stalled disk under it, which the server's own statement timeout cannot
// end), however often the program opens a new session: one read or write
// of the user waits at most one statement deadline plus the connect
// timeout in all, whatever it reruns. And a write given up on a path that
// is dead both ways lets go of the rows it locked once the server finds
// its transaction idle a little beyond the deadline. The server is a relay
// in front of the suite's server; the address sets short timeouts.
#include <QElapsedTimer>
#include <chrono>
#include <thread>

#include "core/db/statement_deadline.h"
#include "support/relay.h"
#include "support/test_support.h"

using namespace velmora;
using test::RelayedClub;

namespace {

constexpr qint64 kDeadlineMs = (RelayedClub::kStatementTimeout + statement_deadline::kMarginSeconds) * 1000;
// What one action may wait for the server in all.
constexpr qint64 kActionWaitMs = kDeadlineMs + RelayedClub::kConnectTimeout * 1000;

qint64 rows(const Db &db, const QString &table) { return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table)); }

}  // namespace

class TestHungServer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!test::postgres_mode()) QSKIP("Needs the suite's PostgreSQL server.");
    }

    // A server that takes every new session and hangs on every statement
    // that touches the table (a stalled disk under it, which its own
    // statement timeout cannot end): a read, and a write, whether its first
    // try is given up at the deadline or its connection is cut before by
    // the keepalives, runs again on a new session only for what is left of
    // one deadline plus the connect timeout. The read is then told lost, the
    // write not stored, and nothing is stored.
    void everyNewSessionHangsToo_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("cutAfterMs");  // 0: given up at its deadline
        QTest::newRow("a read given up at its deadline") << false << 0;
        QTest::newRow("a read cut by the keepalives") << false << 4000;
        QTest::newRow("a write given up at its deadline") << true << 0;
        QTest::newRow("a write cut by the keepalives") << true << 4000;
    }
    void everyNewSessionHangsToo()
    {
        QFETCH(bool, write);
        QFETCH(int, cutAfterMs);
        RelayedClub club;
        const Db &db = club.db();
        test::Script script;
        club.relay().hangOn("obraty");
        // Joined however the test ends.
        std::jthread cutter([&] {
            if (!cutAfterMs) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(cutAfterMs));
            club.relay().cut();
        });
        QElapsedTimer waited;
        waited.start();
        if (write) {
            const WriteOutcome outcome = run_write_outcome(db, {}, [&] {
                db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 7}});
            });
            QCOMPARE(outcome, WriteOutcome::NotStored);
            QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNotStoredText)});
        } else {
            try {
                rows(db, QStringLiteral("obraty"));
                QFAIL("a hung server answered");
            } catch (const DbError &e) {
                QVERIFY(e.isConnectionLost());
            }
            QVERIFY(script.messages.isEmpty());
        }
        const qint64 elapsed = waited.elapsed();
        cutter.join();
        // Waited out the whole of it, then no more.
        QVERIFY2(elapsed >= kActionWaitMs - 500 && elapsed < kActionWaitMs + 1000, qPrintable(QStringLiteral("waited %1 ms").arg(elapsed)));
        // A new session each time: the first, and the rerun's.
        QCOMPARE(club.relay().accepted(), 2);
        QCOMPARE(rows(club.straight(), QStringLiteral("obraty")), 0);
        QVERIFY(script.errors.isEmpty());
    }

    // A write given up while the path to the server is dead both ways, its
    // COMMIT lost on the way: the server never hears the program go (a box
    // keeps the session and answers its probes), and the write's session
    // holds the member's row it locked. The server ends the transaction
    // left idle a little beyond the deadline, so another PC writes the row
    // soon after, not hours later; the write given up stays unstored.
    void givenUpWriteLetsGoOfItsRows()
    {
        RelayedClub club;
        const Db &db = club.db();
        const Db &other = club.straight();
        other.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 1}});
        test::Script script;
        QElapsedTimer waited;
        waited.start();
        const WriteOutcome outcome = run_write_outcome(db, {}, [&] {
            db.execAffected(QStringLiteral("UPDATE osoba SET konto = ? WHERE ID = ?"), {QStringLiteral("5.000"), 1});
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}});
            club.relay().silence();
        });
        QCOMPARE(outcome, WriteOutcome::Failed);
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kCommitUncertainText)});
        // Each try of the other PC waits for the lock up to the lock timeout.
        bool written = false;
        while (!written && waited.elapsed() < 30000) {
            try {
                written = other.execAffected(QStringLiteral("UPDATE osoba SET konto = ? WHERE ID = ?"), {QStringLiteral("9.000"), 1}) == 1;
            } catch (const DbError &e) {
                QVERIFY2(e.isLock(), qPrintable(e.message()));
            }
        }
        QVERIFY(written);
        // Free once the given-up session had been idle in its transaction
        // for the deadline and 5 s more.
        constexpr qint64 kIdleLimitMs = kDeadlineMs + 5000;
        QVERIFY2(waited.elapsed() >= kIdleLimitMs - 500 && waited.elapsed() < kIdleLimitMs + 2000,
                 qPrintable(QStringLiteral("free after %1 ms").arg(waited.elapsed())));
        QCOMPARE(other.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")).toString(), QStringLiteral("9.000"));
        QCOMPARE(rows(other, QStringLiteral("pokladna")), 0);
    }
};

VELMORA_TEST_MAIN(TestHungServer)
#include "test_hung_server.moc"
