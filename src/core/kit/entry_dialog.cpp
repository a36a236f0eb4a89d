#include "core/kit/entry_dialog.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/interaction.h"

namespace velmora {

EntryDialog::EntryDialog(QWidget *parent) : QDialog(parent) { set_enter_presses_buttons(this); }

void EntryDialog::addField(QWidget *field, std::optional<EntryKeys> keys)
{
    set_entry_keys(field, keys.value_or(entry_keys(field)));
    if (!fields_.contains(field)) {
        fields_.insert(field);
        field->installEventFilter(this);
    }
}

std::pair<QPushButton *, QPushButton *> EntryDialog::makeConfirmButtons()
{
    confirm_ = new QPushButton(QStringLiteral("Potvrdiť"), this);
    confirm_->setObjectName(QStringLiteral("Button2"));
    cancel_ = new QPushButton(QStringLiteral("Nepotvrdiť"), this);
    cancel_->setObjectName(QStringLiteral("Button3"));
    for (QPushButton *b : {confirm_, cancel_}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return {confirm_, cancel_};
}

void EntryDialog::layOutWithButtons(QLayout *fields)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm_);
    buttons->addWidget(cancel_);
    auto *top = new QVBoxLayout(this);
    top->addLayout(fields);
    top->addLayout(buttons);
}

void EntryDialog::refocus(QWidget *field)
{
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

void EntryDialog::message(const QString &text) { show_message_box(text, QString(), kInformation); }

bool EntryDialog::question(const QString &text, const QString &caption) { return show_message_box(text, caption, kQuestion) == kYes; }

QString EntryDialog::leaveLabel(const QWidget *field) const { return field->objectName(); }

bool EntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the field's own key handling moves the focus on (the
    // filter installed last runs first).
    if (event->type() == QEvent::KeyPress && fields_.contains(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) guarded(QStringLiteral("Timer1Timer"), [this] { refreshState(); });
    }
    if (event->type() == QEvent::FocusOut && fields_.contains(watched)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A message box or a list's popup takes the focus without the field
        // being left.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) leaveField(static_cast<QWidget *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void EntryDialog::leaveField(QWidget *field)
{
    // A check's own message box must not start another check.
    if (inLeave_) return;
    inLeave_ = true;
    bool stays = false;
    guarded(leaveLabel(field), [&] { stays = !checkField(field); });
    inLeave_ = false;
    if (stays) refocus(field);
}

void EntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (guarded(QStringLiteral("aktivácia"), [this] { firstShow(); })) return;
    firstShowFailed_ = true;
    // Closed once the showing is over: a modal run's event loop starts after
    // the show, and would wait for a dialog already closed inside it.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) reject();
    });
}

void EntryDialog::done(int result)
{
    // What the dialog shows is not what is stored: confirming it would store
    // its defaults over what it could not read.
    if (firstShowFailed_) result = QDialog::Rejected;
    if (result == QDialog::Accepted) {
        bool mayClose = false;
        guarded(QStringLiteral("FormCloseQuery"), [&] {
            if (!closingChecks()) return;
            const QString refusal = closingRefusal();
            if (!refusal.isEmpty()) {
                message(refusal);
                return;
            }
            mayClose = confirmed();
        });
        if (!mayClose) return;
    }
    closing(result);
    QDialog::done(result);
}

}  // namespace velmora
