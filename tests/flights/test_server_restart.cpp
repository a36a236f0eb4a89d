// The club's PostgreSQL server restarted under a running program, as on a
// club's network: between two flights, and while a flight's dialog is open.
// It runs alone, since every other test shares the server, and only where
// scripts/test.sh hands the server's control over.
#include "core/kit/list_window.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"
#include "flights/logbook_dialog_fill.h"
#include "flights/widgets/flight_entry.h"
#include "support/club_fixtures.h"
#include "support/flight_entries.h"
#include "support/modal_script.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <libpq-fe.h>
#include <thread>

using namespace velmora;
using namespace velmora::test;

namespace {

// Makes the first flight row inserted wait on the server for up to 30 s;
// the rows of later runs go in at once (a sequence counts across rollbacks).
void first_flight_waits(const Db &db)
{
    db.exec(QStringLiteral("CREATE SEQUENCE flight_nap"));
    db.exec(
        QStringLiteral("CREATE FUNCTION flight_nap() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF nextval('flight_nap') = 1 THEN PERFORM pg_sleep(30); END IF; RETURN NEW; END $$"));
    db.exec(QStringLiteral("CREATE TRIGGER flight_nap BEFORE INSERT ON let FOR EACH ROW EXECUTE FUNCTION flight_nap()"));
}

// Restarts the server once a session waits in pg_sleep: from another
// thread, while the test's own thread waits inside its write. True when it
// restarted the server.
class RestartDuringTheWait {
public:
    RestartDuringTheWait()
        : thread_([this] {
              PGconn *c = PQconnectdb(postgres_test_address().toUtf8().constData());
              bool waiting = false;
              QElapsedTimer looked;
              looked.start();
              while (!waiting && PQstatus(c) == CONNECTION_OK && looked.elapsed() < 20000) {
                  PGresult *r = PQexec(c, "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'");
                  waiting = PQresultStatus(r) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(r, 0, 0)) != "0";
                  PQclear(r);
                  if (!waiting) QThread::msleep(20);
              }
              PQfinish(c);
              restarted_ = waiting && control_postgres(QStringLiteral("restart"));
          })
    {}
    ~RestartDuringTheWait() { done(); }
    bool done()
    {
        if (thread_.joinable()) thread_.join();
        return restarted_;
    }

private:
    std::atomic<bool> restarted_{false};
    std::thread thread_;
};

// How long a read took to fail as lost; -1 when it did not.
qint64 read_lost_after(const Db &db)
{
    QElapsedTimer waited;
    waited.start();
    try {
        db.scalar(QStringLiteral("SELECT count(*) FROM let"));
    } catch (const DbError &e) {
        if (e.isConnectionLost()) return waited.elapsed();
    }
    return -1;
}

}  // namespace

class TestServerRestart : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!has_postgres_control()) QSKIP("Needs the suite's own PostgreSQL server, which scripts/test.sh starts.");
        reset_settings();
    }

    void restartBetweenTwoFlights()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        QVERIFY(add_glider_logbook_flight(db, glider_flight()));
        QVERIFY(control_postgres(QStringLiteral("restart")));
        QVERIFY(add_glider_logbook_flight(db, aerotow_flight()));
        QVERIFY(script.messages.isEmpty());
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 3);
        QCOMPARE(count(db, QStringLiteral("SELECT count(DISTINCT id_platba) FROM let")), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")).toString(), QStringLiteral("8.000"));
    }

    // Restarted while a flight's write waits on the server: the write, cut
    // before its COMMIT, runs again once the server takes connections again
    // (it refuses them, then is starting up, for a moment), and the flight
    // is recorded once, without a box.
    void restartDuringAWrite()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        first_flight_waits(db);
        Script script;
        RestartDuringTheWait restart;
        QVERIFY(add_glider_logbook_flight(db, glider_flight()));
        QVERIFY(restart.done());
        QVERIFY(script.messages.isEmpty());
        QVERIFY(script.errors.isEmpty());
        // The write ran twice: the restart ended the first run.
        QCOMPARE(count(db, QStringLiteral("SELECT last_value FROM flight_nap")), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 1);
        // 100 less the flight's 40, charged once.
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")).toString(), QStringLiteral("60.000"));
    }

    // A server that stays down is waited for a few seconds by the user's
    // own action, no longer, and not at all by work the user did not ask
    // for; once it is up again, the next action goes on.
    void serverThatStaysDownIsWaitedForBriefly()
    {
        TempClubDb club;
        const Db &db = club.db();
        QVERIFY(control_postgres(QStringLiteral("stop")));
        const auto started = qScopeGuard([] { control_postgres(QStringLiteral("start")); });
        {
            const UnpromptedWork unprompted;
            const qint64 waited = read_lost_after(db);
            QVERIFY2(waited >= 0 && waited < 1000, qPrintable(QString::number(waited)));
        }
        const qint64 waited = read_lost_after(db);
        QVERIFY2(waited >= 4500 && waited < 8000, qPrintable(QString::number(waited)));
        QVERIFY(control_postgres(QStringLiteral("start")));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 0);
    }

    // With the server stopped, one action waits for it once: the reads that
    // follow within it, a write and the list it rereads after its "not
    // stored" box fail at once. A window opened during the action is the
    // user's to work in: a click there is an action of its own, which waits
    // again, once; and so does his next action.
    void stoppedServerIsWaitedForOncePerAction()
    {
        TempClubDb club;
        const Db &db = club.db();
        QVERIFY(control_postgres(QStringLiteral("stop")));
        const auto started = qScopeGuard([] { control_postgres(QStringLiteral("start")); });
        Script script;
        QElapsedTimer waited;
        const auto read = [&] { return read_lost_after(db); };
        QList<qint64> action, inWindow, afterWindow, next;
        WriteOutcome written = WriteOutcome::Committed;
        qint64 writing = -1;
        QVERIFY(guarded(QStringLiteral("z_LET"), QString(), QString(), [&] {
            for (int i = 0; i < 3; ++i) action << read();
            waited.start();
            written = run_write_outcome(db, {}, [&] { db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 1}}); });
            writing = waited.elapsed();
            action << read();
            QDialog window;
            ModalScript modal([&](QDialog &) {
                guarded(QStringLiteral("d"), QString(), QString(), [&] { inWindow << read() << read(); });
                return int(QDialog::Rejected);
            });
            run_modal(window);
            afterWindow << read();
        }));
        QVERIFY(guarded(QStringLiteral("z_LET"), QString(), QString(), [&] { next << read(); }));

        const auto waitedOut = [](qint64 ms) { return ms >= 4500 && ms < 8000; };
        const auto atOnce = [](qint64 ms) { return ms >= 0 && ms < 500; };
        const auto show = [](const QList<qint64> &ms) {
            QStringList texts;
            for (qint64 m : ms) texts << QString::number(m);
            return texts.join(u' ').toUtf8();
        };
        QVERIFY2(action.size() == 4 && waitedOut(action[0]) && std::all_of(action.begin() + 1, action.end(), atOnce),
                 show(action).constData());
        QCOMPARE(written, WriteOutcome::NotStored);
        QVERIFY2(atOnce(writing), qPrintable(QString::number(writing)));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNotStoredText)});
        QVERIFY2(inWindow.size() == 2 && waitedOut(inWindow[0]) && atOnce(inWindow[1]), show(inWindow).constData());
        QVERIFY2(afterWindow.size() == 1 && atOnce(afterWindow[0]), show(afterWindow).constData());
        QVERIFY2(next.size() == 1 && waitedOut(next[0]), show(next).constData());
    }

    // Restarted while the dialog is open, the server takes the flight at
    // the first "Potvrdiť".
    void restartDuringTheDialog()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        ModalScript modal([&](QDialog &dialog) {
            auto &d = static_cast<Td_bkniha &>(dialog);
            fill_glider(d, false);
            if (!control_postgres(QStringLiteral("restart"))) return int(QDialog::Rejected);
            d.Button2->click();
            return d.result();
        });
        QVERIFY(open_glider_book_entry(db));
        QVERIFY(script.messages.isEmpty());
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 1);
    }

    // Down at "Potvrdiť": the user is told, the dialog stays open with the
    // flight as typed, and once the server is back the same flight is
    // confirmed again and recorded, once.
    void serverDownWhileTheDialogIsOpen()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        EntryKeptOpen kept;
        const auto stopped = [] {
            // Started again when released.
            return control_postgres(QStringLiteral("stop"))
                       ? std::shared_ptr<void>(nullptr, [](void *) { control_postgres(QStringLiteral("start")); })
                       : nullptr;
        };
        ModalScript modal(confirm_while_away(stopped, kept));
        QVERIFY(open_glider_book_entry(db));
        verify_kept_then_recorded(db, script, kept);
    }

    // A list open across the restart reads on, and its export reads every
    // row from the connection opened anew; nothing is told.
    void listAndItsExportAfterARestart()
    {
        TempClubDb club;
        TempProgramDir dir;
        const Db &db = club.db();
        add_numbered_cash_rows(db, 700);
        Script script;
        ListWindow list(QStringLiteral("z_pokladna_restart"), db);
        list.setBaseQuery(QStringLiteral("SELECT ID, poznamka FROM pokladna"));
        list.setOrder({{QStringLiteral("ID")}});
        list.setExportNames(QStringLiteral("pokladna_xml"), QStringLiteral("pokladna_csv"));
        list.requery();
        QVERIFY(control_postgres(QStringLiteral("restart")));
        list.csvButton()->click();
        while (list.model()->canFetchMore()) list.model()->fetchMore();
        QCOMPARE(list.model()->rowCount(), 700);
        QCOMPARE(dir.bytes(QStringLiteral("exports/csv/pokladna_csv.csv")).count('\n'), 1 + 700);
        QVERIFY(script.messages.isEmpty());
        QVERIFY(script.errors.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestServerRestart)
#include "test_server_restart.moc"
