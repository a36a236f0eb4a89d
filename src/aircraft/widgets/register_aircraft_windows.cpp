#include "core/ui/widgets/window_registry.h"

namespace velmora {

void register_aircraft_windows() {}

}  // namespace velmora
