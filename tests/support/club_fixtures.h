#pragma once
// Rows of a small club written straight into a temporary club database:
// members, aircraft, and flights row by row as the recording routines write
// them; and a snapshot of every table a flight's recording or deletion
// touches, to compare before and after.
#include <QDate>
#include <QStringList>
#include <QVariant>

#include "core/db/db.h"

namespace velmora::test {

// A member "surname firstName" (the display text) with a balance and a JIK.
void add_member(const Db &db, qint64 number, const QString &surname, const QVariant &balance = QStringLiteral("0.000"),
                const QString &firstName = QStringLiteral("Ján"), const QString &jik = QString());

void add_aircraft(const Db &db, qint64 number, const QString &registration, bool glider, bool tow,
                  const QString &hours = QStringLiteral("10:00"), int kind = 0);

struct Leg {
    int book = 0;  // kniha
    qint64 pilot = 0, aircraft = 0, minutes = 0, towId = 0, group = 0;
    bool aerotow = false;
    QDate date = QDate(2026, 5, 1);
    QString secondPerson;
};

Leg leg(int book, qint64 pilot, qint64 aircraft, qint64 minutes, qint64 towId = 0, qint64 group = 0, bool aerotow = false);
// The leg's `let` row; its id_let.
qint64 add_flight(const Db &db, const Leg &l);
// A member's logbook row of the flight; its id_zapisnik.
qint64 add_logbook_row(const Db &db, qint64 flightId, qint64 member, const Leg &l);
// A payment row; a payer from the account also gets the cash-book row and
// the charge on the balance, as recording does.
qint64 add_payment(const Db &db, qint64 group, qint64 payer, const QString &amount, bool fromAccount,
                   const QDate &date = QDate(2026, 5, 1));

QString balance_of(const Db &db, qint64 member);
QString hours_of(const Db &db, qint64 aircraft);
qint64 count_rows(const Db &db, const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {});

// Every row of the tables a flight's recording or deletion touches.
QStringList snapshot(const Db &db);
// Every row of the given tables.
QStringList snapshot(const Db &db, const QStringList &tables);

}  // namespace velmora::test
