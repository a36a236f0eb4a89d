/*
 * Keeps one process-wide map from window id to opener; registering an id again replaces its
 * opener, and opening looks the id up and calls it.
 */
#include "core/kit/window_registry.h"

#include <QHash>

namespace velmora {
namespace {
QHash<QString, WindowOpener> &openers()
{
    static QHash<QString, WindowOpener> map;
    return map;
}
}  // namespace

void register_window(const QString &id, WindowOpener opener) { openers().insert(id, std::move(opener)); }

bool window_registered(const QString &id) { return openers().contains(id); }

bool open_registered_window(const QString &id, QWidget *parent)
{
    const auto it = openers().constFind(id);
    // An id registered with an empty opener counts as registered, yet opens nothing and answers
    // false.
    if (it == openers().constEnd() || !*it) return false;
    (*it)(parent);
    return true;
}

}  // namespace velmora
