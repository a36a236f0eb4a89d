/*
 * Ties four window identifiers of the flights area to the functions that open them. Each opener
 * builds its Db on the club connection only when the window is opened, and passes the caller's
 * parent on, so nothing touches the database at registration.
 */
#include "core/kit/window_registry.h"

#include "flights/widgets/statistika.h"
#include "flights/widgets/z_let.h"

namespace velmora {

void register_flights_windows()
{
    register_window(QString::fromLatin1(window_ids::kFlights),
                    [](QWidget *parent) { open_flights_list(Db(QString::fromLatin1(kClubConnection)), parent); });
    register_window(QString::fromLatin1(window_ids::kStatistics),
                    [](QWidget *parent) { open_general_statistics(Db(QString::fromLatin1(kClubConnection)), parent); });
    register_window(QString::fromLatin1(window_ids::kSnaPilots),
                    [](QWidget *parent) { open_member_counts(Db(QString::fromLatin1(kClubConnection)), parent); });
    register_window(QString::fromLatin1(window_ids::kSnaAircraft),
                    [](QWidget *parent) { open_aircraft_counts(Db(QString::fromLatin1(kClubConnection)), parent); });
}

}  // namespace velmora
