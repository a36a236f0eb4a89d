#pragma once
// The statistics' cases of the benchmark program: each of the sixteen
// rankings timed over the given period.
#include <QList>

#include "flights/flight_statistics.h"

namespace velmora {

struct StatisticTiming {
    int index = 0;
    qint64 rows = 0;
    qint64 milliseconds = 0;
};

QList<StatisticTiming> time_statistics(const Db &db, const StatisticsPeriod &period);

}  // namespace velmora
