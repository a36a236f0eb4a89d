#include "bench/bench_club.h"

#include <stdexcept>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "flights/flight_test_data.h"

namespace velmora::bench {
namespace {

// Aircraft numbers: the gliders first, then the tow planes, then the rest.
int gliders(const ClubSize &s) { return std::max(1, s.aircraft / 2); }
int tow_planes(const ClubSize &s) { return std::max(1, s.aircraft / 6); }

QString registration(int number) { return QStringLiteral("OM-%1").arg(number, 4, 10, QLatin1Char('0')); }

qint64 member(const ClubSize &s, qint64 n) { return n % s.members + 1; }

// A member's display text as build_club names him.
QString display_text(qint64 number) { return QStringLiteral("Priezvisko%1 Meno%1/J%1").arg(number); }

FlightPayers payers(const ClubSize &s, int n, int leg)
{
    FlightPayers p;
    for (int k = 0; k < 4; ++k) {
        p[std::size_t(k)].memberNumber = QString::number(member(s, qint64(n) * 31 + leg * 7 + k * 389));
        p[std::size_t(k)].amount = QStringLiteral("%1,%2").arg(5 + (n + k) % 40).arg((n * 7 + k) % 100, 2, 10, QLatin1Char('0'));
        p[std::size_t(k)].zKonta = k < 3;  // three of four pay from their accounts
    }
    return p;
}

// A leg costs what its payers pay in all: the recording takes nothing else.
QString price_paid(const FlightPayers &p)
{
    Money total;
    for (const FlightPayer &payer : p) total += parse_decimal_text(payer.amount).rounded(2);
    return amount_text(total);
}

qint64 flight_rows(const Db &db) { return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM let"))); }

// The generator writes no second person, so the instructor rankings would
// rank nobody. The first forty members teach: 1 to 30 gliders, 31 to 35
// balloons, 21 to 40 motor flying. Every seventh flight carries one of them
// as its second person as recording stores him, his display text with
// "/JIK" on every other one and his bare name (which a rename leaves) on the
// rest; every third of those is an instructor flight.
void add_instructors(const Db &db, const ClubSize &s)
{
    const int teachers = std::min(40, s.members);
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE osoba SET i_bmoto = ? WHERE ID <= ?"), {true, teachers * 3 / 4});
    db.exec(QStringLiteral("UPDATE osoba SET i_balon = ? WHERE ID > ? AND ID <= ?"), {true, teachers * 3 / 4, teachers * 7 / 8});
    db.exec(QStringLiteral("UPDATE osoba SET i_moto = ? WHERE ID > ? AND ID <= ?"), {true, teachers / 2, teachers});
    db.exec(QStringLiteral("UPDATE let SET osoba2 = (SELECT o.spojene_pole || CASE WHEN let.id_let % 2 = 0 THEN '/' || o.JIK ELSE '' END "
                           "FROM osoba o WHERE o.ID = let.id_let % ? + 1), instruktorsky_let = (let.id_let % 3 = 0) "
                           "WHERE let.id_let % 7 = 0"),
            {teachers});
    tx.commit();
}

}  // namespace

GliderFlightEntry aerotow_entry(const ClubSize &size, int n, const QDate &date)
{
    const int glider = 1 + n % gliders(size);
    const int tow = gliders(size) + 1 + n % tow_planes(size);
    GliderFlightEntry e;
    e.date = format_date(date);
    e.aircraftNumber = QString::number(glider);
    e.registration = registration(glider);
    e.pilotNumber = QString::number(member(size, n));
    e.pilotDisplay = display_text(member(size, n));
    // As the glider dialog records a training aerotow: an instructor on
    // board and every code of the flight chosen.
    const qint64 instructor = member(size, qint64(n) * 13 + 500);
    e.secondPersonNumber = QString::number(instructor);
    e.secondPersonDisplay = display_text(instructor);
    e.instructorFlight = true;
    e.flightTypeId = QStringLiteral("1");
    e.pilotFlightKindId = QStringLiteral("1");
    e.secondFlightKindId = QStringLiteral("2");
    e.taskId = QStringLiteral("1");
    e.launchMethodId = QStringLiteral("1");
    e.aerotow = true;
    e.starts = QStringLiteral("1");
    e.minutes = QString::number(20 + n % 200);
    e.distanceKm = QString::number(n % 300);
    e.takeoffTime = QStringLiteral("10:%1").arg(n % 60, 2, 10, QLatin1Char('0'));
    e.landingTime = QStringLiteral("14:%1").arg(n % 60, 2, 10, QLatin1Char('0'));
    e.takeoffPlace = e.landingPlace = QStringLiteral("LZ01");
    e.payers = payers(size, n, 0);
    e.price = price_paid(e.payers);
    TowLegEntry t;
    t.aircraftNumber = QString::number(tow);
    t.registration = registration(tow);
    t.pilotNumber = QString::number(member(size, qint64(n) + 1000));
    t.takeoffTime = e.takeoffTime;
    t.landingTime = QStringLiteral("10:59");
    t.takeoffPlace = t.landingPlace = e.takeoffPlace;
    t.minutes = QString::number(5 + n % 10);
    t.starts = QStringLiteral("1");
    t.payers = payers(size, n, 1);
    t.price = price_paid(t.payers);
    e.tow = t;
    return e;
}

void build_club(const Db &db, const ClubSize &size, const std::function<void(const QString &)> &progress)
{
    progress(QStringLiteral("%1 members, %2 aircraft").arg(size.members).arg(size.aircraft));
    {
        Transaction tx(db);
        for (int i = 1; i <= size.members; ++i)
            db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), i},
                                                {QStringLiteral("meno"), QStringLiteral("Meno%1").arg(i)},
                                                {QStringLiteral("priezvisko"), QStringLiteral("Priezvisko%1").arg(i)},
                                                {QStringLiteral("spojene_pole"), QStringLiteral("Priezvisko%1 Meno%1").arg(i)},
                                                {QStringLiteral("JIK"), QStringLiteral("J%1").arg(i)},
                                                {QStringLiteral("konto"), QStringLiteral("1000.000")}});
        for (int i = 1; i <= size.aircraft; ++i) {
            const bool glider = i <= gliders(size);
            const bool tow = !glider && i <= gliders(size) + tow_planes(size);
            db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), i},
                                                   {QStringLiteral("imatrikulacia"), registration(i)},
                                                   {QStringLiteral("id_typ_lietadla"), 1},
                                                   {QStringLiteral("druh_lietadla"), glider ? 7 : 0},
                                                   {QStringLiteral("bezmoto"), glider},
                                                   {QStringLiteral("vlecna"), tow},
                                                   {QStringLiteral("motohodiny"), QStringLiteral("100:00")}});
        }
        tx.commit();
    }

    // The generator dates its flights up to five years back from today:
    // its clock is moved back by five years at a time to cover them all.
    const QDateTime today = current_date_time();
    const qint64 fromGenerator = size.flights - 2 * qint64(size.aerotows);
    TestDataRun run;
    run.chooseRatio = [] { return 30; };
    const std::function<QDateTime()> clock = interaction().now;
    for (int call = 0; flight_rows(db) < fromGenerator; ++call) {
        const int windows = std::max(1, size.years / 5);
        interaction().now = [today, call, windows] { return today.addDays(-1825 * (call % windows)); };
        if (!generate_test_flights(db, run)) throw std::runtime_error("the test-data generator wrote nothing");
        if (call % 100 == 0) progress(QStringLiteral("test data: %1 flights").arg(flight_rows(db)));
    }
    interaction().now = clock;
    add_instructors(db, size);

    // Aerotows in batches: each is recorded by the routine, joining a batch
    // transaction so that building does not wait for a commit per flight.
    const int days = 365 * size.years;
    for (int n = 0; n < size.aerotows;) {
        Transaction batch(db);
        for (int k = 0; k < 500 && n < size.aerotows; ++k, ++n) {
            const QDate date = today.date().addDays(-1 - qint64(n) * 7919 % days);
            if (!add_glider_logbook_flight(db, aerotow_entry(size, n, date))) throw std::runtime_error("an aerotow was not recorded");
        }
        batch.commit();
        if (n % 5000 == 0 || n == size.aerotows) progress(QStringLiteral("aerotows: %1").arg(n));
    }
}

}  // namespace velmora::bench
