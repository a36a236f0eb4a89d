/*
 * Turns buttons into speed buttons and builds the code-list editor's side button with its hint.
 */
#include "core/kit/speed_button.h"

#include <QPushButton>

namespace velmora {

void make_speed_button(QAbstractButton *button)
{
    button->setFocusPolicy(Qt::NoFocus);
    // Only push buttons carry auto-default, the dialog default Enter can press; tool buttons need
    // only the focus policy.
    if (auto *push = qobject_cast<QPushButton *>(button)) push->setAutoDefault(false);
}

QToolButton *code_list_button(QWidget *parent, const QString &text)
{
    return speed_button(parent, text, QStringLiteral("Spustí číselníky k programu."));
}

}  // namespace velmora
