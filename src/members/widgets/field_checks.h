#pragma once
// How the member and cash-book dialogs check a field when the user leaves it.
#include <QEvent>
#include <QWidget>
#include <functional>

namespace velmora {

// Puts the focus back into the field once the current event is done.
void refocus_later(QWidget *field);

// For a focus-out event of a field: runs check on it and, when the check
// fails, puts the focus back. Focus taken by a message box or another window
// is no leaving; checking keeps a check's own message box from starting
// another check. A failing check is reported under the dialog's name.
void check_left_field(QWidget *dialog, QObject *watched, QEvent *event, bool &checking, const std::function<bool(QWidget *)> &check);

}  // namespace velmora
