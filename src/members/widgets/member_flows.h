#pragma once
// The routines behind "Pridať" and "Upraviť" of the members and accounts
// lists: each shows its entry dialog and, on "Potvrdiť", hands what the
// dialog collected to the write routine.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "core/db/db.h"
#include "core/kit/list_window.h"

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

// The fields of the cash-book and fee dialogs: a line edit limited in length
// and, with a pattern, to the characters it matches; a pick list chosen
// from, never typed into.
QLineEdit *entry_field(QWidget *parent, const char *name, int maxLength, const char *pattern = nullptr);
QComboBox *entry_pick(QWidget *parent, const char *name);
// A row of an entry dialog's form: the label at the right of the first
// column ("" leaves it empty), then the controls given (null ones skipped),
// buttons at their own width.
void add_form_line(QGridLayout *grid, int row, const QString &label, const QList<QWidget *> &controls);
// The member pair of an entry dialog: an emptied number empties the name,
// and each member chosen shows his balance in the label.
void follow_member_balance(const Db &db, QLineEdit *number, QComboBox *names, QLabel *balance);

// A list window's query, its column kinds, the order "Zoradiť
// preddefinovane" restores and the query's own opening order, which may
// differ from it.
void open_on_query(ListWindow &window, const ListQuery &q, const QList<SortKey> &predefined);
// A button of a list window's side panel, at that place among the others.
QPushButton *add_side_button(ListWindow &window, const QString &text, const char *name, int at);
// The club total computed afresh from the stored balances and shown in the
// window's panel ("Stav kont") whenever the window comes to the front or
// reopens its list: another PC, or another window of this one, may have
// changed balances meanwhile. A failure leaves the text as it was.
void follow_club_total(ListWindow &window, QLabel *panel);

}  // namespace velmora
