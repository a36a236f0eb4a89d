#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "core/kit/window_registry.h"

namespace velmora {

void register_aircraft_windows()
{
    register_window(QString::fromLatin1(window_ids::kAircraft), [](QWidget *parent) { open_aircraft_list(parent); });
    register_window(QString::fromLatin1(window_ids::kRefuelling), [](QWidget *parent) { open_refuelling_list(parent); });
    register_window(QString::fromLatin1(window_ids::kMainTank), [](QWidget *parent) { open_deliveries_list(parent); });
}

}  // namespace velmora
