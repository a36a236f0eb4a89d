/*
 * Registers the about box as the window opened under its window identifier.
 */
#include "app/widgets/d_oprograme.h"
#include "core/kit/window_registry.h"

namespace velmora {

void register_app_windows()
{
    register_window(QString::fromLatin1(window_ids::kAbout), [](QWidget *parent) { show_about_box(parent); });
}

}  // namespace velmora
