#include "core/kit/pick_list.h"

#include <QSignalBlocker>

#include "core/kit/id_pick_pair.h"

namespace velmora {

void fill_pick_list(QComboBox *combo, const QStringList &texts)
{
    const QString shown = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(texts);
    // Qt would add a typed text as a new item on Enter; a pick list offers
    // only what the database holds.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->isEditable())
        combo->setEditText(shown);
    else
        IdPickPair::setComboText(combo, shown);
}

}  // namespace velmora
