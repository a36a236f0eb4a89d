#include "flights/flight_deletion.h"

#include <QList>
#include <QSet>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/settings/settings.h"
#include "flights/flight_recording.h"
#include "members/balances.h"

namespace velmora {

namespace {

const QString kFirstQuestion = QStringLiteral(
    "Program teraz vykoná odstránenie vybraného záznamu z databázy.\r\rBudú odstránené vzťahy:\r- z pokladne,\r"
    "- zo zápisníka,\r- z prehľadu platieb,\r- zo zoznamu letov. \r\rBudú upravené záznamy: \r- v tabuľke osôb, \r"
    "- v tabuľke obratov,\r- v tabuľke lietadiel.\r\rV prípade, že sa rozhodnete záznam vymazať, potvrďte záverečný "
    "dialóg stlačením \"Áno\".\r\rV prípade, že sa rozhodnete nevymazať záznam, databáza zostane zachovaná.\r\r"
    "Stlačte \"OK\", ak si prajete pokračovať.\rStlačte \"Zrušiť\", ak si prajete zrušiť operáciu zmazania.");
const QString kLastQuestion = QStringLiteral(
    "Toto je posledný dialóg vymazania záznamu.\rPrajete si skutočne odstrániť záznam z databázy vrátane ostatných "
    "vzťahov?\rStlačte \"Áno\", ak si prajete potvrdiť transakciu.\rStlačte \"Nie\", ak chcete vrátiť späť vykonané "
    "operácie.");

struct FlightRow {
    qint64 id = 0;
    qint64 aircraft = 0;
    qint64 minutes = 0;
    qint64 towId = 0;
    qint64 paymentGroup = 0;
};

bool read_flight(const Db &db, qint64 id, FlightRow &row)
{
    const std::optional<QVariantList> q =
        db.firstRow(QStringLiteral("SELECT id_let, id_lietadlo, minuty_letu, id_aerovlek, id_platba FROM let WHERE id_let = ?"), {id});
    if (!q) return false;
    row.id = int_of(q->at(0));
    row.aircraft = int_of(q->at(1));
    row.minutes = int_of(q->at(2));
    row.towId = int_of(q->at(3));
    row.paymentGroup = int_of(q->at(4));
    return true;
}

struct Payment {
    qint64 key, payer;
    Money amount;
    bool fromAccount;
};

QList<Payment> read_payment_group(const Db &db, qint64 group)
{
    QList<Payment> payments;
    const QList<QVariantList> rows = db.rows(QStringLiteral("SELECT id_platba_za_let, id_osoba, suma, z_konta FROM platba_za_let "
                                                            "WHERE ID = ? ORDER BY id_platba_za_let"),
                                             {group});
    for (const QVariantList &r : rows) payments.append({int_of(r[0]), int_of(r[1]), money_of(r[2]), int_of(r[3]) != 0});
    return payments;
}

// A payment from an account is refunded when its cash-book row still exists;
// a row already deleted in the cash book was refunded there.
void delete_payments(const Db &db, const QList<Payment> &payments)
{
    for (const Payment &p : payments) {
        if (p.fromAccount) {
            const qint64 cashbookKey = int_of(
                db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna WHERE id_platba_za_let = ? AND za_let = ?"), {p.key, true}));
            if (cashbookKey > 0) {
                change_member_balance(db, p.payer, p.amount, true);
                db.exec(QStringLiteral("DELETE FROM pokladna WHERE id_pokladna = ?"), {cashbookKey});
            }
        }
        db.exec(QStringLiteral("DELETE FROM platba_za_let WHERE id_platba_za_let = ?"), {p.key});
    }
}

void take_back_engine_hours(const Db &db, qint64 aircraft, qint64 minutes)
{
    const QVariant current = db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = ?") + db.forUpdate(), {aircraft});
    if (!current.isValid()) return;  // the aircraft no longer exists
    db.update(QStringLiteral("lietadlo"), {{QStringLiteral("motohodiny"), engine_hours_without(current.toString(), minutes)}},
              QStringLiteral("ID = ?"), {aircraft});
}

void delete_flight_row(const Db &db, const FlightRow &row)
{
    db.exec(QStringLiteral("DELETE FROM zapisnik WHERE id_let = ?"), {row.id});
    take_back_engine_hours(db, row.aircraft, row.minutes);
    db.exec(QStringLiteral("DELETE FROM let WHERE id_let = ?"), {row.id});
}

DeletionOutcome flight_gone()
{
    show_message_box(QString::fromUtf8(kFlightGone), QStringLiteral("zmazanie záznamu"), kInformation);
    return DeletionOutcome::Gone;
}

DeletionOutcome delete_flight(const Db &db, qint64 flightId, bool glider)
{
    if (!has_right(kRightFlights)) {
        show_message_box(missing_flights_right_text(), QStringLiteral("zmazanie záznamu"), kError);
        return DeletionOutcome::Cancelled;
    }
    WriteContext ctx;
    ctx.window = QString::fromLatin1(kMainWindowName);
    ctx.label = glider ? QStringLiteral("zmaz bezmoto kniha") : QStringLiteral("zmaz moto");
    // The list may show a flight another PC has deleted since: no question
    // about a flight that is no longer there.
    try {
        FlightRow listed;
        if (!read_flight(db, flightId, listed)) return flight_gone();
    } catch (const DbError &e) {
        report_error(ctx.window, ctx.label, ctx.inputs, e.message());
        return DeletionOutcome::RolledBack;
    }
    if (show_message_box(kFirstQuestion, QStringLiteral("zmazanie záznamu"), kOkCancel) != kOk) return DeletionOutcome::Cancelled;
    // Its text shows nothing the deletion reads, so it is asked before the
    // transaction begins: no other PC waits on our locks while the box is
    // open, and "Nie" writes nothing at all.
    if (show_message_box(kLastQuestion, QStringLiteral("Potvrdenie vymazania"), kQuestion) != kYes) return DeletionOutcome::RolledBack;

    bool gone = false;
    const bool committed = run_write(db, ctx, [&] {
        // Locks in the order of the data layer: the payments table, then
        // the payers' rows, then the aircraft rows, then the rows deleted.
        db.lockTableForWrites(QStringLiteral("platba_za_let"));
        FlightRow flight;
        // Deleted on another PC while the questions were open.
        gone = !read_flight(db, flightId, flight);
        if (gone) throw ReportedFailure("flight deleted meanwhile");
        QList<FlightRow> legs;
        FlightRow tow;
        // The tow leg shares the payment group; either row may carry it
        // (a glider leg with nothing to pay has none of its own).
        if (glider && flight.towId > 0 && read_flight(db, flight.towId, tow)) legs.append(tow);
        legs.append(flight);
        QSet<qint64> groups;
        for (const FlightRow &leg : legs)
            if (leg.paymentGroup > 0) groups.insert(leg.paymentGroup);
        QList<QList<Payment>> payments;
        QList<qint64> payers, aircraft;
        for (qint64 group : groups) {
            payments.append(read_payment_group(db, group));
            for (const Payment &p : payments.last())
                if (p.fromAccount) payers.append(p.payer);
        }
        for (const FlightRow &leg : legs) aircraft.append(leg.aircraft);
        db.lockRows(QStringLiteral("osoba"), QStringLiteral("ID"), payers);
        db.lockRows(QStringLiteral("lietadlo"), QStringLiteral("ID"), aircraft);
        for (const QList<Payment> &group : payments) delete_payments(db, group);
        for (const FlightRow &leg : legs) delete_flight_row(db, leg);
    });
    if (gone) return flight_gone();
    return committed ? DeletionOutcome::Deleted : DeletionOutcome::RolledBack;
}

}  // namespace

QString engine_hours_without(const QString &hhmm, qint64 minutes)
{
    if (!hhmm.contains(u':')) return hhmm;
    if (hhmm_to_minutes(hhmm) < minutes) return QStringLiteral("00:00");
    return shift_hhmm_by_minutes(false, hhmm, QString::number(minutes));
}

DeletionOutcome delete_glider_flight(const Db &db, qint64 flightId) { return delete_flight(db, flightId, true); }

DeletionOutcome delete_motor_flight(const Db &db, qint64 flightId) { return delete_flight(db, flightId, false); }

qint64 find_glider_row_of_tow(const Db &db, qint64 towFlightId)
{
    if (towFlightId <= 0) return 0;
    return int_of(db.scalar(QStringLiteral("SELECT min(id_let) FROM let WHERE id_aerovlek = ? AND kniha = 0"), {towFlightId}));
}

}  // namespace velmora
