// A PostgreSQL server that takes a statement and never answers (a hung
// server process, a tunnel whose far end died behind a box that keeps the
// session) holds no window for ever: a statement is given up a little
// beyond the statement timeout, which the address sets here to 1 s, and
// fails as a lost connection does. A read runs again on a connection opened
// anew; a write is stored once or told not stored, never stored twice and
// never told stored when it may not be; a stream tells that its rows did
// not all come. The server is a relay in front of the suite's server that
// forwards what the program sends and withholds the answer.
#include <QElapsedTimer>

#include "core/db/row_stream.h"
#include "core/db/statement_deadline.h"
#include "support/relay.h"
#include "support/test_support.h"

using namespace velmora;
using test::RelayedClub;

namespace {

constexpr qint64 kDeadlineMs = (RelayedClub::kStatementTimeout + statement_deadline::kMarginSeconds) * 1000;

qint64 count(const Db &db, const QString &table) { return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table)); }

// Waited long enough to be the deadline, and not much longer.
#define VERIFY_GIVEN_UP_AT_THE_DEADLINE(elapsed, more)                                  \
    QVERIFY2((elapsed) >= kDeadlineMs - 500 && (elapsed) < kDeadlineMs + (more) + 4000, \
             qPrintable(QStringLiteral("waited %1 ms").arg(elapsed)))

}  // namespace

class TestUnansweredStatement : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!test::postgres_mode()) QSKIP("Needs the suite's PostgreSQL server.");
    }

    // The address's statement timeout is the server's, and the deadline
    // follows it.
    void addressSetsTheStatementTimeout()
    {
        RelayedClub club;
        QCOMPARE(club.db().scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("1s"));
    }

    // A read left unanswered is given up at its deadline and runs again on
    // a connection opened anew, which answers; nothing is told. When the
    // server answers no new connection either, the read fails as lost
    // after the deadline and the connect timeout, not later.
    void unansweredReadIsGivenUp_data()
    {
        QTest::addColumn<bool>("wholeServer");
        QTest::newRow("one session hangs") << false;
        QTest::newRow("the whole server hangs") << true;
    }
    void unansweredReadIsGivenUp()
    {
        QFETCH(bool, wholeServer);
        RelayedClub club;
        const Db &db = club.db();
        for (int id = 1; id <= 3; ++id) club.straight().insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), id}});
        QCOMPARE(count(db, QStringLiteral("obraty")), 3);
        test::Script script;
        if (wholeServer)
            club.relay().silence();
        else
            club.relay().withholdAnswers();
        QElapsedTimer waited;
        waited.start();
        if (wholeServer) {
            try {
                count(db, QStringLiteral("obraty"));
                QFAIL("a hung server answered");
            } catch (const DbError &e) {
                QVERIFY(e.isConnectionLost());
                QCOMPARE(e.message(), QStringLiteral("Spojenie s databázou sa prerušilo a nepodarilo sa ho obnoviť."));
            }
            VERIFY_GIVEN_UP_AT_THE_DEADLINE(waited.elapsed(), 2000);
        } else {
            QCOMPARE(count(db, QStringLiteral("obraty")), 3);
            VERIFY_GIVEN_UP_AT_THE_DEADLINE(waited.elapsed(), 0);
            QCOMPARE(club.relay().accepted(), 2);
        }
        QVERIFY(script.messages.isEmpty());
    }

    // A write whose statement is left unanswered before its COMMIT stored
    // nothing: it runs again on a connection opened anew and is stored
    // once, without a word. One whose COMMIT is left unanswered may have
    // been stored (here it was) or not (here it never reached the server):
    // it never runs again, and the user is asked to check.
    void unansweredWriteIsStoredOnceOrToldUncertain_data()
    {
        QTest::addColumn<bool>("atCommit");
        QTest::addColumn<bool>("commitReachesServer");
        QTest::newRow("a statement of the write") << false << true;
        QTest::newRow("its COMMIT, carried out") << true << true;
        QTest::newRow("its COMMIT, lost on the way") << true << false;
    }
    void unansweredWriteIsStoredOnceOrToldUncertain()
    {
        QFETCH(bool, atCommit);
        QFETCH(bool, commitReachesServer);
        RelayedClub club;
        const Db &db = club.db();
        test::Script script;
        int runs = 0;
        QElapsedTimer waited;
        waited.start();
        const WriteOutcome outcome = run_write_outcome(db, {QStringLiteral("d"), QStringLiteral("l"), QString(), true}, [&] {
            ++runs;
            db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 7}});
            if (runs == 1 && !atCommit) club.relay().withholdAnswers();
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 7}});
            if (runs == 1 && atCommit) commitReachesServer ? club.relay().withholdAnswers() : club.relay().silence();
        });
        VERIFY_GIVEN_UP_AT_THE_DEADLINE(waited.elapsed(), 0);
        QVERIFY(script.errors.isEmpty());
        if (!atCommit) {
            QCOMPARE(outcome, WriteOutcome::Committed);
            QCOMPARE(runs, 2);
            QVERIFY(script.messages.isEmpty());
        } else {
            QCOMPARE(outcome, WriteOutcome::Failed);
            QCOMPARE(runs, 1);
            QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kCommitUncertainText)});
        }
        const int stored = commitReachesServer ? 1 : 0;
        QCOMPARE(count(club.straight(), QStringLiteral("obraty")), stored);
        QCOMPARE(count(club.straight(), QStringLiteral("pokladna")), stored);
        // The program goes on with the server that answers again.
        if (commitReachesServer) QCOMPARE(count(db, QStringLiteral("obraty")), 1);
    }

    // A list's or an export's stream whose rows stop coming is given up at
    // the deadline of the row it waits for, and tells that its rows did not
    // all come.
    void streamWhoseRowsStopComingSaysSo()
    {
        RelayedClub club;
        const Db &db = club.db();
        // 64 KiB of answers, then nothing: the first rows of about 20 MB.
        club.relay().withholdAnswers(64 * 1024);
        QElapsedTimer waited;
        waited.start();
        RowStream rows(db, QStringLiteral("SELECT i, repeat('x', 200) FROM generate_series(1, 100000) i"));
        int read = 0;
        try {
            while (rows.next()) ++read;
            QFAIL("every row came");
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
        }
        VERIFY_GIVEN_UP_AT_THE_DEADLINE(waited.elapsed(), 0);
        QVERIFY2(read > 0 && read < 100000, qPrintable(QString::number(read)));
        QCOMPARE(count(db, QStringLiteral("obraty")), 0);
    }
};

VELMORA_TEST_MAIN(TestUnansweredStatement)
#include "test_unanswered_statement.moc"
