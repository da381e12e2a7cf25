// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LoopbackHttpServer.h"

#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <limits>

namespace testsupport {

namespace {

// Answers HTTP requests on the loopback address from handlers registered by path. Each accepted
// socket carries a Pending that gathers its request over as many reads as it takes; once the body
// is complete, answer runs the handler, records the request and writes the response. A connection
// serves one request and is then closed. Responses that repeat their body are fed by a timer until
// a byte limit is reached or the client goes away.
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Resume Incomplete";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 407: return "Proxy Authentication Required";
    case 404: return "Not Found";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The body as sent: in a chunk when the answer is chunked.
QByteArray framed(const HttpResponse& response)
{
    if (!response.chunked)
        return response.body;
    // A chunk is its size in hexadecimal, the bytes, then a line end: a body of 65,536 bytes is
    // sent after "10000".
    return QByteArray::number(response.body.size(), 16) + "\r\n" + response.body + "\r\n";
}

// The end of a chunked body.
QByteArray lastChunk(const HttpResponse& response)
{
    return response.chunked ? QByteArray("0\r\n\r\n") : QByteArray();
}

// The parts of a socket's request read so far.
struct Pending {
    QByteArray head;
    HttpRequest request;
    // -1 while the head is still incomplete; after that, the body length the request announced.
    qint64 length = -1;
};

}  // namespace

HttpResponse HttpResponse::json(const QByteArray& body, int status)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return response;
}

QList<Refusal> refusalsWithoutEnd(qint64 upTo)
{
    // 64 << 10 is 65,536 spaces, sent over and over under a refusal status.
    HttpResponse page = HttpResponse::json(QByteArray(qsizetype{64} << 10, ' '), 401);
    // With the environment variable set, the limit is the largest qint64, so in practice the page
    // goes on until the client leaves.
    page.repeatUpTo = qEnvironmentVariableIsSet(kPagesWithoutEnd) ? std::numeric_limits<qint64>::max() : upTo;
    HttpResponse proxy = page;
    proxy.status = 407;
    HttpResponse chunked = page;
    chunked.chunked = true;
    // Copied from the plain page, so this one is neither chunked nor a 407; only the added header
    // differs.
    HttpResponse challenge = page;
    challenge.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"editor\"")));
    return {{"401", page}, {"407", proxy}, {"chunked 401", chunked}, {"401 with a challenge", challenge}};
}

HttpResponse HttpResponse::redirect(const QString& location, int status)
{
    HttpResponse response;
    response.status = status;
    response.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return response;
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration& tls)
{
    if (tls.isNull()) {
        _server = std::make_unique<QTcpServer>();
    } else {
        auto secure = std::make_unique<QSslServer>();
        secure->setSslConfiguration(tls);
        _server = std::move(secure);
    }
    _server->listen(QHostAddress::LocalHost);
    // listen was given no port, so the system picked a free one, and it has to be read back for
    // origin().
    _port = _server->serverPort();
    // A TLS connection is pending once its handshake is done.
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Loops until no connection is left, as several may be waiting by the time the signal is
        // handled.
        while (QTcpSocket* socket = _server->nextPendingConnection()) {
            auto* pending = new Pending;
            // The socket property holds a bare pointer and frees nothing, so the Pending is tied
            // to the socket's end here.
            connect(socket, &QObject::destroyed, [pending] { delete pending; });
            socket->setProperty("pending", QVariant::fromValue<void*>(pending));
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackHttpServer::origin() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(qobject_cast<QSslServer*>(_server.get()) ? QLatin1String("https") : QLatin1String("http"))
        .arg(_port);
}

QString LoopbackHttpServer::url(const QString& path) const
{
    return origin() + path;
}

void LoopbackHttpServer::readRequest(QTcpSocket* socket)
{
    auto* pending = static_cast<Pending*>(socket->property("pending").value<void*>());
    if (pending->length < 0) {
        pending->head += socket->readAll();
        // The blank line may arrive in a later read; until then the bytes gather in head and
        // length stays -1.
        const qsizetype end = pending->head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Split at the line feed alone; the carriage return left on each line goes with trimmed().
        const QList<QByteArray> lines = pending->head.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        pending->request.method = requestLine.value(0);
        pending->request.path = target.path();
        pending->request.query = QUrlQuery(target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Names are stored in lower case, so the lookup of content-length works however the
            // client wrote it. Lines without a name before the colon are passed over.
            if (colon > 0)
                pending->request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                                lines[i].mid(colon + 1).trimmed());
        }
        // A value that is not a number gives 0, so such a request is answered as soon as its head
        // is complete.
        pending->length = pending->request.header("content-length").toLongLong();
        // The read that ended the head may already hold part of the body; the 4 skips the blank
        // line's two line ends.
        pending->request.body = pending->head.mid(end + 4);
        pending->head.clear();
    } else {
        pending->request.body += socket->readAll();
    }
    if (pending->request.body.size() < pending->length)
        return;
    // Stops further reads from calling readRequest and answering twice. The deleteLater connection
    // has the socket itself as receiver, so it stays.
    socket->disconnect(this);
    answer(socket, pending->request);
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const HttpRequest& request)
{
    // Looked up by path alone; the query is left for the handler to read from the request.
    auto handler = _handlers.constFind(request.path);
    HttpResponse response;
    if (handler != _handlers.constEnd()) {
        response = (*handler)(request);
    } else {
        response.status = 404;
        response.body = "no such page";
    }
    // Recorded after the handler has run, so a handler that looks at requests does not find the
    // current one there yet.
    if (keepBodies) {
        requests.append(request);
    } else {
        HttpRequest kept = request;
        kept.body.clear();
        requests.append(kept);
    }
    if (response.drop) {
        // abort closes at once, so the client sees the connection end without a status line.
        socket->abort();
        socket->deleteLater();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonOf(response.status)
                      + "\r\nConnection: close\r\n";
    // A repeated body that is not chunked gets neither header: its length is not announced, and
    // the close of the connection marks its end.
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (response.repeatUpTo < 0)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    if (response.repeatUpTo >= 0) {
        sendAgainAndAgain(socket, request.path, response);
        return;
    }
    socket->write(framed(response) + lastChunk(response));
    // Closes only after the bytes still waiting have been written.
    socket->disconnectFromHost();
}

void LoopbackHttpServer::sendAgainAndAgain(QTcpSocket* socket, const QString& path, const HttpResponse& response)
{
    // The timer is the socket's child, so it goes with it. The lambda keeps its own copy of the
    // response, as the caller's is gone by the first tick.
    auto* pump = new QTimer(socket);
    connect(pump, &QTimer::timeout, socket, [this, socket, path, response, pump] {
        // Bytes are counted by path, across connections, and checked before each write, so the
        // last body can pass the limit. With 65,536-byte bodies, no chunks and a limit of 200,000,
        // the fourth write brings the count to 262,144 and the next tick stops.
        if (socket->state() != QAbstractSocket::ConnectedState || sent.value(path) >= response.repeatUpTo) {
            pump->stop();
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write(lastChunk(response));
            socket->disconnectFromHost();
        } else if (socket->bytesToWrite() < 4 * response.body.size()) {
            sent[path] += socket->write(framed(response));
        }
    });
    // At least 1 ms, as a timer at 0 would fire on every pass of the event loop.
    pump->start(qMax(1, response.everyMs));
}

}  // namespace testsupport
