#pragma once
// A dialog filled in with the keyboard alone, as a user without a mouse
// fills it: from the focused control, the walk types what the plan gives for
// it, then presses Enter, until "Potvrdiť" has the focus and Enter presses
// it. Header only, for the window tests.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QStyleOption>
#include <QTest>

#include "support/modal_script.h"

namespace velmora::test {

struct KeyboardWalk {
    QList<QWidget *> visited;  // the controls the focus reached, in order
    QStringList buttons;       // the buttons reached before "Potvrdiť" (none is expected)
    QStringList sideWindows;   // the modal windows opened (none is expected)
    bool confirmed = false;    // Enter was pressed on "Potvrdiť"
    int stepsTo(const QWidget *w) const { return int(visited.indexOf(const_cast<QWidget *>(w))); }
};

// typed: what is typed on reaching a control (" " ticks a box). Enter
// follows at once, without the pause in which a dialog's timer would enable
// "Potvrdiť". The walk ends at "Potvrdiť", at any other button, or where the
// focus comes round to a control a second time.
inline KeyboardWalk walk_to_confirm(QDialog &dialog, QWidget *confirm, const QHash<QWidget *, QString> &typed)
{
    KeyboardWalk walk;
    ModalScript sideWindows([&](QDialog &opened) {
        walk.sideWindows << opened.objectName();
        return int(QDialog::Rejected);
    });
    for (int step = 0; step < 300; ++step) {
        QCoreApplication::processEvents();
        QWidget *w = QApplication::focusWidget();
        if (!w || w->window() != &dialog || walk.visited.contains(w)) break;
        walk.visited << w;
        if (w == confirm) {
            QTest::keyClick(w, Qt::Key_Return);
            walk.confirmed = true;
            break;
        }
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->isCheckable()) {
            walk.buttons << (b->objectName().isEmpty() ? b->text() : b->objectName());
            break;
        }
        if (typed.contains(w)) QTest::keyClicks(w, typed.value(w));
        QTest::keyClick(w, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    return walk;
}

// The walk reached "Potvrdiť" past no other button and opened no side
// window, and Enter there confirmed the dialog.
#define VERIFY_WALKED_TO_CONFIRM(walk, dialog)               \
    do {                                                     \
        QCOMPARE((walk).buttons, QStringList());             \
        QCOMPARE((walk).sideWindows, QStringList());         \
        QVERIFY((walk).confirmed);                           \
        QCOMPARE((dialog).result(), int(QDialog::Accepted)); \
    } while (false)

// The control has the focus and draws its mark as after a move by the
// keyboard (a check box shows its focus frame only then).
inline bool shows_keyboard_focus(const QWidget *w)
{
    QStyleOption shown;
    shown.initFrom(w);
    return (shown.state & QStyle::State_HasFocus) && (shown.state & QStyle::State_KeyboardFocusChange);
}

// Shows the dialog as the active window with the focus in its first field.
inline bool show_for_keyboard(QDialog &dialog, QWidget *first)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    if (!QTest::qWaitForWindowActive(&dialog)) return false;
    first->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == first;
}

}  // namespace velmora::test
