// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/HttpResponseReader.h"

#include <QAbstractSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace network {

// One HTTP/1.1 request and its answer, on a connection of its own that closes with it, as a
// QNetworkReply. Every byte of the answer's body comes out through readyRead and
// downloadProgress as it is read from the socket, whatever the status: a 401 or 407 too, whose
// page Qt's own HTTP takes in whole, telling nothing, before it ends the reply. No
// authentication challenge is answered. Redirects follow the request's policy as Qt's do
// (InsecureRedirectError for one it refuses, TooManyRedirectsError past the request's most),
// but a request with an Authorization field (a token) follows none to another origin, whatever
// its policy; a transfer that moves nothing for the request's transfer time-out is aborted. TLS takes the
// request's configuration (the system's certificates unless it names others). A read buffer
// size, when set, holds the socket back. An answer of status 400 or more ends with Qt's error
// for it, a failed connection with its network error, a malformed answer with
// ProtocolFailure. The reply is finished when errorOccurred and finished are emitted (once),
// so that aborting it from any of its signals is harmless.
class HttpExchange : public QNetworkReply {
    Q_OBJECT
public:
    // `body`: what the request sends (none: nullptr); it lives as long as the reply.
    HttpExchange(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QIODevice* body,
                 QObject* parent);
    ~HttpExchange() override;

    void abort() override;
    // Ends an exchange still running as abort does (a finished one stays finished).
    void close() override;
    qint64 bytesAvailable() const override;
    void setReadBufferSize(qint64 size) override;

    // The same scheme, host and port (the scheme's default port when none is written).
    static bool isSameOrigin(const QUrl& a, const QUrl& b);

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    void connectToServer();
    void sendRequest();
    void bodyWritten(qint64 bytes);
    void queueBody();
    void readAnswer();
    // The answer's head is read: false when it was a redirect that ended this connection.
    bool headRead();
    void follow(int status, const QUrl& target);
    void socketFailed(QAbstractSocket::SocketError error);
    void answered();
    void fail(NetworkError error, const QString& why);
    void dropSocket();
    void end();
    // Reading is held back until the body waiting here is read.
    bool heldBack() const { return readBufferSize() > 0 && _body.size() >= readBufferSize(); }
    void readLater();

    QByteArray _method;
    QIODevice* _outgoing;
    qint64 _outgoingStart = 0;
    qint64 _outgoingSize = 0;
    QByteArray _head;
    // Bytes of the request written out, and of its body given to the socket.
    qint64 _written = 0;
    qint64 _queued = 0;
    qint64 _reportedSent = 0;
    int _redirects = 0;
    QAbstractSocket* _socket = nullptr;
    HttpResponseReader _reader;
    bool _headSeen = false;
    bool _closed = false;
    bool _readQueued = false;
    // The body read and not yet taken, and all of it read.
    QByteArray _body;
    qint64 _received = 0;
    QTimer _transferTimer;
};

}  // namespace network
