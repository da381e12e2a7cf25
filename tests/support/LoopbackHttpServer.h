// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>
#include <memory>

class QTcpSocket;

namespace testsupport {

// A request as the loopback server read it (header names in lower case).
struct HttpRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // The body read as a form (application/x-www-form-urlencoded).
    QUrlQuery form() const { return QUrlQuery(QString::fromUtf8(body)); }
};

struct HttpResponse {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The connection is dropped without an answer.
    bool drop = false;
    // The body is sent again and again without a stated length, each time `everyMs` after the
    // last (as soon as it is taken for 0), up to this many bytes in all or until the client
    // leaves: a body without end, or a trickle (-1: once).
    qint64 repeatUpTo = -1;
    int everyMs = 0;
    // The body goes in chunks (each time it is sent, one chunk), without a stated length.
    bool chunked = false;

    static HttpResponse json(const QByteArray& body, int status = 200);
    // A redirect to `location`.
    static HttpResponse redirect(const QString& location, int status = 307);
};

// A refusal whose page Qt's own HTTP takes in whole before it tells anything.
struct Refusal {
    const char* name;
    HttpResponse answer;
};

// Set in a test's environment, the refusals' pages have no end at all (for a child whose
// address space is limited).
constexpr char kPagesWithoutEnd[] = "EDITOR_TEST_PAGES_WITHOUT_END";

// 401, 407, a chunked 401 and a 401 with an authentication challenge, each with a page sent
// again and again up to `upTo` bytes (without end, as far as a client may take it), or for ever
// when kPagesWithoutEnd is set.
QList<Refusal> refusalsWithoutEnd(qint64 upTo);

// An HTTP/1.1 server on 127.0.0.1 for the network clients' tests (over TLS when given a
// certificate and its key): each request (a body of
// Content-Length bytes) goes to the handler of its path, and the answer closes the connection.
// Unknown paths get 404. Every request is kept in `requests` unless keepBodies is false.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // `tls`: the server's certificate and key, for https (none: http).
    explicit LoopbackHttpServer(const QSslConfiguration& tls = {});

    void handle(const QString& path, const Handler& handler) { _handlers.insert(path, handler); }
    // "http://127.0.0.1:<port><path>" (https with TLS).
    QString url(const QString& path) const;
    // "http://127.0.0.1:<port>" (https with TLS).
    QString origin() const;
    quint16 port() const { return _port; }
    // Stops listening: later requests cannot connect.
    void close() { _server->close(); }

    QList<HttpRequest> requests;
    bool keepBodies = true;
    // The bytes of repeated bodies sent for each path.
    QHash<QString, qint64> sent;

private:
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const HttpRequest& request);
    void sendAgainAndAgain(QTcpSocket* socket, const QString& path, const HttpResponse& response);

    std::unique_ptr<QTcpServer> _server;
    quint16 _port = 0;
    QHash<QString, Handler> _handlers;
};

}  // namespace testsupport
