#pragma once
// Where the program's site and the online test point. Both are settings, so
// no host is built into the code.
#include <QString>

#include "online/news.h"

namespace velmora {

// The name server port tried when the setting names none.
inline constexpr quint16 kOnlineTestPort = 53;

QString program_site();
HostPort online_test_target();

}  // namespace velmora
