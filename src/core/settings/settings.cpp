/*
 * Function-local statics give one instance each of the settings and the program state, built on
 * first call.
 */
#include "core/settings/settings.h"

namespace velmora {

ProgramSettings &settings()
{
    static ProgramSettings s;
    return s;
}

ProgramState &program_state()
{
    static ProgramState s;
    return s;
}

}  // namespace velmora
