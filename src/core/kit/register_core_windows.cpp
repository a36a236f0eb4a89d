#include "core/kit/ciselniky.h"
#include "core/kit/d_oprograme.h"
#include "core/kit/window_registry.h"

namespace velmora {

// Lives with the settings widgets, the lowest library that sees the club
// database, the settings and the core windows alike.
void register_core_windows()
{
    register_window(QString::fromLatin1(window_ids::kCodeLists), [](QWidget *parent) { open_code_lists(parent); });
    register_window(QString::fromLatin1(window_ids::kAbout), [](QWidget *parent) { show_about_box(parent); });
}

}  // namespace velmora
