// The club's PostgreSQL server stopped under a running program: every write
// routine in turn tells the user in Slovak that nothing was stored, shows no
// driver text, and writes nothing, on the connection that cannot be opened
// again until the server is back. It stops the test server, which every
// other test shares, so it runs alone, and only where scripts/test.sh hands
// the server's control over.
#include "app/write_routines.h"

using namespace velmora;
using namespace velmora::test;

class TestWritesServerStopped : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!has_postgres_control()) QSKIP("Needs the suite's own PostgreSQL server, which scripts/test.sh starts.");
    }

    void everyRoutineToldInSlovak()
    {
        Club c;
        // A short connect timeout leaves no room for waiting out a restart
        // (the server restart test covers that), so each of the routines
        // is told at once instead of after a few seconds.
        Db::openPostgres(c.db().connectionName(), c.club.path() + QStringLiteral("&connect_timeout=2"));
        const QStringList before = c.everything();
        {
            UnreachableDatabase programAway(c.program);
            QVERIFY(control_postgres(QStringLiteral("stop")));
            const std::shared_ptr<void> restart(nullptr, [](void *) { control_postgres(QStringLiteral("start")); });
            for (const Routine &r : routines()) {
                c.script.messages.clear();
                try {
                    QVERIFY2(!r.write(c), r.name);
                } catch (const DbError &e) {
                    QFAIL(qPrintable(QString::fromLatin1(r.name) + QStringLiteral(" let escape: ") + e.message()));
                }
                QVERIFY2(c.script.texts() == QStringList{QString::fromUtf8(kNotStoredText)}, r.name);
                QVERIFY2(c.script.errors.isEmpty(), r.name);
            }
        }
        QCOMPARE(c.everything(), before);
    }
};

VELMORA_TEST_MAIN(TestWritesServerStopped)
#include "test_writes_server_stopped.moc"
