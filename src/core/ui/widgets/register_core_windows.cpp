/*
 * The core library's registration routine, which registers no window at all.
 */
#include "core/ui/widgets/window_registry.h"

namespace velmora {

void register_core_windows() {}

}  // namespace velmora
