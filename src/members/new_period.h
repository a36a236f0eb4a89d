#pragma once
// A database for a new period: flights, the flight book, flight payments and
// the cash book are emptied and every member gets an opening cash-book row of
// the balance. The questions ("Vymazanie dát", "Zmazanie obratov konta") are
// asked by the caller before this runs, so no transaction waits on a person.
#include <QDate>
#include <QString>

#include "core/db/db.h"

namespace velmora {

struct NewPeriodInput {
    QString nick;                 // only the supervisor may do it
    bool clearTurnovers = false;  // "Áno" to "Zmazanie obratov konta"
    QDate today;
};

// Deletions and opening rows in one transaction: a failure leaves every table
// as it was and is reported under "Databáza na obdobie - mazanie dát" or
// "Databáza na obdobie - inicializácia pokladne", as far as it got. Compaction
// is the caller's, after the success message. True when committed.
bool start_new_period(const Db &db, const NewPeriodInput &in, const QString &window);

}  // namespace velmora
