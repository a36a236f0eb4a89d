/*
 * Lets the settings window be opened by its registry id, through nastavenie1Click.
 */
#include "access/widgets/f_nastavenie.h"
#include "core/kit/window_registry.h"

namespace velmora {

void register_access_windows()
{
    register_window(QString::fromLatin1(window_ids::kSettings), [](QWidget *parent) { nastavenie1Click(parent); });
}

}  // namespace velmora
