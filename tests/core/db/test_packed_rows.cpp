/*
 * Checks that PackedRows stores a query's rows without changing them: each value keeps the same
 * type, nullness and content as when read straight from the query. A PackedRows is first given a
 * column count with clear(n). Repeated fetch calls with a block size then append rows until one
 * returns false, after which row and value read them back. read_both packs a query and then runs
 * it again to read the same rows directly, so that compare_rows can check them cell by cell. The
 * rows may come from a driver query or from a RowStream, and both must pack alike.
 */
#include <QSqlRecord>

#include "core/db/packed_rows.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Every row of the query packed, beside the same rows read straight from it.
struct Both {
    // Filled by repeated fetch calls on the first run of the query.
    PackedRows packed;
    // Filled with next() and value() on a second run of the same query, as the reference.
    QList<QVariantList> direct;
};

Both read_both(const Db &db, const QString &sql, const QVariantList &params, int block)
{
    Both b;
    QSqlQuery q = db.exec(sql, params);
    // The column count comes from the query's record, so that clear() is given it before the first
    // fetch.
    b.packed.clear(q.record().count());
    // Runs until fetch returns false, so the last block, full or not, is stored.
    while (b.packed.fetch(q, block)) {}
    QSqlQuery again = db.exec(sql, params);
    while (again.next()) {
        QVariantList row;
        for (int c = 0; c < again.record().count(); ++c) row.append(again.value(c));
        b.direct.append(row);
    }
    return b;
}

void compare_rows(const Both &b)
{
    QCOMPARE(b.packed.rowCount(), b.direct.size());
    for (int r = 0; r < b.direct.size(); ++r) {
        const QVariantList row = b.packed.row(r);
        QCOMPARE(row.size(), b.direct[r].size());
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &want = b.direct[r][c];
            // Type and nullness are checked apart from equality, so a value that changed its type
            // or turned from null to empty fails even if it compares equal.
            QCOMPARE(row[c].metaType(), want.metaType());
            QCOMPARE(row[c].isNull(), want.isNull());
            QCOMPARE(row[c], want);
            // value(r, c) must agree with row(r), so both access paths are checked.
            QCOMPARE(b.packed.value(r, c), want);
        }
    }
}

}  // namespace

class TestPackedRows : public QObject {
    Q_OBJECT
private slots:
    // Whatever the driver gives comes back the same, type and nulls
    // included: PostgreSQL gives booleans, dates and time stamps as such.
    void valuesComeBackAsTheQueryGaveThem()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // Only the blob cast differs between the engines: PostgreSQL takes BYTEA and the other
        // engine BLOB.
        const bool pg = club.isPostgres();
        const QString longText = QString(300 * 1024, u'ž');  // larger than a block
        const QString sql =
            QStringLiteral(
                "SELECT CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), NULL, CAST(NULL AS INTEGER), 0, -7, 9223372036854775807, "
                "-9223372036854775807, CAST(1.5 AS DOUBLE PRECISION), CAST(-0.1 AS DOUBLE PRECISION), TRUE, FALSE, "
                "CAST('2026-03-05' AS DATE), CAST('2026-03-05 10:15:00' AS TIMESTAMP), CAST(? AS %1), CAST(? AS TEXT)")
                .arg(pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
        // The null QString checks that a null text stays null. The byte array is given its length,
        // 3, so the zero byte inside is kept.
        const QVariantList params{QStringLiteral("Čierny čížik 🛩"), QString(), longText, QByteArray("\x00\xff\x10", 3),
                                  QStringLiteral("za ním")};
        // A block size of 1 makes every fetch take one row; the query gives one.
        compare_rows(read_both(db, sql, params, 1));
    }

    // Rows packed from the engine's own values read back as the driver's
    // values would: texts long and short, bytes that are no UTF-8, NULL,
    // integers, reals and blobs; in blocks, to the last row.
    void engineRowsPackAsTheDriversRows()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const bool pg = club.isPostgres();
        // All 300 inserts run inside one transaction.
        db.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 300; ++i)
            db.insert(QStringLiteral("pokladna"),
                      {{QStringLiteral("datum"), date_value(i % 7 ? QDate(2026, 1, 1).addDays(i) : QDate())},
                       {QStringLiteral("suma"), QStringLiteral("%1.50").arg(i - 150)},
                       {QStringLiteral("vydaj"), i % 2 == 0},
                       {QStringLiteral("poznamka"), i % 3 ? QString(i, u'č') + QStringLiteral("🛩") : QString()}});
        db.exec(QStringLiteral("COMMIT"));
        QStringList sqls{QStringLiteral("SELECT * FROM pokladna ORDER BY id_pokladna")};
        // These byte-string casts to TEXT run only outside PostgreSQL.
        if (!pg)
            sqls << QStringLiteral(
                "SELECT CAST(x'c3' AS TEXT), CAST(x'e282' AS TEXT), CAST(x'c0af' AS TEXT), CAST(x'eda080' AS TEXT), "
                "CAST(x'41004200' AS TEXT), 'ľ', '', NULL, x'', x'00ff', 2.5, -9223372036854775807, 9223372036854775807");
        for (const QString &sql : sqls) {
            QSqlQuery q = db.exec(sql);
            PackedRows byDriver;
            byDriver.clear(q.record().count());
            while (byDriver.fetch(q, 64)) {}
            // Ends the driver query before the RowStream runs the same SQL.
            q.finish();
            RowStream stream(db, sql);
            PackedRows byEngine;
            // A RowStream gives its column count itself, with no QSqlRecord.
            byEngine.clear(stream.columnCount());
            while (byEngine.fetch(stream, 64)) {}
            QCOMPARE(byEngine.rowCount(), byDriver.rowCount());
            for (int r = 0; r < byDriver.rowCount(); ++r) {
                const QVariantList want = byDriver.row(r), got = byEngine.row(r);
                for (int c = 0; c < want.size(); ++c) {
                    QCOMPARE(got[c].metaType(), want[c].metaType());
                    QCOMPARE(got[c].isNull(), want[c].isNull());
                    QCOMPARE(got[c], want[c]);
                }
            }
        }
    }

    // Rows are read in blocks until the query has no more; a block may end
    // exactly with the last row.
    void rowsComeInBlocks_data()
    {
        QTest::addColumn<int>("block");
        QTest::newRow("odd block") << 7;
        QTest::newRow("ends on the last row") << 250;
        QTest::newRow("all at once") << 5000;
    }
    void rowsComeInBlocks()
    {
        QFETCH(int, block);
        test::TempClubDb club;
        const Db &db = club.db();
        db.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 1000; ++i)
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(i % 5 ? QDate(2026, 1, 1).addDays(i) : QDate())},
                                                   {QStringLiteral("suma"), QStringLiteral("%1.50").arg(i)},
                                                   {QStringLiteral("vydaj"), i % 2 == 0},
                                                   {QStringLiteral("poznamka"), i % 3 ? QStringLiteral("riadok %1").arg(i) : QString()}});
        db.exec(QStringLiteral("COMMIT"));
        const QString sql = QStringLiteral("SELECT * FROM pokladna ORDER BY id_pokladna");
        QSqlQuery q = db.exec(sql);
        PackedRows packed;
        packed.clear(q.record().count());
        // Starts at 1 so that, after the n-th fetch returns true, calls is n and the count must be
        // n times the block.
        int calls = 1;
        while (packed.fetch(q, block)) {
            QCOMPARE(packed.rowCount(), calls * block);
            ++calls;
        }
        QCOMPARE(packed.rowCount(), 1000);
        // fetch returns true only after a full block. For block 7 that happens 142 times, giving
        // 994 rows, and the 143rd call adds the last 6 and returns false. For 250 the fifth call
        // finds no rows. For 5000 the first call takes all 1000 and returns false.
        QCOMPARE(calls, 1000 / block + 1);
        compare_rows(read_both(db, sql, {}, block));
        // clear() without a column count empties the rows.
        packed.clear();
        QCOMPARE(packed.rowCount(), 0);
    }
};

VELMORA_TEST_MAIN(TestPackedRows)
#include "test_packed_rows.moc"
