// Exports of a large list through the whole path (query model, progress,
// writers). Reports times; asserts only the size of what was written.
// VELMORA_BENCH_ROWS sets the number of rows (default 100000).
#include <QElapsedTimer>
#include <QFile>

#include "core/kit/grid.h"
#include "core/kit/list_window.h"
#include "support/test_support.h"

using namespace velmora;

class TestExportBenchmark : public QObject {
    Q_OBJECT
private slots:
    void hundredThousandRows()
    {
        // Reads the record count from VELMORA_BENCH_ROWS, else uses 100000; a value that is not a
        // number gives 0, so no records are inserted.
        const int rows = qEnvironmentVariableIsSet("VELMORA_BENCH_ROWS") ? qEnvironmentVariableIntValue("VELMORA_BENCH_ROWS") : 100000;
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        {
            // All inserts share one transaction that is committed once after the loop, rather than
            // each insert committing on its own.
            Transaction t(club.db());
            QSqlQuery q(club.db().database());
            q.prepare(QStringLiteral("INSERT INTO pokladna (datum, suma, vydaj, poznamka) VALUES (?, ?, ?, ?)"));
            for (int i = 0; i < rows; ++i) {
                // Dates cycle through 2000 consecutive days, so record 2000 has the same date as
                // record 0.
                q.addBindValue(QDate(2020, 1, 1).addDays(i % 2000));
                // The qint64 cast keeps i * 125 in 64 bits, so a large VELMORA_BENCH_ROWS cannot
                // overflow int before Money receives the value.
                q.addBindValue(Money::fromRaw(qint64(i) * 125).toText(2));
                q.addBindValue(i % 2 == 0);
                // Every note carries non-ASCII letters and the characters <, & and >, so the
                // writers must handle text that is not plain.
                q.addBindValue(QStringLiteral("poznámka č. %1 <&>").arg(i));
                QVERIFY(q.exec());
            }
            t.commit();
        }
        ListWindow w(QStringLiteral("z_pokladna"), club.db());
        w.setBaseQuery(QStringLiteral("SELECT id_pokladna, datum, suma, vydaj, poznamka FROM pokladna"));
        // Tags the money, date and flag columns by kind for the export; requery must run
        // afterwards to fill the grid before any export.
        w.setColumnKinds({{QStringLiteral("suma"), ColumnKind::Money},
                          {QStringLiteral("datum"), ColumnKind::Date},
                          {QStringLiteral("vydaj"), ColumnKind::Bool}});
        w.requery();

        QElapsedTimer timer;
        timer.start();
        export_account_csv(QStringLiteral("bench"), w.grid());
        // restart returns the CSV time and restarts the timer, so the XML export is timed on its
        // own.
        const qint64 csvMs = timer.restart();
        export_grid_xml(QStringLiteral("bench"), w.grid());
        const qint64 xmlMs = timer.elapsed();
        qInfo("%d rows: CSV %lld ms, XML %lld ms", rows, csvMs, xmlMs);

        QFile csv(dir.file(QStringLiteral("exports/csv/bench.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Expects one CRLF more than there are records, e.g. 100001 for 100000.
        QCOMPARE(csv.readAll().count("\r\n"), rows + 1);
        QFile xml(dir.file(QStringLiteral("exports/xml/bench.xml")));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        QCOMPARE(xml.readAll().count("<DATA>"), rows);
        // Each of the two exports handed exactly one URL to the scripted opener.
        QCOMPARE(script.urls.size(), 2);
    }
};

VELMORA_TEST_MAIN(TestExportBenchmark)
#include "test_export_benchmark.moc"
