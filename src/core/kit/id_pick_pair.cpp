/*
 * Links an id field and a pick list through two lookups. A change on either side is translated by
 * the matching lookup and written to the other side while a guard flag is set, so the resulting
 * change signal is dropped instead of bouncing back. A typed prefix of an existing id is kept as
 * partial until the field really loses focus, and is then cleared. Each lookup runs inside
 * guarded, with the top window's objectName and the value.
 */
#include "core/kit/id_pick_pair.h"

#include <QFocusEvent>

#include "core/kit/slot_guard.h"

namespace velmora {

namespace {

// Scoped flag: the handlers run while it is set do nothing, so a change made
// by the pair never comes back to it.
class Updating {
public:
    explicit Updating(bool &flag) : flag_(flag) { flag_ = true; }
    ~Updating() { flag_ = false; }

private:
    bool &flag_;
};

QString window_name(const QWidget *w)
{
    const QWidget *top = w ? w->window() : nullptr;
    return top ? top->objectName() : QString();
}

}  // namespace

IdPickPair::IdPickPair(QLineEdit *idEdit, QComboBox *combo, Lookup textById, Lookup idByText, Prefix idStartsWith)
    : QObject(idEdit),
      edit_(idEdit),
      combo_(combo),
      textById_(std::move(textById)),
      idByText_(std::move(idByText)),
      idStartsWith_(std::move(idStartsWith))
{
    connect(edit_, &QLineEdit::textChanged, this, &IdPickPair::idChanged);
    connect(combo_, &QComboBox::currentTextChanged, this, &IdPickPair::textChanged);
    edit_->installEventFilter(this);
}

bool IdPickPair::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::FocusOut && partial_) {
        // A message box or a popup takes the focus without the field being left.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            partial_ = false;
            Updating guard(updating_);
            // Under the guard, idChanged returns at once for the cleared text.
            edit_->clear();
        }
    }
    return QObject::eventFilter(watched, event);
}

void IdPickPair::setComboText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
}

void IdPickPair::idChanged(const QString &id)
{
    if (updating_) return;
    partial_ = false;
    if (id.isEmpty()) return;
    Updating guard(updating_);
    guarded(window_name(edit_), QStringLiteral("id -> text"), id, [&] {
        const QString text = textById_(id).value_or(QString());
        // An unknown id stays only when the prefix check says some id starts with it (for example
        // "1" among 11 to 14); otherwise the field is emptied. In both cases the combo gets an
        // empty text.
        if (text.isEmpty()) {
            partial_ = idStartsWith_ && idStartsWith_(id);
            if (!partial_) edit_->clear();
        }
        setComboText(combo_, text);
    });
}

void IdPickPair::textChanged(const QString &text)
{
    if (updating_ || text.isEmpty()) return;
    Updating guard(updating_);
    guarded(window_name(combo_), QStringLiteral("text -> id"), text, [&] {
        const QString id = idByText_(text).value_or(QString());
        // An unknown text empties the combo and, through setText with an empty id, the id field.
        // The dialog's own handlers still see both changes; only the pair's handlers check
        // updating_.
        if (id.isEmpty()) setComboText(combo_, QString());
        partial_ = false;
        edit_->setText(id);
    });
}

}  // namespace velmora
