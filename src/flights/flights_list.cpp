/*
 * Builds the SQL text of the flights list and of the payments of one payment group, and adds up
 * any list statement in SQL. flight_totals and aircraft_totals take the caller's statement with
 * its bound values, so they sum exactly the rows the window filtered. tow_row_refusal decides
 * whether the tow plane's row of an aerotow may be deleted on its own.
 */
#include "flights/flights_list.h"

#include "core/db/sql_functions.h"
#include "flights/flight_deletion.h"

namespace velmora {

// Clock times are kept as typed ("9:05"); with the hour padded the list
// orders a day's flights by time.
QString clock_time(const QString &column) { return QStringLiteral("CASE WHEN length(%1) = 4 THEN '0' || %1 ELSE %1 END").arg(column); }

// Every join is LEFT, so a flight without an aircraft, pilot or code still appears with empty
// labels. The statement ends inside a WHERE, so more conditions can be added only with AND.
QString flights_list_sql()
{
    return QStringLiteral("SELECT let.id_let, let.datum, ") + clock_time(QStringLiteral("let.cas_od")) +
           QStringLiteral(" AS cas_od, let.miesto_vzletu, ") + clock_time(QStringLiteral("let.cas_do")) +
           QStringLiteral(
               " AS cas_do, let.miesto_pristatia, let.id_lietadlo, lietadlo.imatrikulacia, lietadlo.druh_lietadla, typ_lietadla.text_ AS "
               "typ_lietadla_text_, let.ID, osoba.meno, "
               "osoba.priezvisko, osoba.JIK, let.osoba2, let.instruktorsky_let, let.aerovlek, let.prelet, let.preskusanie, "
               "let.navijak, let.noc, let.nehoda, let.kniha, let.minuty_letu, let.rulez, typ_letu.text_ AS typ_letu_text_, "
               "typ_druhu_letu.text_ AS typ_druhu_letu_text_, typ_ulohy.text_ AS typ_ulohy_text_, let.id_aerovlek, "
               "typ_startu.text_ AS typ_startu_text_, let.nalet_km, let.poznamka, let.cena, let.id_skupina, let.pocet_startov, "
               "let.id_platba "
               "FROM let LEFT JOIN lietadlo ON let.id_lietadlo = lietadlo.ID "
               "LEFT JOIN typ_lietadla ON lietadlo.id_typ_lietadla = typ_lietadla.id "
               "LEFT JOIN osoba ON let.ID = osoba.ID "
               "LEFT JOIN typ_letu ON let.id_typ_letu = typ_letu.id "
               "LEFT JOIN typ_druhu_letu ON let.id_druh_letu = typ_druhu_letu.ID "
               "LEFT JOIN typ_ulohy ON let.id_typ_ulohy = typ_ulohy.id "
               "LEFT JOIN typ_startu ON let.id_sposob_startu = typ_startu.id "
               "WHERE (let.datum IS NOT NULL)");
}

// The single placeholder binds platba_za_let.ID, the payment group, not a person.
QString flight_payments_sql()
{
    return QStringLiteral(
        "SELECT platba_za_let.id_platba_za_let, platba_za_let.z_konta, osoba.priezvisko, osoba.meno, platba_za_let.suma, "
        "platba_za_let.poznamka FROM platba_za_let LEFT JOIN osoba ON platba_za_let.id_osoba = osoba.ID "
        "WHERE (platba_za_let.ID = ?)");
}

// One aggregate row over the wrapped statement: the starts, minutes and km of every row the list
// holds.
FlightTotals flight_totals(const Db &db, const QString &listSql, const QVariantList &params)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT sum(pocet_startov), sum(minuty_letu), sum(nalet_km) FROM (") + listSql + QStringLiteral(") t"), params);
    FlightTotals t;
    if (q.next()) {
        t.starts = int_of(q.value(0));
        t.minutes = int_of(q.value(1));
        t.km = int_of(q.value(2));
    }
    return t;
}

// Grouped and ordered by registration with slovak_order, so the groups follow the same order as
// the list's registration sort.
QList<AircraftTotals> aircraft_totals(const Db &db, const QString &listSql, const QVariantList &params)
{
    QList<AircraftTotals> groups;
    QSqlQuery q = db.exec(QStringLiteral("SELECT imatrikulacia, sum(pocet_startov), sum(minuty_letu), sum(nalet_km) FROM (") + listSql +
                              QStringLiteral(") t GROUP BY imatrikulacia ORDER BY ") + slovak_order(db, QStringLiteral("imatrikulacia")),
                          params);
    while (q.next()) groups.append({q.value(0).toString(), int_of(q.value(1)), int_of(q.value(2)), int_of(q.value(3))});
    if (!groups.isEmpty()) {
        const AircraftTotals &last = groups.last();
        // Only the last group is checked: a group with an empty registration or zero minutes that
        // sorts elsewhere stays in the result.
        if (last.minutes == 0 || last.starts == 0 || last.registration.isEmpty()) groups.removeLast();
    }
    return groups;
}

QString tow_row_refusal(const Db &db, qint64 towFlightId)
{
    const qint64 glider = find_glider_row_of_tow(db, towFlightId);
    // A non-positive id means no glider flight links the row; the empty text tells the caller to
    // delete it as a motor flight.
    if (glider <= 0) return QString();
    return QStringLiteral("Toto je let vlečného lietadla k letu pod por. číslom ") + QString::number(glider) + QStringLiteral(". \r") +
           QStringLiteral("Tento záznam je možné vymazať iba vymazaním bezmotorového letu.");
}

}  // namespace velmora
