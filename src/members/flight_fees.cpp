#include "members/flight_fees.h"

#include <QSqlQuery>

namespace velmora {

qint64 add_flight_fee_cashbook_row(const Db &db, const FlightFeeRow &row)
{
    // A payer in cash has only the flight payment row.
    if (!row.zKonta) return 0;
    return db.insert(QStringLiteral("pokladna"),
                     {{QStringLiteral("datum"), date_value(row.date)},
                      {QStringLiteral("ID"), row.memberNumber},
                      {QStringLiteral("suma"), money_value(row.amount)},
                      {QStringLiteral("poznamka"), QStringLiteral("poplatok za let ") + row.note},
                      {QStringLiteral("vydaj"), row.vydaj},
                      {QStringLiteral("z_konta"), row.zKonta},
                      {QStringLiteral("za_let"), row.zaLet},
                      {QStringLiteral("id_platba_za_let"),
                       row.flightPaymentKey > 0 ? QVariant(row.flightPaymentKey) : QVariant(QMetaType::fromType<qint64>())}},
                     QStringLiteral("id_pokladna"));
}

// Both finders follow the stored link and require the cash-book row and the
// payment row to concern the same member, so a row of another payer of the
// same flight is never taken.
qint64 find_flight_fee_cashbook_id(const Db &db, qint64 flightPaymentKey)
{
    if (flightPaymentKey <= 0) return 0;
    return int_of(
        db.scalar(QStringLiteral("SELECT p.id_pokladna FROM pokladna p JOIN platba_za_let f ON p.id_platba_za_let = f.id_platba_za_let "
                                 "WHERE f.id_platba_za_let = ? AND p.ID = f.id_osoba AND p.za_let = ? ORDER BY p.id_pokladna"),
                  {flightPaymentKey, true}));
}

qint64 find_flight_payment_id(const Db &db, qint64 cashbookKey)
{
    if (cashbookKey <= 0) return 0;
    return int_of(db.scalar(
        QStringLiteral("SELECT f.id_platba_za_let FROM pokladna p JOIN platba_za_let f ON p.id_platba_za_let = f.id_platba_za_let "
                       "WHERE p.id_pokladna = ? AND f.id_osoba = p.ID"),
        {cashbookKey}));
}

bool is_member_glider_or_balloon_instructor(const Db &db, const QString &memberNumber)
{
    const QString number = memberNumber.trimmed();
    if (number.isEmpty()) return false;
    bool ok = false;
    const qint64 id = number.toLongLong(&ok);
    // A number without a member row does not stop the logbook entry.
    if (!ok) return true;
    QSqlQuery q = db.exec(QStringLiteral("SELECT i_bmoto, i_balon FROM osoba WHERE ID = ?"), {id});
    if (!q.next()) return true;
    return q.value(0).toBool() || q.value(1).toBool();
}

}  // namespace velmora
