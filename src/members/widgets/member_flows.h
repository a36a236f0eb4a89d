#pragma once
// The routines behind "Pridať" and "Upraviť" of the members and accounts
// lists: each shows its entry dialog and, on "Potvrdiť", hands what the
// dialog collected to the write routine.
#include <QString>
#include <QWidget>

#include "core/db/db.h"

namespace velmora {

// A new member: the dialog proposes the highest number plus one; returns the
// number written, 0 when nothing was written. *proposed gets the number the
// dialog showed when it was confirmed (a write was tried), 0 otherwise.
qint64 run_add_member(const Db &db, QWidget *parent = nullptr, qint64 *proposed = nullptr);
// Editing member number; true when the changes were written.
bool run_update_member(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);
// One cash-book entry: "0" for any member, else that member preset and
// locked. Returns the key of the payer's row, 0 when nothing was written.
qint64 open_cashbook_entry(const Db &db, const QString &memberNumber, QWidget *parent = nullptr);

}  // namespace velmora
