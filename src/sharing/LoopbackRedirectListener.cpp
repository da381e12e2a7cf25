// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/LoopbackRedirectListener.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace sharing {

namespace {
// Collects each connection's request head over as many reads as it takes and turns the first GET
// of /callback into the redirected signal. A socket stays in _waiting from accept() until it is
// answered, dropped or disconnected. Its unfinished head is a property of the socket and its idle
// timer a child, so both go with it. answer() detaches the socket, which then finishes and deletes
// itself.
constexpr qsizetype kLargestHead = qsizetype{16} * 1024;
const QByteArray kRequestKey = "request";
const QString kIdleTimerName = QStringLiteral("idle");
}  // namespace

LoopbackRedirectListener::LoopbackRedirectListener(QObject* parent) : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several pending connections.
        while (QTcpSocket* socket = _server.nextPendingConnection())
            accept(socket);
    });
}

// The waiting sockets are the server's children, destroyed after this object's members: a
// socket's last disconnection would reach release() on a list already gone. They go first,
// cut off from this object.
LoopbackRedirectListener::~LoopbackRedirectListener()
{
    for (QTcpSocket* socket : std::exchange(_waiting, {})) {
        socket->disconnect(this);
        delete socket;
    }
}

void LoopbackRedirectListener::accept(QTcpSocket* socket)
{
    // Checked before the append, so the list never exceeds 16: the 17th connection pushes out the
    // first.
    if (_waiting.size() >= kMaxConnections)
        drop(_waiting.first());
    _waiting.append(socket);
    auto* idle = new QTimer(socket);
    idle->setObjectName(kIdleTimerName);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, this, [this, socket] { drop(socket); });
    idle->start(_idleTimeoutMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { release(socket); });
    // The receiver is the socket itself, so this connection survives the disconnect(this) in
    // release() and still deletes an answered socket.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackRedirectListener::drop(QTcpSocket* socket)
{
    _waiting.removeOne(socket);
    // Cut off before abort(), whose disconnected signal would reach release() and delete the idle
    // timer, perhaps in the middle of its own timeout. Here the timer goes later, with the socket.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

// May run twice for one socket, from readRequest and then answer: the second time there is nothing
// to remove, and deleting null does nothing.
void LoopbackRedirectListener::release(QTcpSocket* socket)
{
    _waiting.removeOne(socket);
    socket->disconnect(this);
    delete socket->findChild<QTimer*>(kIdleTimerName, Qt::FindDirectChildrenOnly);
}

bool LoopbackRedirectListener::listen()
{
    if (!_server.listen(QHostAddress::LocalHost))
        return false;
    // Kept because serverPort() is 0 once the server has closed, while redirectUri() is still
    // needed for the code exchange after that.
    _port = _server.serverPort();
    return true;
}

void LoopbackRedirectListener::close()
{
    // Connections already accepted stay; a request they send now gets 404.
    _server.close();
}

QString LoopbackRedirectListener::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1/callback").arg(_port);
}

void LoopbackRedirectListener::readRequest(QTcpSocket* socket)
{
    QByteArray head = socket->property(kRequestKey).toByteArray() + socket->readAll();
    // The head ends at the empty line. Until then the bytes so far wait in the property, up to
    // 16384 of them.
    if (!head.contains("\r\n\r\n")) {
        if (head.size() > kLargestHead)
            answer(socket, "431 Request Header Fields Too Large", "Request too large.");
        else
            socket->setProperty(kRequestKey, head);
        return;
    }
    release(socket);
    // "GET /callback?code=a HTTP/1.1" gives "GET", the target and the version. value() returns an
    // empty array for a missing part, which ends in 404.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    if (requestLine.value(0) != "GET" || target.path() != QLatin1String("/callback") || !_server.isListening()) {
        answer(socket, "404 Not Found", "Not found.");
        return;
    }
    _server.close();
    answer(socket, "200 OK",
           "Sign-in finished. You can close this page and go back to "
               + QCoreApplication::applicationName().toHtmlEscaped().toUtf8() + ".");
    // Stays last, since a receiver may destroy this listener.
    emit redirected(QUrlQuery(target));
}

// `page` goes into the HTML as it is, so the caller escapes it.
void LoopbackRedirectListener::answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& page)
{
    const QByteArray body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign-in</title></head><body><p>"
                            + page + "</p></body></html>";
    // The answer outlives the listener, which may go as soon as the redirect is reported.
    release(socket);
    socket->setParent(nullptr);
    socket->write("HTTP/1.1 " + status
                  + "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                    "Cache-Control: no-store\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Closes only after the bytes written above have been sent.
    socket->disconnectFromHost();
}

}  // namespace sharing
