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

// lock: empty, or db.forUpdate() to hold the row until the transaction ends.
bool read_flight(const Db &db, qint64 id, FlightRow &row, const QString &lock = QString())
{
    const std::optional<QVariantList> q = db.firstRow(
        QStringLiteral("SELECT id_let, id_lietadlo, minuty_letu, id_aerovlek, id_platba FROM let WHERE id_let = ?") + lock, {id});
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

// Everything one deletion takes away: the legs (the tow leg first), their
// payment rows, and through them whose balances and which aircraft's engine
// hours it moves.
struct FlightRows {
    QList<FlightRow> legs;
    QList<Payment> payments;

    QList<qint64> payers() const
    {
        QList<qint64> members;
        for (const Payment &p : payments)
            if (p.fromAccount) members.append(p.payer);
        return members;
    }
    QList<qint64> aircraft() const
    {
        QList<qint64> numbers;
        for (const FlightRow &leg : legs) numbers.append(leg.aircraft);
        return numbers;
    }
};

std::optional<FlightRows> read_flight_rows(const Db &db, qint64 flightId, bool glider, const QString &lock)
{
    FlightRow flight;
    if (!read_flight(db, flightId, flight, lock)) return std::nullopt;
    FlightRows rows;
    FlightRow tow;
    // The tow leg shares the payment group; either row may carry it (a
    // glider leg with nothing to pay has none of its own).
    if (glider && flight.towId > 0 && read_flight(db, flight.towId, tow, lock)) rows.legs.append(tow);
    rows.legs.append(flight);
    QList<qint64> groups;
    for (const FlightRow &leg : rows.legs)
        if (leg.paymentGroup > 0 && !groups.contains(leg.paymentGroup)) groups.append(leg.paymentGroup);
    for (qint64 group : groups) {
        const QList<QVariantList> payments = db.rows(QStringLiteral("SELECT id_platba_za_let, id_osoba, suma, z_konta FROM platba_za_let "
                                                                    "WHERE ID = ? ORDER BY id_platba_za_let") +
                                                         lock,
                                                     {group});
        for (const QVariantList &r : payments) rows.payments.append({int_of(r[0]), int_of(r[1]), money_of(r[2]), int_of(r[3]) != 0});
    }
    return rows;
}

// Of keys, those not yet in locked, which takes them in.
QList<qint64> not_yet_locked(const QList<qint64> &keys, QSet<qint64> &locked)
{
    QList<qint64> fresh;
    for (qint64 key : keys)
        if (!locked.contains(key)) fresh.append(key);
    for (qint64 key : fresh) locked.insert(key);
    return fresh;
}

// The flight's rows read under the locks of its deletion, in the order of
// the data layer: the payers' rows, the aircraft rows, then the flight's own
// rows. Who the payers and aircraft are is known only from the flight, so
// it is read first without a lock, then again under the locks; should that
// second reading name a row not locked yet, that row is locked too (a
// deadlock this may cause is rerun whole). Nothing when the flight is gone:
// another PC deleted it first.
std::optional<FlightRows> lock_flight_rows(const Db &db, qint64 flightId, bool glider)
{
    std::optional<FlightRows> rows = read_flight_rows(db, flightId, glider, QString());
    QSet<qint64> payers, aircraft;
    bool underLock = false;
    while (rows) {
        const QList<qint64> newPayers = not_yet_locked(rows->payers(), payers);
        const QList<qint64> newAircraft = not_yet_locked(rows->aircraft(), aircraft);
        if (underLock && newPayers.isEmpty() && newAircraft.isEmpty()) break;
        db.lockRows(QStringLiteral("osoba"), QStringLiteral("ID"), newPayers);
        db.lockRows(QStringLiteral("lietadlo"), QStringLiteral("ID"), newAircraft);
        rows = read_flight_rows(db, flightId, glider, db.forUpdate());
        underLock = true;
    }
    return rows;
}

// A payment from an account is refunded when its cash-book row is still
// there to delete; a row already deleted in the cash book was refunded there.
void delete_payment(const Db &db, const Payment &p)
{
    if (p.fromAccount) {
        const qint64 cashbookKey = int_of(db.scalar(
            QStringLiteral("SELECT id_pokladna FROM pokladna WHERE id_platba_za_let = ? AND za_let = ?") + db.forUpdate(), {p.key, true}));
        if (cashbookKey > 0 && db.execAffected(QStringLiteral("DELETE FROM pokladna WHERE id_pokladna = ?"), {cashbookKey}) > 0)
            change_member_balance(db, p.payer, p.amount, true);
    }
    db.exec(QStringLiteral("DELETE FROM platba_za_let WHERE id_platba_za_let = ?"), {p.key});
}

void take_back_engine_hours(const Db &db, qint64 aircraft, qint64 minutes)
{
    const QVariant current = db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = ?") + db.forUpdate(), {aircraft});
    if (!current.isValid()) return;  // the aircraft no longer exists
    db.update(QStringLiteral("lietadlo"), {{QStringLiteral("motohodiny"), engine_hours_without(current.toString(), minutes)}},
              QStringLiteral("ID = ?"), {aircraft});
}

// False when the row was no longer there to delete: the engine hours stay.
bool delete_flight_row(const Db &db, const FlightRow &row)
{
    db.exec(QStringLiteral("DELETE FROM zapisnik WHERE id_let = ?"), {row.id});
    if (db.execAffected(QStringLiteral("DELETE FROM let WHERE id_let = ?"), {row.id}) == 0) return false;
    take_back_engine_hours(db, row.aircraft, row.minutes);
    return true;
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
    bool gone = false;
    if (!reads_before_write(db, ctx, [&] {
            FlightRow listed;
            gone = !read_flight(db, flightId, listed);
            return !gone;
        }))
        return gone ? flight_gone() : DeletionOutcome::RolledBack;
    if (show_message_box(kFirstQuestion, QStringLiteral("zmazanie záznamu"), kOkCancel) != kOk) return DeletionOutcome::Cancelled;
    // Its text shows nothing the deletion reads, so it is asked before the
    // transaction begins: no other PC waits on our locks while the box is
    // open, and "Nie" writes nothing at all.
    if (show_message_box(kLastQuestion, QStringLiteral("Potvrdenie vymazania"), kQuestion) != kYes) return DeletionOutcome::RolledBack;

    const bool committed = run_write(db, ctx, [&] {
        // The payments table first, as every writer of payment rows does.
        db.lockTableForWrites(QStringLiteral("platba_za_let"));
        const std::optional<FlightRows> flight = lock_flight_rows(db, flightId, glider);
        // Deleted on another PC while the questions were open, or while
        // this PC waited for its locks: nothing is refunded or taken back
        // a second time.
        gone = !flight;
        if (gone) throw ReportedFailure("flight deleted meanwhile");
        for (const Payment &p : flight->payments) delete_payment(db, p);
        for (const FlightRow &leg : flight->legs) {
            gone = !delete_flight_row(db, leg);
            if (gone) throw ReportedFailure("flight deleted meanwhile");
        }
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
