/*
 * Gives the program's web address and the host and port used as the online test target.
 */
#include "core/online/site_settings.h"

#include "core/base/report.h"

namespace velmora {

QString program_site() { return QString::fromLatin1(kProgramSite); }

HostPort online_test_target() { return parse_host_port(QStringLiteral("1.1.1.1"), kOnlineTestPort); }

}  // namespace velmora
