#include "core/kit/id_pick_pair.h"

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

IdPickPair::IdPickPair(QLineEdit *idEdit, QComboBox *combo, Lookup textById, Lookup idByText)
    : QObject(idEdit), edit_(idEdit), combo_(combo), textById_(std::move(textById)), idByText_(std::move(idByText))
{
    connect(edit_, &QLineEdit::textChanged, this, &IdPickPair::idChanged);
    connect(combo_, &QComboBox::currentTextChanged, this, &IdPickPair::textChanged);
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
    if (updating_ || id.isEmpty()) return;
    Updating guard(updating_);
    guarded(window_name(edit_), QStringLiteral("id -> text"), id, [&] {
        const QString text = textById_(id).value_or(QString());
        if (text.isEmpty()) edit_->clear();
        setComboText(combo_, text);
    });
}

void IdPickPair::textChanged(const QString &text)
{
    if (updating_ || text.isEmpty()) return;
    Updating guard(updating_);
    guarded(window_name(combo_), QStringLiteral("text -> id"), text, [&] {
        const QString id = idByText_(text).value_or(QString());
        if (id.isEmpty()) setComboText(combo_, QString());
        edit_->setText(id);
    });
}

}  // namespace velmora
