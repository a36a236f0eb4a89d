// Statements whose rows are read as they come (the lists' and the exports'
// streams) pass the same connection check as the gateway's own: after the
// server restarted or the file's handles broke they run on the connection
// opened anew, a stream the reopening ended says so, and a database out of
// reach is told in Slovak. Work the user did not ask for leaves a
// connection that could not be opened again to the user's next action.
#include "core/db/list_query.h"
#include "core/db/row_stream.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

constexpr int kRows = 300;

ListQuery cash_list()
{
    ListQuery q;
    q.baseSql = QStringLiteral("SELECT ID, poznamka FROM pokladna");
    q.order = {{QStringLiteral("ID")}};
    return q;
}

// The IDs a stream or a query gives, in order.
QList<qint64> ids(RowStream &s)
{
    QList<qint64> out;
    while (s.next()) out.append(int_of(s.value(0)));
    return out;
}
QList<qint64> ids(QSqlQuery q)
{
    QList<qint64> out;
    while (q.next()) out.append(int_of(q.value(0)));
    return out;
}

// The message of the DbError read throws; "" when it throws none.
QString lost_message(const std::function<void()> &read)
{
    try {
        read();
    } catch (const DbError &e) {
        if (!e.isConnectionLost()) return QStringLiteral("not lost: ") + e.message();
        return e.message();
    }
    return QString();
}

const QString kNotRestored = QStringLiteral("Spojenie s databázou sa prerušilo a nepodarilo sa ho obnoviť.");

}  // namespace

class TestReconnection : public QObject {
    Q_OBJECT
private slots:
    // After a server restart or with the file's handles broken, a list's
    // rows and its export's stream come, whole, from the connection opened
    // anew; nothing is told.
    void streamsRunOnTheConnectionOpenedAnew_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::newRow("an export's stream") << true;
        QTest::newRow("a list's query") << false;
    }
    void streamsRunOnTheConnectionOpenedAnew()
    {
        QFETCH(bool, stream);
        test::TempClubDb club;
        const Db &db = club.db();
        test::add_numbered_cash_rows(db, kRows);
        ListQuery q = cash_list();
        q.attach(db);
        test::Script script;
        for (int round = 0; round < 2; ++round) {
            test::break_connection(db, club.path());
            if (stream) {
                QVariantList params;
                const QString sql = q.selectSql(&params);
                RowStream rows(db, sql, params);
                QCOMPARE(ids(rows), test::numbers_to(kRows));
            } else {
                QCOMPARE(ids(q.run(db)), test::numbers_to(kRows));
            }
        }
        QVERIFY(script.messages.isEmpty());
    }

    // A stream ended by the reopening of its connection (another statement
    // found it broken) does not pass its rows for all there are.
    void streamEndedByTheReopeningSaysSo()
    {
        VELMORA_SQLITE_ONLY("a PostgreSQL stream holds its connection until its last row");
        test::TempClubDb club;
        const Db &db = club.db();
        test::add_numbered_cash_rows(db, kRows);
        RowStream rows(db, QStringLiteral("SELECT ID FROM pokladna ORDER BY ID"));
        QVERIFY(rows.next());
        test::break_connection(db, club.path());
        // Pages the stream has not read yet: the engine goes to the file.
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT count(*) FROM osoba"))), 0);
        QCOMPARE(lost_message([&] { rows.next(); }), QStringLiteral("Spojenie s databázou sa prerušilo."));
    }

    // Out of reach, a stream is refused in Slovak, the driver's own text
    // left out; once the database is back, the next one runs.
    void streamOutOfReachIsToldInSlovak()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        test::add_numbered_cash_rows(db, kRows);
        {
            test::UnreachableDatabase away(club);
            const QString told = lost_message([&] { RowStream(db, QStringLiteral("SELECT ID FROM pokladna")); });
            QCOMPARE(told, club.isPostgres() ? kNotRestored : kNotRestored + QStringLiteral("\rSúbor neexistuje: ") + club.path());
        }
        RowStream rows(db, QStringLiteral("SELECT ID FROM pokladna ORDER BY ID"));
        QCOMPARE(ids(rows), test::numbers_to(kRows));
    }

    // A timer or an activation heals a restarted server as any statement
    // does; but once opening the connection again failed, it fails at once
    // without trying again, even with the database back, until the user's
    // own next action opens it.
    void unpromptedWorkLeavesAFailedReopeningToTheUser()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        test::add_numbered_cash_rows(db, kRows);
        const QString count = QStringLiteral("SELECT count(*) FROM pokladna");
        test::break_connection(db, club.path());
        {
            const UnpromptedWork unprompted;
            QCOMPARE(int_of(db.scalar(count)), kRows);
        }
        {
            test::UnreachableDatabase away(club);
            QCOMPARE(lost_message([&] { db.scalar(count); }).left(kNotRestored.size()), kNotRestored);
        }
        {
            const UnpromptedWork unprompted;
            for (int tick = 0; tick < 3; ++tick) QCOMPARE(lost_message([&] { db.scalar(count); }), kNotRestored);
            QCOMPARE(lost_message([&] { RowStream(db, count); }), kNotRestored);
            QVERIFY(!db.isOpen());
        }
        QCOMPARE(int_of(db.scalar(count)), kRows);
        const UnpromptedWork unprompted;
        QCOMPARE(int_of(db.scalar(count)), kRows);
    }
};

VELMORA_TEST_MAIN(TestReconnection)
#include "test_reconnection.moc"
