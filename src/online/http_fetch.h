#pragma once
// The site's files fetched without blocking the window: only a 2xx answer
// gives a body, so an error page never becomes the news or the support
// address, and a server that stalls ends after the time-out.
#include <QUrl>
#include <functional>

#include "online/news.h"

class QNetworkAccessManager;

namespace velmora {

inline constexpr int kHttpTimeoutMs = 10000;

// Calls done once with the body, or with nothing on an error status, a
// network error or the time-out.
void http_get_file(QNetworkAccessManager &manager, const QUrl &url, const std::function<void(const FetchResult &)> &done,
                   int timeoutMs = kHttpTimeoutMs);

}  // namespace velmora
