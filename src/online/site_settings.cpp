/*
 * Gives the program's site address and the online test host and port from the settings.
 */
#include "online/site_settings.h"

#include "core/settings/settings.h"

namespace velmora {

QString program_site() { return settings().adresa_webu; }

HostPort online_test_target() { return parse_host_port(settings().adresa_testu_online, kOnlineTestPort); }

}  // namespace velmora
