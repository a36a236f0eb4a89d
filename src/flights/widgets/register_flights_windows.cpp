#include "core/kit/window_registry.h"

#include "flights/widgets/z_let.h"

namespace velmora {

void register_flights_windows()
{
    register_window(QString::fromLatin1(window_ids::kFlights),
                    [](QWidget *parent) { open_flights_list(Db(QString::fromLatin1(kClubConnection)), parent); });
}

}  // namespace velmora
