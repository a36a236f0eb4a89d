/*
 * Tests the sample-flight generator: how test_flight_kind picks a motor, aerotow or winch flight
 * from a ratio, a launch value and a draw, what generate_test_flights writes for 100 records and
 * when it refuses, and the random_*_id pickers. Randomness comes from the Script fixture's random
 * callback, which each test replaces with the seeded lcg or with a scripted function returning
 * chosen draws. Script also answers the confirmation question with kYes or kNo. The checks are SQL
 * counts over the let and zapisnik tables.
 */
#include "core/settings/settings.h"
#include "flights/flight_test_data.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Members 5 and 6; aircraft 10 and 11 are the gliders, 20 the tow plane and 30 a motor aircraft
// that does not tow, which is why motor-only runs land on 20 or 30.
void add_fleet(const Db &db)
{
    add_member(db, 5, QStringLiteral("Prvý"));
    add_member(db, 6, QStringLiteral("Druhý"));
    add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false);
    add_aircraft(db, 11, QStringLiteral("OM-2345"), true, false);
    add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true);
    add_aircraft(db, 30, QStringLiteral("OM-NAB"), false, false);
}

// A small deterministic generator standing in for the program's one.
std::function<int(int)> lcg(quint32 seed)
{
    // Each call advances the 32-bit state, wrapping modulo 2^32, and reduces bits 8 and up into
    // 0..bound-1. The low bits of such a generator cycle quickly, which is why they are dropped.
    // bound must be positive, and the same seed always gives the same sequence.
    return [seed](int bound) mutable {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(bound));
    };
}

TestDataRun ratio(int r)
{
    // A run whose ratio callback always answers r and whose progress callback is empty.
    return {[r] { return r; }, {}};
}

}  // namespace

class TestFlightTestData : public QObject {
    Q_OBJECT
private slots:
    // init runs before each test function, so every test starts with the flights right granted.
    void init() { program_state().rights[kRightFlights] = true; }

    void flightKindFollowsRatioLaunchAndDraw_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("launch");
        QTest::addColumn<int>("draw");
        QTest::addColumn<int>("kind");
        // A draw below the ratio gives a motor flight; otherwise the flight is a glider, aerotowed
        // up to launch 60 and winched from 61. With ratio 0, even a short launch is winched.
        QTest::newRow("ratio 0, short launch: winch") << 0 << 10 << 0 << int(TestFlightKind::WinchGlider);
        QTest::newRow("draw below ratio: motor") << 40 << 10 << 39 << int(TestFlightKind::Motor);
        QTest::newRow("draw at ratio: glider") << 40 << 10 << 40 << int(TestFlightKind::AerotowGlider);
        QTest::newRow("launch 60: aerotow") << 40 << 60 << 99 << int(TestFlightKind::AerotowGlider);
        QTest::newRow("launch 61: winch") << 40 << 61 << 99 << int(TestFlightKind::WinchGlider);
        // Ratio 100 is above every draw up to 99, so the launch no longer matters.
        QTest::newRow("ratio 100: always motor") << 100 << 61 << 99 << int(TestFlightKind::Motor);
    }
    void flightKindFollowsRatioLaunchAndDraw()
    {
        QFETCH(int, ratio);
        QFETCH(int, launch);
        QFETCH(int, draw);
        QFETCH(int, kind);
        QCOMPARE(int(test_flight_kind(ratio, launch, draw)), kind);
    }

    void extremeRatios_data()
    {
        QTest::addColumn<int>("r");
        QTest::newRow("0: winch gliders only") << 0;
        QTest::newRow("100: motor flights only") << 100;
    }
    void extremeRatios()
    {
        QFETCH(int, r);
        TempClubDb club;
        const Db &db = club.db();
        add_fleet(db);
        Script s;
        s.random = lcg(7);
        s.answer(kYes);
        // kYes confirms the question. Exactly 100 flights and 100 logbook rows are written,
        // because neither extreme produces aerotows with their extra tow leg.
        QVERIFY(generate_test_flights(db, ratio(r)));
        QCOMPARE(count_rows(db, QStringLiteral("let")), 100);
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik")), 100);
        if (r == 0) {
            // Winch records land in book 0 with 2 to 29 km, 1 to 6 starts and 5 to 29 minutes per
            // start; for example, 3 starts allow 15 to 87 minutes.
            QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("kniha = 0 AND navijak = TRUE AND aerovlek = FALSE")), 100);
            QCOMPARE(count_rows(db, QStringLiteral("let"),
                                QStringLiteral("nalet_km BETWEEN 2 AND 29 AND pocet_startov BETWEEN 1 AND 6 "
                                               "AND minuty_letu BETWEEN 5 * pocet_startov AND 29 * pocet_startov")),
                     100);
        } else {
            // Motor records land in book 1 with 6 to 299 minutes on aircraft 20 or 30, never on a
            // glider.
            QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("kniha = 1 AND navijak = FALSE AND aerovlek = FALSE")), 100);
            QCOMPARE(count_rows(db, QStringLiteral("let"),
                                QStringLiteral("minuty_letu BETWEEN 6 AND 299 AND pocet_startov BETWEEN 1 AND 6 "
                                               "AND id_lietadlo IN (20, 30)")),
                     100);
        }
    }

    void recordIsMotorExactlyWhenItsDrawIsBelowTheRatio()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_fleet(db);
        Script s;
        s.answer(kYes);
        // Per record: days, launch, the motor draw, then the pickers and
        // the lengths. Record n draws n - 1; every other draw is 0, so the
        // launch is 1 (an aerotow) and the pickers take the first row.
        int record = 0, phase = 0;
        s.random = [&](int bound) {
            // A draw with bound 1824 opens a record and resets the phase, making the second draw
            // after it the motor draw. Records 1 to 37 draw 0 to 36, below ratio 37; records 38 to
            // 100 draw 37 to 99.
            if (bound == 1824) {
                ++record;
                phase = 0;
                return 0;
            }
            return ++phase == 2 ? record - 1 : 0;
        };
        QVERIFY(generate_test_flights(db, ratio(37)));
        // The result is 37 motor flights in book 1 and 63 aerotowed gliders in book 0.
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("kniha = 1 AND aerovlek = FALSE")), 37);
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("kniha = 0 AND aerovlek = TRUE")), 63);
        // An aerotow writes its tow leg as a flight and a logbook row of its own.
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("kniha = 1 AND aerovlek = TRUE AND id_lietadlo = 20")), 63);
        // 100 records plus 63 tow legs give 163 logbook rows.
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik")), 163);
        // The first 37 records are the motor flights.
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT max(id_let) FROM let WHERE kniha = 1 AND aerovlek = FALSE"))), 37);
    }

    void recordsReferToExistingRowsOfTheRightKindAndTouchNothingElse()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_fleet(db);
        add_payment(db, 1, 5, QStringLiteral("10.00"), true);
        // Every row outside let and zapisnik, including the payment added above, is captured
        // before the run, so any change elsewhere shows up in the comparison.
        const QStringList untouched = [&] {
            QStringList rows = snapshot(db);
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [](const QString &r) { return r.startsWith(u"let|") || r.startsWith(u"zapisnik|"); }),
                       rows.end());
            return rows;
        }();
        Script s;
        s.random = lcg(42);
        s.answer(kYes);
        QVERIFY(generate_test_flights(db, ratio(50)));
        QStringList after = snapshot(db);
        after.erase(std::remove_if(after.begin(), after.end(),
                                   [](const QString &r) { return r.startsWith(u"let|") || r.startsWith(u"zapisnik|"); }),
                    after.end());
        QCOMPARE(after, untouched);

        const qint64 flights = count_rows(db, QStringLiteral("let"));
        const qint64 aerotows = count_rows(db, QStringLiteral("let"), QStringLiteral("kniha = 0 AND aerovlek = TRUE"));
        QVERIFY(aerotows > 0);
        // Each aerotowed glider adds a tow leg in book 1, so flights exceed 100 by exactly the
        // aerotow count.
        QCOMPARE(flights, 100 + aerotows);
        // Each flight's ID must be an existing osoba row.
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("ID NOT IN (SELECT ID FROM osoba)")), 0);
        QCOMPARE(count_rows(db, QStringLiteral("let"),
                            QStringLiteral("kniha = 0 AND id_lietadlo NOT IN (SELECT ID FROM lietadlo WHERE bezmoto = TRUE)")),
                 0);
        // Tow legs take 5 to 11 minutes, on an aircraft marked vlecna.
        QCOMPARE(count_rows(db, QStringLiteral("let"),
                            QStringLiteral("kniha = 1 AND aerovlek = TRUE AND (minuty_letu NOT BETWEEN 5 AND 11 "
                                           "OR id_lietadlo NOT IN (SELECT ID FROM lietadlo WHERE vlecna = TRUE))")),
                 0);
        QCOMPARE(count_rows(db, QStringLiteral("let"),
                            QStringLiteral("kniha = 1 AND aerovlek = FALSE AND id_lietadlo NOT IN "
                                           "(SELECT ID FROM lietadlo WHERE bezmoto = FALSE)")),
                 0);
        // Aerotowed glider flights take 6 to 299 minutes and 2 to 499 km.
        QCOMPARE(count_rows(db, QStringLiteral("let"),
                            QStringLiteral("kniha = 0 AND aerovlek = TRUE AND (minuty_letu NOT BETWEEN 6 AND 299 "
                                           "OR nalet_km NOT BETWEEN 2 AND 499)")),
                 0);
        // Generated flights link to no tow row and no payment.
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("id_aerovlek IS NOT NULL OR id_platba IS NOT NULL")), 0);
        const QDate today = current_date();
        // Dates fall between 1824 days back and yesterday, the same span as the 1824-bound draw in
        // the scripted test.
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("datum < ? OR datum > ?"),
                            {date_value(today.addDays(-1824)), date_value(today.addDays(-1))}),
                 0);
        // Each logbook row is its flight's copy, linked to it.
        QCOMPARE(count_rows(db, QStringLiteral("zapisnik z JOIN let l ON l.id_let = z.id_let"),
                            QStringLiteral("z.ID = l.ID AND z.id_lietadlo = l.id_lietadlo AND z.minuty_letu = l.minuty_letu "
                                           "AND z.datum = l.datum AND z.kniha = l.kniha")),
                 flights);
    }

    void pickersChooseAmongTheFirstHundredRows()
    {
        TempClubDb club;
        const Db &db = club.db();
        for (int i = 1; i <= 150; ++i) add_member(db, 1000 + i, QStringLiteral("M%1").arg(i));
        add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false);
        Script s;
        int next = 0;
        // The scripted draw ignores its bound and returns next, so each picker's choice is set
        // directly.
        s.random = [&](int) { return next; };
        next = 99;
        // Draw 99 picks the hundredth of the 150 members, id 1100, and draw 0 the first, id 1001.
        QCOMPARE(random_member_id(db), qint64(1100));
        next = 0;
        QCOMPARE(random_member_id(db), qint64(1001));
        QCOMPARE(random_glider_id(db), qint64(10));
        // Beyond the rows read, and no rows at all, give 0.
        next = 1;
        QCOMPARE(random_glider_id(db), qint64(0));
        QCOMPARE(random_tow_plane_id(db), qint64(0));
        QCOMPARE(random_motor_aircraft_id(db), qint64(0));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no members") << 0 << int(kYes) << QStringLiteral("Nemôžem vykonať, žiadne osoby v databáze.");
        QTest::newRow("no aircraft") << 1 << int(kYes) << QStringLiteral("Nemôžem vykonať, žiadne lietadlá v databáze.");
        QTest::newRow("no tow plane") << 2 << int(kYes) << QStringLiteral("Chýba motorové lietadlo.");
        QTest::newRow("no glider") << 3 << int(kYes) << QStringLiteral("Chýba bezmotorové lietadlo.");
        QTest::newRow("Nie to the question") << 4 << int(kNo) << QString();
    }
    void refusals()
    {
        QFETCH(int, setup);
        QFETCH(int, answer);
        QFETCH(QString, message);
        TempClubDb club;
        const Db &db = club.db();
        // The setups build on each other: 0 has nothing, 1 a member, 2 adds a glider, 3 adds the
        // tow plane but deletes the glider, and 4 keeps both and adds a second glider, so only the
        // kNo answer stops it.
        if (setup >= 1) add_member(db, 5, QStringLiteral("Prvý"));
        if (setup >= 2) add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false);
        if (setup >= 3) add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true);
        if (setup == 3) db.exec(QStringLiteral("DELETE FROM lietadlo WHERE ID = 10"));
        if (setup >= 4) add_aircraft(db, 11, QStringLiteral("OM-2345"), true, false);
        Script s;
        s.random = lcg(1);
        s.answer(answer);
        QVERIFY(!generate_test_flights(db, ratio(50)));
        QCOMPARE(count_rows(db, QStringLiteral("let")), 0);
        // Every refusal leaves no flights. The message is the last text Script showed, and the kNo
        // row checks none.
        if (!message.isEmpty()) QCOMPARE(s.texts().last(), message);
    }

    void ratioDialogClosedWithoutOkDrawsTheRatio()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_fleet(db);
        Script s;
        s.answer(kYes);
        // The first draw is the ratio: 0 makes every record a winch glider.
        bool first = true;
        // The scripted first draw answers the ratio, and all later draws come from the seeded
        // generator.
        auto rest = lcg(3);
        s.random = [&](int bound) {
            if (first) {
                first = false;
                return 0;
            }
            return rest(bound);
        };
        int progress = 0;
        // A ratio callback returning -1 stands for the dialog closed without OK. The progress
        // callback keeps the last value, which reaches 100 after the last record.
        QVERIFY(generate_test_flights(db, {[] { return -1; }, [&](int n) { progress = n; }}));
        QCOMPARE(progress, 100);
        QCOMPARE(count_rows(db, QStringLiteral("let"), QStringLiteral("navijak = TRUE")), 100);
    }
};

VELMORA_TEST_MAIN(TestFlightTestData)
#include "test_flight_test_data.moc"
