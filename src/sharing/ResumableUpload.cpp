// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/ResumableUpload.h"

#include "network/HttpExchange.h"
#include "sharing/OAuthEndpoints.h"
#include "sharing/ReplyGuard.h"
#include "sharing/TokenRequest.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace sharing {

namespace {

// Sends a file to a resumable upload session, one request at a time. start() opens the file and
// the session, then sendChunk() and chunkFinished() alternate until the server answers 200 or 201.
// Trouble leads back through askOffset(), which lets the server's own count set _offset before
// more is sent. _running marks a live run and guards its end; _busy tells that a request, a retry
// delay or a token renewal is pending and will carry the run on by itself.
Q_LOGGING_CATEGORY(lcUpload, "editor.sharing.upload")

constexpr int kTransferTimeoutMs = 120000;
// 1048576 bytes; the limit holds for the replies to all three kinds of request.
constexpr qint64 kLargestReply = 1 << 20;

// Status 0 means that no HTTP answer was had. These failures are worth another try; other statuses
// would come back the same.
bool isTransient(int status)
{
    return status == 0 || status >= 500;
}

bool isRedirectRefused(QNetworkReply* reply)
{
    return reply->error() == QNetworkReply::InsecureRedirectError;
}

const QString kRedirectRefused = QStringLiteral("the service redirected the upload to another address");

}  // namespace

ResumableUpload::ResumableUpload(Settings settings, QObject* parent) : QObject(parent), _settings(std::move(settings))
{
}

ResumableUpload::~ResumableUpload()
{
    // stop() disconnects the reply first, so no handler runs on a half-destroyed object.
    stop();
}

QNetworkRequest ResumableUpload::request(const QUrl& url) const
{
    return TokenRequest::make(url, kTransferTimeoutMs, _settings.accessToken);
}

void ResumableUpload::start(const QString& path)
{
    ++_run;
    _session.clear();
    _file.setFileName(path);
    if (!_file.open(QIODevice::ReadOnly)) {
        // fail() reports nothing unless a run is live, so the run is marked as started just to let
        // this failure out.
        _running = true;
        fail(kFileUnreadable, _file.errorString());
        return;
    }
    _total = _file.size();
    _offset = 0;
    // Below zero, so that a first report of 0 bytes still counts as moving on.
    _reported = -1;
    _retries = 0;
    _renewedSinceProgress = false;
    _paused = false;
    _running = true;
    openSession();
}

void ResumableUpload::openSession()
{
    QNetworkRequest post = request(_settings.sessionUrl);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=UTF-8"));
    post.setRawHeader("X-Upload-Content-Length", QByteArray::number(_total));
    post.setRawHeader("X-Upload-Content-Type", _settings.contentType);
    _busy = true;
    _reply = _network.post(post, _settings.metadata);
    ReplyGuard::watch(_reply, ReplyGuard::Request::Small, kLargestReply, kTransferTimeoutMs);
    // The handler keeps its own reply pointer, because sendChunk() puts the next request into
    // _reply while this one is still being handled.
    connect(_reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] {
        reply->deleteLater();
        const int status = ReplyGuard::statusOf(reply);
        // Strict parsing turns a malformed address into an invalid one, which isOwnAddress()
        // refuses.
        const QUrl session = QUrl(QString::fromLatin1(reply->rawHeader("Location")), QUrl::StrictMode);
        // Looked at before the status, so that a refused redirect ends the upload with its own
        // code and is not tried again.
        if (isRedirectRefused(reply)) {
            fail(kAddressRefused, kRedirectRefused);
        } else if (status == 200 && !isOwnAddress(session)) {
            qCWarning(lcUpload) << "the upload session's address is refused: scheme" << session.scheme().left(20)
                                << "host" << session.host().left(100);
            fail(kAddressRefused, QStringLiteral("the service named an upload address that is not its own"));
        } else if (status == 200) {
            _session = session;
            // An opened session counts as progress: the chunks get their full number of retries
            // and may renew the token once more.
            _retries = 0;
            _renewedSinceProgress = false;
            sendChunk();
        } else if (status == 401) {
            if (!renewToken())
                fail(status, reply->errorString());
        } else if (isTransient(status)) {
            retryOrFail(status, reply->errorString());
        } else {
            fail(status, reply->errorString());
        }
    });
}

void ResumableUpload::sendChunk()
{
    // A pause takes effect here, between requests. With _busy cleared, resume() knows that it must
    // start the next request itself.
    if (_paused) {
        _busy = false;
        return;
    }
    const qint64 size = qMin(_settings.chunkSize, _total - _offset);
    QByteArray chunk;
    if (size > 0) {
        // The read position is set each time, as the server's offset may differ from where the
        // last read ended.
        if (!_file.seek(_offset)) {
            fail(kFileUnreadable, _file.errorString());
            return;
        }
        chunk = _file.read(size);
        // A short read means an error or a file that shrank after start(). Sending it would break
        // the Content-Range, which promises size bytes.
        if (chunk.size() != size) {
            fail(kFileUnreadable, _file.error() != QFileDevice::NoError
                                      ? _file.errorString()
                                      : QStringLiteral("the file is shorter than its %1 bytes").arg(_total));
            return;
        }
    }
    QNetworkRequest put = request(_session);
    put.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(_settings.contentType));
    put.setRawHeader("Content-Range", size > 0 ? "bytes " + QByteArray::number(_offset) + '-'
                                                     + QByteArray::number(_offset + size - 1) + '/'
                                                     + QByteArray::number(_total)
                                               : "bytes */" + QByteArray::number(_total));
    _busy = true;
    const qint64 start = _offset;
    _reply = _network.put(put, chunk);
    ReplyGuard::watch(_reply, ReplyGuard::Request::FilePart, kLargestReply, kTransferTimeoutMs);
    // The signal counts from the start of this chunk: 1000 bytes sent of a chunk at 4194304 are
    // reported as 4195304.
    connect(_reply, &QNetworkReply::uploadProgress, this, [this, start](qint64 sent, qint64) { report(start + sent); });
    connect(_reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] { chunkFinished(reply, false); });
}

void ResumableUpload::report(qint64 sent)
{
    if (sent <= _reported)
        return;
    _reported = sent;
    emit progress(sent, _total);
}

void ResumableUpload::askOffset()
{
    // A delayed retry can fire after the run has ended, and must not send anything then.
    if (!_running)
        return;
    // Opening the session can itself fail or meet a 401; there is nothing to ask yet, so the
    // opening is repeated.
    if (_session.isEmpty()) {
        openSession();
        return;
    }
    QNetworkRequest put = request(_session);
    put.setRawHeader("Content-Range", "bytes */" + QByteArray::number(_total));
    _busy = true;
    _reply = _network.put(put, QByteArray());
    ReplyGuard::watch(_reply, ReplyGuard::Request::Small, kLargestReply, kTransferTimeoutMs);
    connect(_reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] { chunkFinished(reply, true); });
}

void ResumableUpload::chunkFinished(QNetworkReply* reply, bool statusQuery)
{
    reply->deleteLater();
    const int status = ReplyGuard::statusOf(reply);
    if (isRedirectRefused(reply)) {
        fail(kAddressRefused, kRedirectRefused);
        return;
    }
    if (status == 200 || status == 201) {
        // The run is ended before the signals go out, so their receivers see isRunning() as false.
        _running = false;
        _busy = false;
        _file.close();
        // Brings the progress to the full size even if the last upload signal stopped short of it.
        report(_total);
        emit finished(ReplyGuard::bodyOf(reply, kLargestReply));
        return;
    }
    // 308 means the session wants more. "bytes=0-4194303" gives offset 4194304, the next byte to
    // send.
    if (status == 308) {
        const qint64 offset = offsetOfRange(reply->rawHeader("Range"), _total);
        if (offset < 0) {
            fail(status, QStringLiteral("the server asked for a place outside the file"));
            return;
        }
        // Any gain resets the retry count. A chunk that gains nothing counts as a failed try, so
        // with maxRetries 3 the fourth in a row ends the upload. A status query without gain is
        // not counted here: after a lost connection retryOrFail() has already counted it.
        if (offset > _offset) {
            _retries = 0;
            _renewedSinceProgress = false;
        } else if (!statusQuery && ++_retries > _settings.maxRetries) {
            fail(status, QStringLiteral("the upload does not move on"));
            return;
        }
        // The server's number is taken even when it is lower than what was sent, so that lost
        // bytes are read and sent again.
        _offset = offset;
        sendChunk();
        return;
    }
    // When no renewal is allowed, the 401 falls through to fail(), since it is not transient.
    if (status == 401 && renewToken())
        return;
    if (isTransient(status))
        retryOrFail(status, reply->errorString());
    else
        fail(status, reply->errorString());
}

bool ResumableUpload::renewToken()
{
    // One renewal until the upload moves on: a server that refuses each new token would otherwise
    // keep this going without end.
    if (!_settings.renewToken || _renewedSinceProgress)
        return false;
    _renewedSinceProgress = true;
    _busy = true;
    qCInfo(lcUpload) << "the service refused the token: it is renewed once";
    _settings.renewToken([self = QPointer<ResumableUpload>(this), run = _run](const QByteArray& token, bool refused) {
        // The answer may come after this object is gone, after stop(), or in a later run with its
        // own token; it is dropped in these cases.
        if (!self || run != self->_run || !self->_running)
            return;
        if (token.isEmpty()) {
            // 401 tells the receiver that a new sign-in is needed, 0 that the token could not be
            // fetched this time.
            self->fail(refused ? 401 : 0, refused ? QStringLiteral("the sign-in was refused")
                                                  : QStringLiteral("no new token could be had"));
            return;
        }
        self->_settings.accessToken = token;
        self->askOffset();
    });
    return true;
}

// Each request to the session carries the access token, so an address on another origin would be
// handed the token along with the file.
bool ResumableUpload::isOwnAddress(const QUrl& session) const
{
    return session.isValid() && !session.isRelative() && OAuthEndpoints::isSafeEndpoint(session)
           && network::HttpExchange::isSameOrigin(session, _settings.sessionUrl);
}

void ResumableUpload::retryOrFail(int code, const QString& message)
{
    if (++_retries > _settings.maxRetries) {
        fail(code, message);
        return;
    }
    _busy = true;
    // The wait grows with each try: with the defaults 1000, 2000 and 3000 ms, then the next
    // failure is final.
    QTimer::singleShot(_settings.retryDelayMs * _retries, this, &ResumableUpload::askOffset);
}

void ResumableUpload::fail(int code, const QString& message)
{
    // A run ends once, so a second failure, or one after stop(), is not reported.
    if (!_running)
        return;
    _running = false;
    _busy = false;
    _file.close();
    emit failed(code, message);
}

qint64 ResumableUpload::offsetOfRange(const QByteArray& range, qint64 total)
{
    // Without a Range header the server holds nothing yet, and the file is sent from its first
    // byte.
    if (range.isEmpty())
        return 0;
    if (!range.startsWith("bytes=0-"))
        return -1;
    bool ok = false;
    const qint64 last = range.mid(8).toLongLong(&ok);
    // The header names the last byte held, so the next one is one further. For 100 bytes
    // "bytes=0-99" gives 100, the whole file, while "bytes=0-100" lies outside and gives -1.
    return ok && last >= 0 && last < total ? last + 1 : -1;
}

void ResumableUpload::pause()
{
    // The request under way is not aborted; sendChunk() holds the upload when its answer has come.
    if (_running)
        _paused = true;
}

void ResumableUpload::resume()
{
    if (!_running || !_paused)
        return;
    _paused = false;
    // A pending request goes on by itself once _paused is cleared; asking as well would put two
    // requests on one session.
    if (!_busy)
        askOffset();
}

void ResumableUpload::stop()
{
    if (!_running)
        return;
    _running = false;
    _busy = false;
    if (_reply) {
        // abort() emits finished() at once. Still connected, the handler would take it for a lost
        // connection and report or retry.
        _reply->disconnect(this);
        _reply->abort();
        _reply->deleteLater();
    }
    _file.close();
}

}  // namespace sharing
