// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/HttpExchange.h"

#include <QBuffer>
#include <QSslSocket>
#include <QTcpSocket>

namespace network {

namespace {

// The most read from the socket, or given to it, at a time; also the socket's own buffer.
constexpr qint64 kSlice = qint64(64) << 10;

// A custom operation sends the verb of the request's attribute as it stands; an operation not
// listed goes out as GET.
QByteArray methodOf(QNetworkAccessManager::Operation operation, const QNetworkRequest& request)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation: return "HEAD";
    case QNetworkAccessManager::PostOperation: return "POST";
    case QNetworkAccessManager::PutOperation: return "PUT";
    case QNetworkAccessManager::DeleteOperation: return "DELETE";
    case QNetworkAccessManager::CustomOperation:
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    default: return "GET";
    }
}

// A port written in the address wins. Otherwise https gives 443, http 80 and another scheme -1.
int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1);
}

// 300 and 304 are left out, so they reach the caller as plain answers even with a Location field.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// Qt's error for an answer's status, as its own HTTP gives it.
QNetworkReply::NetworkError errorOfStatus(int status)
{
    switch (status) {
    case 400: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default:
        // The ranges catch what has no case of its own: 502 becomes UnknownServerError, 422
        // UnknownContentError, and 200 or 304 NoError.
        if (status >= 500)
            return QNetworkReply::UnknownServerError;
        return status >= 400 ? QNetworkReply::UnknownContentError : QNetworkReply::NoError;
    }
}

QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyConnectionRefusedError: return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError: return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyNotFoundError: return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyConnectionTimeoutError: return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyAuthenticationRequiredError: return QNetworkReply::ProxyAuthenticationRequiredError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

}  // namespace

// Prepares the reply and its body but opens no connection yet. The body has to be seekable for a
// redirect to send it again, which is why a sequential one is swapped for a buffer.
HttpExchange::HttpExchange(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QIODevice* body,
                           QObject* parent)
    : QNetworkReply(parent), _method(methodOf(operation, request)), _outgoing(body)
{
    setOperation(operation);
    setRequest(request);
    setUrl(request.url());
    // Unbuffered keeps QIODevice from storing bytes of its own, so unread data waits in _body,
    // where heldBack counts it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (_outgoing && _outgoing->isSequential()) {
        // A stream is taken whole first, so that a redirect can send it again.
        auto* whole = new QBuffer(this);
        whole->setData(_outgoing->readAll());
        whole->open(QIODevice::ReadOnly);
        _outgoing = whole;
    }
    if (_outgoing) {
        // The body starts where the device stands: one of 100 bytes at position 20 sends 80, and a
        // redirect seeks back to 20.
        _outgoingStart = _outgoing->pos();
        _outgoingSize = _outgoing->size() - _outgoingStart;
    }
    _transferTimer.setSingleShot(true);
    _transferTimer.setInterval(request.transferTimeout());
    connect(&_transferTimer, &QTimer::timeout, this, &HttpExchange::abort);
    // Queued, so that the caller has the reply and can connect to its signals before a failure is
    // told.
    QMetaObject::invokeMethod(this, &HttpExchange::connectToServer, Qt::QueuedConnection);
}

HttpExchange::~HttpExchange()
{
    dropSocket();
}

// Scheme and host compare without regard to case. An https address with no port matches the same
// host with 443 written out; an invalid address or one without a host matches nothing, not even
// itself.
bool HttpExchange::isSameOrigin(const QUrl& a, const QUrl& b)
{
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

void HttpExchange::connectToServer()
{
    if (isFinished())
        return;
    // Everything that belongs to one connection starts over here, since a redirect comes through
    // again. _redirects is left alone because it counts over the whole exchange.
    _reader = HttpResponseReader(_method == "HEAD");
    _headSeen = false;
    _closed = false;
    _written = 0;
    _queued = 0;
    _reportedSent = 0;
    const bool secure = url().scheme() == QLatin1String("https");
    if (secure && !QSslSocket::supportsSsl()) {
        fail(SslHandshakeFailedError, tr("TLS is not available"));
        return;
    }
    _socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    // Bounds what the socket takes in by itself. Without it, holding back in readAnswer would
    // merely move the unread answer into the socket's memory.
    _socket->setReadBufferSize(kSlice);
    connect(_socket, &QAbstractSocket::readyRead, this, &HttpExchange::readAnswer);
    connect(_socket, &QAbstractSocket::bytesWritten, this, &HttpExchange::bodyWritten);
    connect(_socket, &QAbstractSocket::disconnected, this, [this] {
        // Set before reading, because readAnswer settles how the answer ended once the connection
        // is closed and the socket is empty.
        _closed = true;
        readAnswer();
    });
    connect(_socket, &QAbstractSocket::errorOccurred, this, &HttpExchange::socketFailed);
    if (auto* tls = qobject_cast<QSslSocket*>(_socket)) {
        tls->setSslConfiguration(request().sslConfiguration());
        // Waits for encrypted, not connected, so that no byte of the request leaves before the TLS
        // handshake is done.
        connect(tls, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        tls->connectToHostEncrypted(url().host(), quint16(portOf(url())));
    } else {
        connect(_socket, &QAbstractSocket::connected, this, &HttpExchange::sendRequest);
        _socket->connectToHost(url().host(), quint16(portOf(url())));
    }
    // An interval of 0 means no time-out; starting the timer with it would abort the exchange at
    // once.
    if (_transferTimer.interval() > 0)
        _transferTimer.start();
}

// Writes the request's head and the first part of its body; bodyWritten feeds the rest as the
// socket drains. Runs once per connection, so a followed redirect builds a new head from the new
// address.
void HttpExchange::sendRequest()
{
    const QUrl target = url();
    const QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
    QByteArray head = _method + ' ' + (path.isEmpty() ? QByteArray("/") : path);
    if (target.hasQuery())
        head += '?' + target.query(QUrl::FullyEncoded).toLatin1();
    // User name and password are cut from the address, so they do not show up in the Host field; a
    // written port stays.
    head +=
        " HTTP/1.1\r\nHost: " + target.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    for (const QByteArray& name : request().rawHeaderList()) {
        const QByteArray lower = name.toLower();
        const QByteArray field = name + ": " + request().rawHeader(name);
        if (field.contains('\r') || field.contains('\n')) {
            // A value from elsewhere (a token, say) must not add fields of its own.
            fail(ProtocolInvalidOperationError, tr("A header field of the request holds a line break"));
            return;
        }
        // These four fields are set by this method itself. A copy from the request could
        // contradict the real body size or the single-use connection.
        if (lower != "host" && lower != "content-length" && lower != "connection" && lower != "transfer-encoding")
            head += field + "\r\n";
    }
    if (!request().hasRawHeader("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    // A POST or PUT without a body still states a length of 0, so the server does not wait for
    // one.
    if (_outgoing || _method == "POST" || _method == "PUT")
        head += "Content-Length: " + QByteArray::number(_outgoingSize) + "\r\n";
    // The head is kept because bodyWritten subtracts its size to find how much of the body has
    // gone.
    _head = head + "Connection: close\r\n\r\n";
    _socket->write(_head);
    queueBody();
}

void HttpExchange::bodyWritten(qint64 bytes)
{
    _written += bytes;
    if (_transferTimer.interval() > 0)
        _transferTimer.start();
    // Written bytes include the head: with a head of 200 and a body of 500, 150 written gives 0
    // sent and 450 gives 250.
    const qint64 sent = qBound<qint64>(0, _written - _head.size(), _outgoingSize);
    if (_outgoing && sent > _reportedSent) {
        _reportedSent = sent;
        emit uploadProgress(sent, _outgoingSize);
        // A slot of uploadProgress may have aborted the reply, which leaves no socket to feed.
        if (isFinished())
            return;
    }
    queueBody();
}

// Tops the socket up while less than 64 KiB waits in it, so a large body is not copied into memory
// whole. A body of 150 KiB goes in slices of 64, 64 and 22 KiB.
void HttpExchange::queueBody()
{
    while (_outgoing && _socket && _queued < _outgoingSize && _socket->bytesToWrite() < kSlice) {
        const QByteArray slice = _outgoing->read(qMin(kSlice, _outgoingSize - _queued));
        // The device gave less than its size promised. Content-Length is already sent, so the
        // request cannot be completed.
        if (slice.isEmpty()) {
            fail(UnknownContentError, tr("The request's body could not be read: %1").arg(_outgoing->errorString()));
            return;
        }
        _queued += slice.size();
        _socket->write(slice);
    }
}

// Moves bytes from the socket through the reader into _body and tells the caller. It runs on
// readyRead, on disconnection and when queued by readLater.
void HttpExchange::readAnswer()
{
    _readQueued = false;
    // Checked anew each round, because a slot of the signals below may abort the reply, and an
    // answer that ends drops the socket.
    while (_socket && !isFinished() && !heldBack()) {
        const QByteArray bytes = _socket->read(kSlice);
        if (bytes.isEmpty())
            break;
        if (_transferTimer.interval() > 0)
            _transferTimer.start();
        const qint64 before = _body.size();
        _reader.read(bytes, _body);
        const auto state = _reader.state();
        // The heads of interim answers leave the reader in its Head state, so this waits for the
        // final one. Body bytes that came along already lie in _body, but metaDataChanged is
        // emitted before their readyRead.
        if (!_headSeen && (state == HttpResponseReader::State::Body || state == HttpResponseReader::State::Done)) {
            _headSeen = true;
            // After a followed redirect the socket, reader and body belong to the next connection,
            // so nothing of this round may be used.
            if (!headRead())
                return;
        }
        if (_body.size() > before) {
            _received += _body.size() - before;
            emit readyRead();
            if (!isFinished())
                emit downloadProgress(_received, _reader.statedLength());
        }
        // Comes after readyRead, so the good bytes ahead of a malformed part or of the end are
        // told first.
        if (_reader.state() == HttpResponseReader::State::Failed)
            fail(ProtocolFailure, _reader.error());
        else if (_reader.state() == HttpResponseReader::State::Done)
            answered();
    }
    // Bytes still held back in the socket put this off; readLater brings the method back once
    // there is room. The reader then decides whether a close is a proper end.
    if (_closed && _socket && !isFinished() && _socket->bytesAvailable() == 0) {
        _reader.closed();
        if (_reader.state() == HttpResponseReader::State::Done)
            answered();
        else
            fail(RemoteHostClosedError, tr("The server closed the connection: %1").arg(_reader.error()));
    }
}

bool HttpExchange::headRead()
{
    const int status = _reader.status();
    const QUrl location = QUrl::fromEncoded(_reader.header("Location"));
    const auto policy = request().attribute(QNetworkRequest::RedirectPolicyAttribute).toInt();
    // A request without a policy reads as 0, which is ManualRedirectPolicy: the redirect is then
    // handed to the caller with its target as an attribute.
    if (isRedirect(status) && !location.isEmpty() && policy != QNetworkRequest::ManualRedirectPolicy) {
        follow(status, url().resolved(location));
        return false;
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, _reader.reason());
    setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, qobject_cast<QSslSocket*>(_socket) != nullptr);
    if (isRedirect(status) && !location.isEmpty())
        setAttribute(QNetworkRequest::RedirectionTargetAttribute, location);
    // A repeated field is set several times to the same joined value, since header() collects all
    // its occurrences.
    for (const auto& [name, value] : _reader.headers())
        setRawHeader(name, _reader.header(name));
    emit metaDataChanged();
    return !isFinished();
}

// A redirect the request's policy follows, as Qt's does: 303 (and 301 or 302 after a POST)
// asks again with GET, the others with the same method and body.
void HttpExchange::follow(int status, const QUrl& target)
{
    const auto policy = request().attribute(QNetworkRequest::RedirectPolicyAttribute).toInt();
    const QString scheme = target.scheme();
    // A token goes to no other origin than the one it was sent to.
    const bool sameOriginOnly =
        policy == QNetworkRequest::SameOriginRedirectPolicy || request().hasRawHeader("Authorization");
    // Counted before it is compared: with 2 allowed, the third redirect fails, and with 0 the
    // first does.
    if (++_redirects > request().maximumRedirectsAllowed()) {
        fail(TooManyRedirectsError, tr("Too many redirects"));
    } else if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !target.isValid()
               || target.host().isEmpty()) {
        // An invalid address is followed nowhere: its port, say, would read as the default one.
        fail(ProtocolUnknownError, tr("A redirect to an address that is not a valid http or https one"));
    } else if ((sameOriginOnly && !isSameOrigin(url(), target))
               || (url().scheme() == QLatin1String("https") && scheme == QLatin1String("http"))) {
        // Going from https to http is refused under any policy that gets this far; leaving the
        // origin is refused under the same-origin policy or with a token.
        fail(InsecureRedirectError, tr("Insecure redirect"));
    } else {
        if (status == 303 || ((status == 301 || status == 302) && _method == "POST")) {
            // HEAD stays HEAD even after a 303, as a GET would bring a body the caller did not ask
            // for.
            _method = _method == "HEAD" ? _method : QByteArray("GET");
            _outgoing = nullptr;
            _outgoingSize = 0;
        } else if (_outgoing && !_outgoing->seek(_outgoingStart)) {
            fail(ContentReSendError, tr("The request's body cannot be sent again"));
            return;
        }
        // The old socket goes before connectToServer overwrites the pointer, and the redirect's
        // own page is thrown away with it.
        dropSocket();
        _body.clear();
        _received = 0;
        setUrl(target);
        // A slot may abort here; connectToServer then sees the reply finished and opens nothing.
        emit redirected(target);
        connectToServer();
    }
}

void HttpExchange::socketFailed(QAbstractSocket::SocketError error)
{
    // A close is told by disconnected, after which what came before it is read.
    if (error == QAbstractSocket::RemoteHostClosedError || isFinished())
        return;
    fail(errorOfSocket(error), _socket->errorString());
}

// The body has been delivered by now whatever the status, and what is unread in _body stays
// readable after an error.
void HttpExchange::answered()
{
    const int status = _reader.status();
    const NetworkError error = errorOfStatus(status);
    if (error == NoError)
        end();
    else
        fail(error, tr("Error transferring %1 - server replied: %2")
                        .arg(url().toString(), QString::fromLatin1(_reader.reason())));
}

// Also the slot of the transfer timer, so a time-out ends with OperationCanceledError like an
// abort by the caller.
void HttpExchange::abort()
{
    if (!isFinished())
        close();
}

void HttpExchange::close()
{
    QNetworkReply::close();
    fail(OperationCanceledError, tr("Operation canceled"));
}

void HttpExchange::fail(NetworkError error, const QString& why)
{
    if (isFinished())
        return;
    // Set before end(), which reads error() to choose whether to emit errorOccurred.
    setError(error, why);
    end();
}

void HttpExchange::dropSocket()
{
    if (!_socket)
        return;
    // Disconnected first, because aborting the socket can emit disconnected and run readAnswer
    // again. The deletion is deferred since this may be running inside one of the socket's own
    // signals.
    _socket->disconnect(this);
    _socket->abort();
    _socket->deleteLater();
    _socket = nullptr;
}

// Finished before anything is told, so that what the signals reach may abort it (again): the
// first end stands, and it is told once.
void HttpExchange::end()
{
    if (isFinished())
        return;
    dropSocket();
    _transferTimer.stop();
    setFinished(true);
    if (error() != NoError)
        emit errorOccurred(error());
    emit readChannelFinished();
    emit finished();
}

qint64 HttpExchange::bytesAvailable() const
{
    return _body.size() + QNetworkReply::bytesAvailable();
}

qint64 HttpExchange::readData(char* data, qint64 maxSize)
{
    const qint64 taken = qMin<qint64>(maxSize, _body.size());
    // -1 says that no more will come, 0 that nothing is here yet.
    if (taken == 0)
        return isFinished() ? -1 : 0;
    memcpy(data, _body.constData(), size_t(taken));
    _body.remove(0, taken);
    // Taking bytes may bring _body below the read buffer size, so reading can go on.
    readLater();
    return taken;
}

void HttpExchange::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
    readLater();
}

// What the socket holds back is read once this call is over (the reader may be reading).
void HttpExchange::readLater()
{
    // One queued call is enough. A closed connection with an empty socket still needs it, as
    // readAnswer has the end of the answer to settle.
    if (_readQueued || !_socket || heldBack() || (_socket->bytesAvailable() == 0 && !_closed))
        return;
    _readQueued = true;
    QMetaObject::invokeMethod(this, &HttpExchange::readAnswer, Qt::QueuedConnection);
}

}  // namespace network
