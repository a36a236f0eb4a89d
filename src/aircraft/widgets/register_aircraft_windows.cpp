#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_sprava.h"
#include "core/kit/window_registry.h"
#include "core/settings/shell_hooks.h"

namespace velmora {

void register_aircraft_windows()
{
    register_window(QString::fromLatin1(window_ids::kAircraft), [](QWidget *parent) { open_aircraft_list(parent); });
    register_window(QString::fromLatin1(window_ids::kDeadlines), [](QWidget *parent) { check_deadlines(parent); });
    shell_hooks().buildDeadlines = [] { check_deadlines(nullptr); };
    shell_hooks().closeDeadlinesWindow = [] { close_deadlines_window(); };
}

}  // namespace velmora
