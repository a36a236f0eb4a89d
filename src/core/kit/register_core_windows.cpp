/*
 * Registers the core module's window opener: the code-list editor under window_ids::kCodeLists.
 */
#include "core/kit/ciselniky.h"
#include "core/kit/window_registry.h"

namespace velmora {

void register_core_windows()
{
    register_window(QString::fromLatin1(window_ids::kCodeLists), [](QWidget *parent) { open_code_lists(parent); });
}

}  // namespace velmora
