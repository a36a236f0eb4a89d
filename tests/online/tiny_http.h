#pragma once
// A small HTTP server on 127.0.0.1 and a free port for the tests: answers
// each request by its path, or with the default answer; an empty status
// reads the request and never answers.
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class TinyHttp : public QTcpServer {
public:
    struct Answer {
        QByteArray status, body;
    };
    QByteArray status, body;         // the default answer
    QMap<QByteArray, Answer> files;  // answers by path, "/subory/system.txt"
    QByteArrayList asked;            // the paths asked for, in order

    TinyHttp()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    QByteArray &request = requests_[s];
                    request += s->readAll();
                    if (!request.contains("\r\n\r\n")) return;
                    const QByteArray path = request.split(' ').value(1);
                    request.clear();
                    asked << path;
                    const Answer a = files.value(path, {status, body});
                    if (a.status.isEmpty()) return;
                    s->write("HTTP/1.1 " + a.status + "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + a.body);
                    s->disconnectFromHost();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    QUrl url() const { return QUrl(site() + QStringLiteral("/subory/system.txt")); }

private:
    QMap<QTcpSocket *, QByteArray> requests_;
};
