/*
 * Times each statistic in turn by building its rows over the period, keeping its index, row count
 * and elapsed milliseconds.
 */
#include "flights/statistics_bench.h"

#include <QElapsedTimer>

namespace velmora {

QList<StatisticTiming> time_statistics(const Db &db, const StatisticsPeriod &period)
{
    QList<StatisticTiming> out;
    for (int i = 0; i < kStatisticsCount; ++i) {
        QElapsedTimer t;
        t.start();
        const qint64 rows = statistic_rows(db, i, period).size();
        out << StatisticTiming{i, rows, t.elapsed()};
    }
    return out;
}

}  // namespace velmora
