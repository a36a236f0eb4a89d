/*
 * Runs a dialog's check on the field the focus has just left. When the check fails, refocus_later
 * puts the focus back after the focus change has finished.
 */
#include "members/widgets/field_checks.h"

#include <QFocusEvent>
#include <QTimer>

#include "core/base/interaction.h"

namespace velmora {

void refocus_later(QWidget *field)
{
    // A zero-delay timer sets the focus only after the focus-out now being handled is done.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

void check_left_field(QWidget *dialog, QObject *watched, QEvent *event, bool &checking, const std::function<bool(QWidget *)> &check)
{
    // checking stays true while a check runs, so focus-outs caused by its own message box are
    // ignored.
    if (event->type() != QEvent::FocusOut || checking) return;
    auto *field = qobject_cast<QWidget *>(watched);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (!field || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    checking = true;
    try {
        if (!check(field)) refocus_later(field);
    } catch (const std::exception &e) {
        report_error(dialog->objectName(), QStringLiteral("kontrola poľa"), field->objectName(), QString::fromUtf8(e.what()));
    }
    checking = false;
}

}  // namespace velmora
