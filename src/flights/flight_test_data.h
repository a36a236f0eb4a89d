#pragma once
// One hundred random sample flights, so that lists, reports and statistics
// can be tried out. Only flight rows and their logbook rows are written: no
// payments, cash book, balances or engine hours. Every draw goes through
// random_below(), so a test scripts the whole run.
#include <functional>

#include "core/db/db.h"
#include "members/random_pick.h"

namespace velmora {

// A random id among the first hundred matching rows (random_row_id); the
// member picker random_member_id is the members module's.
qint64 random_glider_id(const Db &db);
qint64 random_tow_plane_id(const Db &db);
qint64 random_motor_aircraft_id(const Db &db);

enum class TestFlightKind { WinchGlider, AerotowGlider, Motor };
// ratio: percentage of motor flights; launch: 1..99; motorDraw: 0..99.
TestFlightKind test_flight_kind(int ratio, int launch, int motorDraw);

inline constexpr int kTestFlightCount = 100;

struct TestDataRun {
    // The ratio dialog: the slider's position on OK, a negative value otherwise.
    std::function<int()> chooseRatio;
    // Called after each record with the number written so far.
    std::function<void(int)> progress;
};

// The whole run behind the list's "Test" button: the checks, the question,
// the ratio and the hundred records in one transaction. True when written.
bool generate_test_flights(const Db &db, const TestDataRun &run);

}  // namespace velmora
