#pragma once
// Why an entry may not be written: the text the user is shown and the entry
// field it concerns, by the name of the input struct's member, so that a
// dialog can put the focus there. The checks that give them live beside the
// write routines, which refuse with the first.
#include <QList>
#include <QString>

namespace velmora {

struct EntryRefusal {
    QString field;
    QString text;
    bool operator==(const EntryRefusal &) const = default;
};
using EntryRefusals = QList<EntryRefusal>;

}  // namespace velmora
