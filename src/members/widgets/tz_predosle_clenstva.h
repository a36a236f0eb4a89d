#pragma once
// "Predošlé členstvá": the memberships of one member, newest year first,
// where a membership of a past year is added without a fee.
#include <QWidget>

#include "core/db/db.h"

namespace velmora {

// Shows the list modally over the member dialog.
void show_past_memberships(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);

}  // namespace velmora
