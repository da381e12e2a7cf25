#pragma once

#include <QObject>
#include <QTcpServer>
#include <QUrlQuery>

class QTcpSocket;

namespace sharing {

// The one-shot HTTP listener on 127.0.0.1 that the provider's page redirects to at the end of
// a sign-in. The first request for "/callback" is answered with a short page, reported with
// its query, and the listener closes: later hits find nothing listening. Other paths get 404;
// a request head over 16 KB is cut off.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    explicit LoopbackRedirectListener(QObject* parent = nullptr);

    // Listens on a free port of 127.0.0.1; false when it cannot.
    bool listen();
    void close();
    bool isListening() const { return _server.isListening(); }
    // "http://127.0.0.1:<port>/callback".
    QString redirectUri() const;

signals:
    void redirected(const QUrlQuery& query);

private:
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& page);

    QTcpServer _server;
    quint16 _port = 0;
};

}  // namespace sharing
