#pragma once
// The club database the benchmark measures: members and aircraft, the
// flights of the program's own test-data generator spread over twenty
// years, forty instructors flying as the second person on a seventh of
// them, and aerotows recorded through the recording routine as the glider
// dialog records one: an instructor on board, every code of the flight
// chosen, four payers per leg, six of them paying from their accounts.
#include <QDate>
#include <QString>
#include <functional>

#include "core/db/db.h"
#include "flights/flight_recording.h"

namespace velmora::bench {

struct ClubSize {
    int flights = 200011;  // flight rows in all, the aerotows' two legs each included
    int aerotows = 20000;
    int members = 2000;
    int aircraft = 60;
    int years = 20;
};

// An aerotow of the benchmark; n chooses the aircraft, the crew and the
// payers, so that flights with the same n are alike.
GliderFlightEntry aerotow_entry(const ClubSize &size, int n, const QDate &date);

// Fills an empty club database; progress is told what is being done.
void build_club(const Db &db, const ClubSize &size, const std::function<void(const QString &)> &progress);

}  // namespace velmora::bench
