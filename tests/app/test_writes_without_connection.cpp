// Every write routine of every module, called while the database cannot be
// reached (the server refuses the club's database, or the club file and the
// program database are away as on a share that went away): the user is told
// in Slovak that nothing was stored, no error report shows the driver's
// English text, and nothing is written. Once the database is back, the same
// call on the same connection stores its input, so it was the connection
// that failed, and the connection came back by itself.
#include "app/write_routines.h"

using namespace velmora;
using namespace velmora::test;

class TestWritesWithoutConnection : public QObject {
    Q_OBJECT
private slots:
    void toldInSlovakAndStoredOnceBack_data()
    {
        QTest::addColumn<int>("routine");
        for (int i = 0; i < routines().size(); ++i) QTest::newRow(routines()[i].name) << i;
    }
    void toldInSlovakAndStoredOnceBack()
    {
        QFETCH(int, routine);
        const Routine &r = routines()[routine];
        Club c;
        const QStringList before = c.everything();
        {
            UnreachableDatabase clubAway(c.club);
            UnreachableDatabase programAway(c.program);
            try {
                QVERIFY(!r.write(c));
            } catch (const DbError &e) {
                QFAIL(qPrintable(QStringLiteral("escaped: ") + e.message()));
            }
        }
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kNotStoredText)});
        QCOMPARE(c.script.messages[0].caption, QString::fromUtf8(kConnectionLostCaption));
        QCOMPARE(c.script.errors.size(), 0);
        QCOMPARE(c.everything(), before);

        c.script.messages.clear();
        for (int answer : r.answers) c.script.answer(answer);
        QVERIFY(r.write(c));
        QCOMPARE(c.script.errors.size(), 0);
        QVERIFY(c.script.answers.empty());
        QVERIFY(c.everything() != before);
    }
};

VELMORA_TEST_MAIN(TestWritesWithoutConnection)
#include "test_writes_without_connection.moc"
