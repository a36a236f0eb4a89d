#include "core/kit/entry_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace velmora {

namespace {

const char *const kKeysProperty = "velmoraEntryKeys";
const char *const kButtonEnterProperty = "velmoraEnterPressesButtons";

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

bool character_allowed(EntryKeys keys, QChar c)
{
    switch (keys) {
        case EntryKeys::Any:
            return true;
        case EntryKeys::Digits:
            return is_digit(c);
        case EntryKeys::Date:
            return is_digit(c) || c == u'.';
        case EntryKeys::Time:
            return is_digit(c) || c == u':';
        case EntryKeys::Amount:
            return is_digit(c) || c == u',';
        case EntryKeys::SignedAmount:
            return is_digit(c) || c == u',' || c == u'-';
        case EntryKeys::None:
        case EntryKeys::ChooseOnly:
            return false;
    }
    return false;
}

bool key_dropped(EntryKeys keys, const QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    const bool moves = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_Down;
    switch (keys) {
        case EntryKeys::ChooseOnly:
            return !moves;
        default:
            // Keys that type nothing (the arrows, Delete, Esc, shortcuts such
            // as Ctrl+A) pass.
            if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            return !text.isEmpty() && text.at(0).isPrint() && !character_allowed(keys, text.at(0));
    }
}

// The decimal point typed into a field that takes the decimal comma: the
// key "." and the keypad's decimal key, which sends "." or "," by the
// keyboard layout. The comma is what the field stores and shows, and a
// point dropped silently would make "7.5" into 75.
bool decimal_point(EntryKeys keys, const QKeyEvent *event)
{
    if (keys != EntryKeys::Amount && keys != EntryKeys::SignedAmount) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int key = event->key();
    if ((event->modifiers() & Qt::KeypadModifier) && (key == Qt::Key_Period || key == Qt::Key_Comma)) return event->text() != u",";
    return event->text() == u".";
}

// A check box or a radio button takes Space; a character typed on it was
// meant for the field after it, which Enter reaches next: the user typed on
// past the box.
bool typed_past(const QWidget *field, const QKeyEvent *key)
{
    const auto *button = qobject_cast<const QAbstractButton *>(field);
    if (!button || !button->isCheckable()) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && text.at(0) != u' ';
}

class EntryKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto *field = static_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focus_next_control(field);
            return true;
        }
        if (typed_past(field, key)) {
            focus_next_control(field);
            QWidget *next = field->window()->focusWidget();
            if (next && next != field) {
                QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
                QCoreApplication::sendEvent(next, &again);
            }
            return true;
        }
        const EntryKeys keys = entry_keys(field);
        if (decimal_point(keys, key)) {
            QKeyEvent comma(key->type(), Qt::Key_Comma, key->modifiers(), QStringLiteral(","), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(field, &comma);
            return true;
        }
        return key_dropped(keys, key);
    }
};

// Qt makes every push button of a dialog an "auto default" one, and a dialog
// showing without a default button takes the first of them after the focused
// control as its default: Enter in a grid or a list, which the grid leaves
// to its window, then pressed a side button ("Zoradiť preddefinovane",
// "Tlačiť .html", "Potvrdiť"). Only a button the window makes its default
// itself stays one; the focused button is pressed below.
void no_default_by_itself(QWidget *window)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->window() == window && !b->isDefault()) b->setAutoDefault(false);
}

// On the window: a key that reaches it was left by the focused control.
class ButtonEnterFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent()) return false;
        // Seen before the dialog picks its default, which it does once shown.
        if (event->type() == QEvent::Show) no_default_by_itself(static_cast<QWidget *>(watched));
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        auto *window = static_cast<QWidget *>(watched);
        auto *button = qobject_cast<QAbstractButton *>(window->focusWidget());
        if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button))) return false;
        if (!button->isEnabled() || !button->isVisible()) return false;
        button->click();
        return true;
    }
};

}  // namespace

void set_enter_presses_buttons(QWidget *window)
{
    if (window->property(kButtonEnterProperty).toBool()) return;
    window->setProperty(kButtonEnterProperty, true);
    window->installEventFilter(new ButtonEnterFilter(window));
}

void set_entry_keys(QWidget *field, EntryKeys keys)
{
    const bool installed = field->property(kKeysProperty).isValid();
    field->setProperty(kKeysProperty, int(keys));
    if (!installed) field->installEventFilter(new EntryKeyFilter(field));
}

EntryKeys entry_keys(const QWidget *field)
{
    const QVariant keys = field->property(kKeysProperty);
    return keys.isValid() ? EntryKeys(keys.toInt()) : EntryKeys::Any;
}

void focus_next_control(QWidget *from)
{
    QWidget *window = from->window();
    // The control reached shows its focus as after Tab: a check box, say,
    // draws its focus frame only after a focus change by the keyboard.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // A widget whose focus goes to another (the edit inside a list) is
        // reached through that one.
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window) &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace velmora
