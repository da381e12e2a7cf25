// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrlQuery>

class QTcpSocket;

namespace sharing {

// The one-shot HTTP listener on 127.0.0.1 that the provider's page redirects to at the end of
// a sign-in. The first request for "/callback" is answered with a short page, reported with
// its query, and the listener closes: later hits find nothing listening. Other paths get 404;
// a request head over 16 KB is cut off. A connection that has not sent its request in the
// idle time-out is closed, and at most kMaxConnections are held: the oldest goes when another
// comes, so a flood of idle connections cannot keep the browser's redirect out. Connections
// still waiting when the listener goes are closed with it, without a word to it.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 16;
    static constexpr int kDefaultIdleTimeoutMs = 10000;

    explicit LoopbackRedirectListener(QObject* parent = nullptr);
    ~LoopbackRedirectListener() override;
    void setIdleTimeoutMs(int timeout) { _idleTimeoutMs = timeout; }

    // Listens on a free port of 127.0.0.1; false when it cannot.
    bool listen();
    void close();
    bool isListening() const { return _server.isListening(); }
    // "http://127.0.0.1:<port>/callback".
    QString redirectUri() const;

signals:
    void redirected(const QUrlQuery& query);

private:
    void accept(QTcpSocket* socket);
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& page);
    // The socket is no longer waiting for its request.
    void release(QTcpSocket* socket);
    // Closes a connection that waited too long or made room for a newer one.
    void drop(QTcpSocket* socket);

    QTcpServer _server;
    quint16 _port = 0;
    int _idleTimeoutMs = kDefaultIdleTimeoutMs;
    // The connections waiting for their request, oldest first.
    QList<QTcpSocket*> _waiting;
};

}  // namespace sharing
