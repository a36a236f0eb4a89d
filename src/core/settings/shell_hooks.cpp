/*
 * Hands out one program-wide ShellHooks, built empty on first call.
 */
#include "core/settings/shell_hooks.h"

namespace velmora {

ShellHooks &shell_hooks()
{
    static ShellHooks hooks;
    return hooks;
}

}  // namespace velmora
