#pragma once
// Rows of a small club written straight into a temporary club database:
// members, aircraft, and flights row by row as the recording routines write
// them; snapshots of tables to compare before and after; and the small
// queries tests read results with.
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "core/db/db.h"

namespace velmora::test {

// The club the flight tests fly in: members 1 "Horák Peter", 2 "Kováč Ján"
// (an instructor), 3 "Vlekár Igor" (a tow pilot) and 4 "Malá Eva", each
// active with 100.000 on the account; aircraft 10 "OM-1234" (glider, 100:50),
// 20 "OM-MAA" (tow plane, 10:00), 30 "OM-ZZZ" (motor, 5:55) and 40 "OM-IFR"
// (motor, IFR, 1:00), each with one price "aeroklubová" (30.00, 60.00,
// 120.00 and 150.00 an hour). All active.
void seed_flying_club(const Db &db);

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
// The first value a query reads: as a whole number (none, NULL and "" give
// 0) and as text.
qint64 count(const Db &db, const QString &sql, const QVariantList &params = {});
QString text(const Db &db, const QString &sql, const QVariantList &params = {});

// Every row of the tables a flight's recording or deletion touches.
QStringList snapshot(const Db &db);
// Every row of the given tables.
QStringList snapshot(const Db &db, const QStringList &tables);
// Every row of every club table: a refused write must leave all as it was.
QStringList snapshot_all(const Db &db);

class Script;
// Runs a write that must be refused: the user told with the one message
// (and no error report), every club table as it was.
void verify_refused(const Db &db, Script &script, const std::function<bool()> &write, const QString &message);

// Cash-book rows numbered 1 to count, each with the note "riadok N": a long
// list whose order and gaps a test reads back by number.
void add_numbered_cash_rows(const Db &db, int count);
// The numbers 1 to n, without the given ones.
QList<qint64> numbers_to(int n, const QList<qint64> &without = {});

}  // namespace velmora::test
