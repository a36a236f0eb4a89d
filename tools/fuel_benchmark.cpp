// Times the consumption of every aircraft ("Všetkých" of the aircraft list)
// on a club database filled with 200 motor aircraft, 200,000 flights and
// 20,000 fuel drawings.
//   velmora_fuel_benchmark FILE   (a new club database built by velmora_mkdb)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "aircraft/fuel.h"
#include "core/db/db.h"

using namespace velmora;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Exit codes are 2 for a wrong argument count, 1 for any caught exception and 0 after a
    // completed run.
    if (argc != 2) {
        out << "usage: velmora_fuel_benchmark CLUB_DATABASE\n";
        return 2;
    }
    try {
        const Db db = Db::openSqlite(QStringLiteral("bench"), QString::fromLocal8Bit(argv[1]));
        constexpr int kAircraft = 200, kFlights = 200000, kDrawings = 20000;
        {
            // The whole fill goes in through one transaction and is stored together at commit.
            Transaction t(db);
            for (int a = 1; a <= kAircraft; ++a)
                db.insert(QStringLiteral("lietadlo"),
                          {{QStringLiteral("ID"), a},
                           {QStringLiteral("imatrikulacia"), QStringLiteral("OM-%1").arg(a, 3, 10, QLatin1Char('0'))},
                           {QStringLiteral("id_typ_lietadla"), 1},
                           {QStringLiteral("bezmoto"), false}});
            // Flights go round-robin, so each aircraft gets 1000 flights of 30 to 119 minutes; for
            // example, f = 201 gives aircraft 2 and 30 + 21 = 51 minutes.
            for (int f = 0; f < kFlights; ++f)
                db.insert(QStringLiteral("let"),
                          {{QStringLiteral("id_lietadlo"), f % kAircraft + 1}, {QStringLiteral("minuty_letu"), 30 + f % 90}});
            // Each aircraft gets 100 drawings of 10.25 to 49.25 litres, and every seventh is
            // marked tankovanie_inde; for example, d = 45 gives aircraft 46, "15.25" litres and
            // false.
            for (int d = 0; d < kDrawings; ++d)
                db.insert(QStringLiteral("PHM"), {{QStringLiteral("id_lietadlo"), d % kAircraft + 1},
                                                  {QStringLiteral("id_typ_PHM"), 1},
                                                  {QStringLiteral("litrov"), QStringLiteral("%1.25").arg(10 + d % 40)},
                                                  {QStringLiteral("tankovanie_inde"), d % 7 == 0}});
            t.commit();
        }
        QList<qint64> all;
        for (int a = 1; a <= kAircraft; ++a) all << a;
        // Only the consumption computation is timed, not the database fill.
        QElapsedTimer timer;
        timer.start();
        const QList<ConsumptionRow> rows = fuel_consumption_rows(db, all);
        const qint64 ms = timer.elapsed();
        out << "aircraft " << rows.size() << ", flights " << kFlights << ", drawings " << kDrawings << ": " << ms << " ms; first "
            << rows.first().aircraft << " = " << rows.first().consumption << "\n";
        return 0;
    } catch (const std::exception &e) {
        out << "velmora_fuel_benchmark: " << e.what() << "\n";
        return 1;
    }
}
