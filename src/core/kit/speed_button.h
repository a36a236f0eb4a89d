#pragma once
// The small buttons beside a field: "..." opening the calendar or the
// code-list editor, "=" starting the calculator. They are clicked with the
// mouse and take no focus, so Enter and Tab go from field to field and never
// into a side window; the hint stays.
#include <QAbstractButton>
#include <QString>
#include <QToolButton>

namespace velmora {

// Makes a button a speed button: no focus, and never pressed by Enter as a
// dialog's default.
void make_speed_button(QAbstractButton *button);

template <class Button = QToolButton>
Button *speed_button(QWidget *parent, const QString &text, const QString &hint = QString())
{
    auto *b = new Button(parent);
    b->setText(text);
    if (!hint.isEmpty()) b->setToolTip(hint);
    make_speed_button(b);
    return b;
}

// The speed button beside a code-table list, opening the code-list editor.
QToolButton *code_list_button(QWidget *parent, const QString &text = QStringLiteral("..."));

}  // namespace velmora
