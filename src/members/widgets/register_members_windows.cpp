#include "core/ui/widgets/window_registry.h"

namespace velmora {

void register_members_windows() {}

}  // namespace velmora
