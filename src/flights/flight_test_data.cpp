/*
 * Writes one hundred random sample flights after a chain of checks and a confirmation.
 * generate_test_flights checks the flights right, then counts members and aircraft, asks the
 * question, and requires both kinds of aircraft. It then takes the ratio from the dialog or draws
 * one, and writes all records in one run_write. Each record draws its kind through
 * test_flight_kind and writes one flight, or two for an aerotow. write_flight stores each flight
 * in let, then copies it with the new id_let into zapisnik.
 */
#include "flights/flight_test_data.h"

#include <QList>

#include "core/base/interaction.h"
#include "core/settings/settings.h"
#include "flights/flight_recording.h"
#include "members/random_pick.h"

namespace velmora {

namespace {

// The confirmation shown before anything is written; only a Yes answer lets the run go on.
const QString kTestDataQuestion = QStringLiteral(
    "Táto procedúra vloží 100 testovacích záznamov letu.\rProcedúra neovplyvní stav kont členov, obraty pokladne, ani "
    "motohodiny lietadiel.\rProcedúra nevkladá plný údaj letu.\rDôrazne upozorňujeme, že touto funkciou zasiahnete do "
    "vašich ostrých dát letov!!!\rNepoužívajte túto funkciu, ak ste už začali zadávať ostré dáta do letov.\r\r"
    "Testovacie dáta odstránite z databázy použitím menu: \r° Databáza -> Nová -> Pre obdobie (ak už máte v databáze "
    "ostré dáta, ktoré chcete zachovať) alebo \r° Databáza -> Nová -> Prázdna (ak ste zadali fiktívne dáta do "
    "databázy).\r\rDáta sú fiktívne, test procedúra sa nestará o kvalifikácie a oprávnenia pilotov.\rProcedúra "
    "vyžaduje aspoň jedno lietadlo bezmotorové a aspoň jedno lietadlo motorové vlečné.\r\rStlačte Áno, ak si prajete "
    "pridať záznamy.\rStlačte Nie, ak chcete prerušiť túto operáciu");

// Conditions of the pickers; the values are bound.
const QString kByGliderFlag = QStringLiteral("SELECT ID FROM lietadlo WHERE bezmoto = ? ORDER BY id_lietadlo");
// Bound with true it selects the tow planes; the same statement is used both to count them and to
// draw one.
const QString kTowPlanes = QStringLiteral("SELECT ID FROM lietadlo WHERE vlecna = ? ORDER BY id_lietadlo");
// Counted only, to refuse the run when there is no person to draw as pilot.
const QString kMembers = QStringLiteral("SELECT ID FROM osoba ORDER BY id_osoba");

// Inclusive at both ends: since random_below(100) gives the 0..99 of motorDraw, from_to(1, 6) is 1
// + 0..5, so 1..6.
int from_to(int a, int b) { return a + random_below(b - a + 1); }

// Counts any select by wrapping it as a subquery, so the picker statements and their bound values
// are reused unchanged.
qint64 count_of(const Db &db, const QString &sql, const QVariantList &params = {})
{
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM (") + sql + QStringLiteral(") t"), params));
}

// Defaults give a glider-book flight (book 0) of one start with no km; hasKm decides whether
// nalet_km is written at all.
struct TestRow {
    QDate date;
    int book = 0;
    qint64 pilot = 0, aircraft = 0;
    int starts = 1, minutes = 0, km = 0;
    bool winch = false, aerotow = false;
    bool hasKm = false;
};

// The flight row must come first: its generated id_let is appended to the same fields, so the
// logbook row carries the link to its flight.
void write_flight(const Db &db, const TestRow &r)
{
    QList<Field> fields{{QStringLiteral("datum"), date_value(r.date)},
                        {QStringLiteral("kniha"), r.book},
                        {QStringLiteral("ID"), r.pilot},
                        {QStringLiteral("id_lietadlo"), r.aircraft},
                        {QStringLiteral("pocet_startov"), r.starts},
                        {QStringLiteral("minuty_letu"), r.minutes},
                        {QStringLiteral("navijak"), r.winch},
                        {QStringLiteral("aerovlek"), r.aerotow}};
    // Without km the column is left out of both inserts instead of being written as 0.
    if (r.hasKm) fields.append({QStringLiteral("nalet_km"), r.km});
    const qint64 flightId = db.insert(QStringLiteral("let"), fields, QStringLiteral("id_let"));
    fields.append({QStringLiteral("id_let"), flightId});
    db.insert(QStringLiteral("zapisnik"), fields);
}

// ratio is the percentage of motor flights; each call writes one flight, or two for an aerotow.
void write_one_record(const Db &db, int ratio)
{
    // The draws only end because generate_test_flights has checked beforehand that persons and
    // both kinds of aircraft exist.
    auto member = [&] { return draw_until_found([&] { return random_member_id(db); }); };
    TestRow r;
    // A date 1 to 1824 days back, so the sample spreads over about five years before today.
    r.date = current_date().addDays(-from_to(1, 1824));
    const int launch = from_to(1, 99);
    // Drawn even when not needed, so every record makes the same number of draws for the kind.
    const int motorDraw = random_below(100);
    switch (test_flight_kind(ratio, launch, motorDraw)) {
        case TestFlightKind::WinchGlider: {
            r.pilot = member();
            r.aircraft = draw_until_found([&] { return random_glider_id(db); });
            r.starts = from_to(1, 6);
            // Minutes grow with the starts: 3 starts drawn with 20 give 60 minutes.
            r.minutes = r.starts * from_to(5, 29);
            r.km = from_to(2, 29);
            r.hasKm = true;
            r.winch = true;
            write_flight(db, r);
            break;
        }
        // Two rows with the same date, both marked aerotow: the glider in book 0 and the tow plane
        // in book 1. The tow pilot is drawn separately and may be the glider pilot.
        case TestFlightKind::AerotowGlider: {
            r.pilot = member();
            const qint64 towPilot = member();
            r.aircraft = draw_until_found([&] { return random_glider_id(db); });
            const qint64 towPlane = draw_until_found([&] { return random_tow_plane_id(db); });
            r.minutes = from_to(6, 299);
            r.km = from_to(2, 499);
            r.hasKm = true;
            r.aerotow = true;
            write_flight(db, r);
            TestRow tow;
            tow.date = r.date;
            tow.book = 1;
            tow.pilot = towPilot;
            tow.aircraft = towPlane;
            tow.aerotow = true;
            // The tow row keeps one start and no km.
            tow.minutes = from_to(5, 11);
            write_flight(db, tow);
            break;
        }
        // Book 1 with no km, winch or aerotow flag.
        case TestFlightKind::Motor:
            r.book = 1;
            r.pilot = member();
            r.aircraft = draw_until_found([&] { return random_motor_aircraft_id(db); });
            r.starts = from_to(1, 6);
            r.minutes = from_to(6, 299);
            write_flight(db, r);
            break;
    }
}

}  // namespace

// Gliders and motor aircraft come from the same statement, with bezmoto bound true or false.
qint64 random_glider_id(const Db &db) { return random_row_id(db, kByGliderFlag, {true}); }
qint64 random_tow_plane_id(const Db &db) { return random_row_id(db, kTowPlanes, {true}); }
qint64 random_motor_aircraft_id(const Db &db) { return random_row_id(db, kByGliderFlag, {false}); }

TestFlightKind test_flight_kind(int ratio, int launch, int motorDraw)
{
    if (motorDraw < ratio) return TestFlightKind::Motor;
    // Ratio 0 never reaches Motor and makes every flight a winch launch, so no tow rows are
    // written.
    if (ratio == 0 || launch > 60) return TestFlightKind::WinchGlider;
    return TestFlightKind::AerotowGlider;
}

bool generate_test_flights(const Db &db, const TestDataRun &run)
{
    if (!has_right(kRightFlights)) {
        show_message_box(missing_flights_right_text(), QStringLiteral("Vloženie testovacích dát"), kError);
        return false;
    }
    auto refuse = [](const QString &text) {
        show_message_box(text, QStringLiteral("Vloženie testovacích dát"), kInformation);
        return false;
    };
    WriteContext ctx;
    ctx.window = QStringLiteral("z_LET");
    ctx.label = QStringLiteral("testovacie data");
    const bool wanted = reads_before_write(db, ctx, [&] {
        if (count_of(db, kMembers) == 0) return refuse(QStringLiteral("Nemôžem vykonať, žiadne osoby v databáze."));
        if (count_of(db, QStringLiteral("SELECT ID FROM lietadlo")) == 0)
            return refuse(QStringLiteral("Nemôžem vykonať, žiadne lietadlá v databáze."));
        // Any answer but Yes ends the run without writing and without a message.
        if (show_message_box(kTestDataQuestion, QStringLiteral("Vloženie testovacích dát"), kQuestion) != kYes) return false;
        // Motor flights need an aircraft that is not a glider; a tow plane
        // alone marked as a glider would leave the draw without an end.
        if (count_of(db, kTowPlanes, {true}) == 0 || count_of(db, kByGliderFlag, {false}) == 0)
            return refuse(QStringLiteral("Chýba motorové lietadlo."));
        if (count_of(db, kByGliderFlag, {true}) == 0) return refuse(QStringLiteral("Chýba bezmotorové lietadlo."));
        return true;
    });
    if (!wanted) return false;

    int ratio = run.chooseRatio ? run.chooseRatio() : -1;
    // A cancelled dialog does not stop the run: the negative value is replaced by a random ratio
    // of 0..99, as is any value above 100.
    if (ratio < 0 || ratio > 100) ratio = random_below(100);

    // The result is run_write's; progress receives 1 to 100 after each record.
    return run_write(db, ctx, [&] {
        for (int i = 1; i <= kTestFlightCount; ++i) {
            write_one_record(db, ratio);
            if (run.progress) run.progress(i);
        }
    });
}

}  // namespace velmora
