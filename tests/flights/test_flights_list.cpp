/*
 * Checks the SQL of the flights list and the helpers built on it against a temporary club
 * database. The helpers are flights_list_sql with its joined labels and time column, flight_totals
 * and aircraft_totals over a filtered wrapping query, and tow_row_refusal's message. Each test
 * opens its own TempClubDb and adds members, aircraft and flights through the club fixtures. It
 * then adjusts single rows with direct SQL and reads the result back only through the functions
 * under test, so no test depends on another's data.
 */
#include <QSqlRecord>

#include "flights/flights_list.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Adds a flight from leg(0, 1, aircraft, minutes), then writes its starts and kilometres onto that
// same row by id_let, and returns the id. The totals tests need starts and km that leg() is not
// given.
qint64 flight(const Db &db, qint64 aircraft, qint64 minutes, qint64 starts, qint64 km)
{
    Leg l = leg(0, 1, aircraft, minutes);
    const qint64 id = add_flight(db, l);
    db.update(QStringLiteral("let"), {{QStringLiteral("pocet_startov"), starts}, {QStringLiteral("nalet_km"), km}},
              QStringLiteral("id_let = ?"), {id});
    return id;
}

}  // namespace

class TestFlightsList : public QObject {
    Q_OBJECT
private slots:
    void listShowsDatedFlightsWithTheirLabels()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("Pilot"));
        add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false);
        const qint64 id = flight(db, 10, 30, 1, 5);
        // Codes 2 for the flight type and start method are what the list turns into the labels
        // "navigačný" and "naviják" checked below.
        db.exec(QStringLiteral("UPDATE let SET id_typ_letu = 2, id_sposob_startu = 2 WHERE id_let = ?"), {id});
        add_flight(db, leg(0, 1, 10, 30));
        // Every row but the first loses its date, and the list must then return exactly one row,
        // so undated flights never appear in it.
        db.exec(QStringLiteral("UPDATE let SET datum = NULL WHERE id_let <> ?"), {id});
        QSqlQuery q = db.exec(flights_list_sql());
        QVERIFY(q.next());
        const QSqlRecord r = q.record();
        QCOMPARE(r.value(QStringLiteral("imatrikulacia")).toString(), QStringLiteral("OM-1234"));
        QCOMPARE(r.value(QStringLiteral("priezvisko")).toString(), QStringLiteral("Pilot"));
        QCOMPARE(r.value(QStringLiteral("typ_letu_text_")).toString(), QStringLiteral("navigačný"));
        QCOMPARE(r.value(QStringLiteral("typ_startu_text_")).toString(), QStringLiteral("naviják"));
        QVERIFY(!q.next());
    }

    void flightsOfADayOrderByTheirTime()
    {
        TempClubDb club;
        const Db &db = club.db();
        // "9:05" is stored without a leading zero, yet the list must return "09:05", so sorting
        // its cas_od as text puts 9:05 before 10:00.
        for (const char *t : {"10:00", "9:05", "13:30"}) {
            const qint64 id = add_flight(db, leg(0, 1, 10, 30));
            db.exec(QStringLiteral("UPDATE let SET cas_od = ? WHERE id_let = ?"), {QString::fromLatin1(t), id});
        }
        // The list SQL is used as a subquery here, so the ORDER BY acts on the column exactly as
        // the list returns it.
        QSqlQuery q = db.exec(QStringLiteral("SELECT cas_od FROM (") + flights_list_sql() + QStringLiteral(") f ORDER BY cas_od"));
        QStringList times;
        while (q.next()) times << q.value(0).toString();
        QCOMPARE(times, QStringList({"09:05", "10:00", "13:30"}));
    }

    void totalsOverTheFilteredList()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_aircraft(db, 10, QStringLiteral("OM-A"), true, false);
        add_aircraft(db, 11, QStringLiteral("OM-B"), true, false);
        add_aircraft(db, 12, QStringLiteral("OM-C"), true, false);
        // Worked totals over these four flights: starts 1+2+0+3 = 6, minutes 30+45+0+0 = 75, km
        // 5+0+0+7 = 12.
        flight(db, 10, 30, 1, 5);
        flight(db, 10, 45, 2, 0);
        flight(db, 11, 0, 0, 0);  // a group with nothing flown in the middle
        flight(db, 12, 0, 3, 7);  // the last group with no minutes
        // The list is wrapped and filtered by logbook, with the logbook number bound as the only
        // parameter, exactly as both totals functions receive it.
        const QString all = QStringLiteral("SELECT * FROM (") + flights_list_sql() + QStringLiteral(") f WHERE kniha = ?");
        const FlightTotals t = flight_totals(db, all, {0});
        QCOMPARE(t.starts, 6);
        QCOMPARE(t.minutes, 75);
        QCOMPARE(t.km, 12);
        const QList<AircraftTotals> groups = aircraft_totals(db, all, {0});
        // OM-A gives one group of 75 minutes and 3 starts. OM-B stays though it flew nothing,
        // because it is not last. OM-C, last and with 0 minutes, is dropped, which leaves 2
        // groups.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].registration, QStringLiteral("OM-A"));
        QCOMPARE(groups[0].minutes, 75);
        QCOMPARE(groups[0].starts, 3);
        QCOMPARE(groups[1].registration, QStringLiteral("OM-B"));
        QCOMPARE(groups[1].minutes, 0);
        // An empty list sums to zero.
        QCOMPARE(flight_totals(db, all, {5}).minutes, 0);
        // Logbook 5 has no rows at all, so the group list comes back empty rather than holding a
        // zero group.
        QVERIFY(aircraft_totals(db, all, {5}).isEmpty());
    }

    // The report's section by aircraft runs in the Slovak alphabetical
    // order of the registrations, whatever their case.
    void aircraftTotalsInAlphabeticalOrder()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_aircraft(db, 10, QStringLiteral("OM-CH"), true, false);
        add_aircraft(db, 11, QStringLiteral("om-h"), true, false);
        add_aircraft(db, 12, QStringLiteral("OM-Č"), true, false);
        add_aircraft(db, 13, QStringLiteral("OM-Z"), true, false);
        for (qint64 aircraft : {10, 11, 12, 13}) flight(db, aircraft, 30, 1, 0);
        const QString all = QStringLiteral("SELECT * FROM (") + flights_list_sql() + QStringLiteral(") f WHERE kniha = ?");
        QStringList registrations;
        for (const AircraftTotals &g : aircraft_totals(db, all, {0})) registrations << g.registration;
        // Worked order: Č comes after C and before D, and CH is a letter of its own after H.
        // Lower-case om-h sorts as if upper-case. That gives OM-Č, om-h, OM-CH, OM-Z.
        QCOMPARE(registrations,
                 (QStringList{QStringLiteral("OM-Č"), QStringLiteral("om-h"), QStringLiteral("OM-CH"), QStringLiteral("OM-Z")}));
    }

    void towRowRefusalNamesItsGliderFlight()
    {
        TempClubDb club;
        const Db &db = club.db();
        const qint64 tow = add_flight(db, leg(1, 3, 20, 12, 0, 0, true));
        // An unlinked flight on the same aircraft, which must not be mistaken for the glider
        // flight the tow row belongs to.
        add_flight(db, leg(1, 3, 20, 30));
        // The glider flight passes the tow row's id, which is the link tow_row_refusal follows
        // back to name this flight's id_let.
        const qint64 glider = add_flight(db, leg(0, 1, 10, 45, tow, 0, true));
        QCOMPARE(tow_row_refusal(db, tow),
                 QStringLiteral("Toto je let vlečného lietadla k letu pod por. číslom %1. \rTento záznam je možné vymazať iba "
                                "vymazaním bezmotorového letu.")
                     .arg(glider));
        // A tow leg no glider flight links (generated test data) is not refused.
        const qint64 lonely = add_flight(db, leg(1, 3, 20, 12, 0, 0, true));
        QCOMPARE(tow_row_refusal(db, lonely), QString());
    }
};

VELMORA_TEST_MAIN(TestFlightsList)
#include "test_flights_list.moc"
