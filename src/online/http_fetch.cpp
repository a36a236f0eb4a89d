/*
 * Issues a GET with a transfer time-out. When the reply finishes, done gets the body, or nothing
 * on an error or a non-2xx status.
 */
#include "online/http_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace velmora {

void http_get_file(QNetworkAccessManager &manager, const QUrl &url, const std::function<void(const FetchResult &)> &done, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        reply->deleteLater();
        // Without an HTTP status this reads as 0 and fails the range check.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            done(std::nullopt);
            return;
        }
        done(reply->readAll());
    });
}

}  // namespace velmora
