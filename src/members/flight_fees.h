#pragma once
// The flight-fee rows of the cash book. All run inside the caller's
// transaction and show nothing.
#include <QDate>
#include <QString>

#include "core/base/money.h"
#include "core/db/db.h"

namespace velmora {

struct FlightFeeRow {
    QDate date;
    qint64 memberNumber = 0;
    Money amount;
    QString note;  // stored as "poplatok za let " + note
    bool vydaj = true;
    bool zKonta = false;  // nothing is written for a cash payer
    bool zaLet = true;
    qint64 flightPaymentKey = 0;  // platba_za_let.id_platba_za_let it belongs to
};

// Returns the new id_pokladna, or 0 when nothing was written (cash payer).
qint64 add_flight_fee_cashbook_row(const Db &db, const FlightFeeRow &row);
// The flight-fee row that belongs to a payment row; 0 when there is none.
qint64 find_flight_fee_cashbook_id(const Db &db, qint64 flightPaymentKey);
bool is_member_glider_or_balloon_instructor(const Db &db, const QString &memberNumber);
// The payment row a flight-fee cash-book row belongs to; 0 when there is none.
qint64 find_flight_payment_id(const Db &db, qint64 cashbookKey);

}  // namespace velmora
