#include "core/ui/widgets/window_registry.h"

namespace velmora {

void register_flights_windows() {}

}  // namespace velmora
