#pragma once
// Filling a pick list (combo box) with its texts, as pick_list_texts gives them.
#include <QComboBox>
#include <QStringList>

namespace velmora {

// Replaces the combo box's items by texts in their order (the combo box's own
// sort setting decides the shown order). What the combo box showed stays shown
// when the new items still hold it, and no change signal is sent for the
// refill: dialogs refill their lists on every activation, and that must not
// disturb the record being entered or its id/pick-list pairs. A text typed
// into an editable pick list never becomes one of its items.
void fill_pick_list(QComboBox *combo, const QStringList &texts);

}  // namespace velmora
