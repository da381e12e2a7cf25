// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/FacebookUploadSession.h"

#include "sharing/OAuthEndpoints.h"
#include "sharing/ReplyGuard.h"
#include "sharing/TokenRequest.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace sharing {

namespace {

// Uploads a file in three phases, each request following from the server's last answer: start
// opens a session, transfer sends the byte ranges the server names, and finish publishes the video
// with its title and description. Replies arrive in answered, which sorts out refused tokens,
// retries and errors before handing the answer to the handler for the current phase. takeOffsets
// checks each range before it is read from the file. Failures go through fail, and all progress
// and results reach the owner through report, under the shared mutex.
Q_LOGGING_CATEGORY(lcFacebookUpload, "editor.sharing.facebook")

constexpr int kTransferTimeoutMs = 120000;
constexpr qint64 kLargestReply = 1 << 20;
// The largest part of the file the server may ask for at once (it is read into memory).
constexpr qint64 kLargestChunk = 256 << 20;
// The graph API's codes for a token that is not (or no longer) valid.
constexpr int kInvalidTokenCodes[] = {102, 190};
// The largest whole number a JSON number (a double) holds exactly.
constexpr double kLargestExactNumber = 9007199254740992.0;

// An offset as the graph API writes it (a decimal string, or a whole number); -1 when it is
// neither, negative, or too large to be one.
qint64 offsetOf(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Fractions such as 1.5 are refused rather than rounded, as are numbers beyond the exact
        // range of a double.
        return number >= 0 && number <= kLargestExactNumber && number == std::floor(number) ? qint64(number) : -1;
    }
    bool ok = false;
    // A missing value or another JSON type reads as an empty string, which does not parse and so
    // gives -1.
    const qint64 offset = value.toString().toLongLong(&ok);
    return ok && offset >= 0 ? offset : -1;
}

bool isTokenRefused(int httpStatus, const QJsonObject& answer)
{
    // Missing keys give code 0, which is not in the list, so an answer without an error object is
    // judged by its HTTP status alone.
    const int code = answer.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
    return httpStatus == 401
           || std::find(std::begin(kInvalidTokenCodes), std::end(kInvalidTokenCodes), code)
                  != std::end(kInvalidTokenCodes);
}

}  // namespace

FacebookUploadSession::FacebookUploadSession(Job job, std::shared_ptr<Shared> shared)
    : _job(std::move(job)), _shared(std::move(shared))
{
}

FacebookUploadSession::~FacebookUploadSession()
{
    if (_reply) {
        // abort() emits finished at once; without the disconnect, answered would run on an object
        // that is being destroyed.
        _reply->disconnect(this);
        _reply->abort();
    }
}

void FacebookUploadSession::begin()
{
    _network = std::make_unique<network::HttpAccess>();
    if (!OAuthEndpoints::isSafeEndpoint(_job.url)) {
        fail(UploadFailed, QStringLiteral("no safe upload address"));
        return;
    }
    _file.setFileName(_job.path);
    if (!_file.open(QIODevice::ReadOnly)) {
        fail(UploadFailed, _file.errorString());
        return;
    }
    _total = _file.size();
    post({{QStringLiteral("upload_phase"), QStringLiteral("start")},
          {QStringLiteral("file_size"), QString::number(_total)}});
}

QNetworkRequest FacebookUploadSession::request() const
{
    return TokenRequest::make(_job.url, kTransferTimeoutMs, _job.accessToken);
}

void FacebookUploadSession::post(const QList<QPair<QString, QString>>& fields)
{
    QNetworkRequest form = request();
    form.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QUrlQuery query;
    // Values are encoded before they go in because QUrlQuery leaves a plus sign as it is, and a
    // form decoder reads that as a space. "a+b" is sent as "a%2Bb".
    for (const auto& [name, value] : fields)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    _reply = _network->post(form, query.query(QUrl::FullyEncoded).toLatin1());
    ReplyGuard::watch(_reply, ReplyGuard::Request::Small, kLargestReply, kTransferTimeoutMs);
    connect(_reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] { answered(reply); });
}

void FacebookUploadSession::sendChunk()
{
    // The end offset is exclusive: 400 to 800 is 400 bytes.
    const qint64 size = _end - _start;
    QByteArray chunk;
    // A short read counts as failure, which covers a file that shrank after its size was taken in
    // begin.
    if (!_file.seek(_start) || (chunk = _file.read(size)).size() != size) {
        fail(UploadFailed, _file.error() != QFileDevice::NoError
                               ? _file.errorString()
                               : QStringLiteral("the file is shorter than its %1 bytes").arg(_total));
        return;
    }
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto field = [multiPart](const QByteArray& name, const QByteArray& value) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
        part.setBody(value);
        multiPart->append(part);
    };
    field("upload_phase", "transfer");
    field("upload_session_id", _sessionId.toUtf8());
    field("start_offset", QByteArray::number(_start));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"video_file_chunk\"; filename=\"chunk\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    file.setBody(chunk);
    multiPart->append(file);
    _reply = _network->post(request(), multiPart);
    // The body has to exist while the request is being sent; as a child of the reply it is deleted
    // together with it.
    multiPart->setParent(_reply);
    ReplyGuard::watch(_reply, ReplyGuard::Request::FilePart, kLargestReply, kTransferTimeoutMs);
    const qint64 start = _start;
    // The body also holds the form fields and boundaries, so its progress is scaled to the chunk.
    // For a chunk of 500 bytes at 1000, 300 sent of a 600-byte body reports 1250. Signals with no
    // positive body size are skipped, which also avoids a division by zero.
    connect(_reply, &QNetworkReply::uploadProgress, this, [this, start, size](qint64 sent, qint64 body) {
        if (body > 0)
            report(UploadProgress, double(start) + double(size) * double(qMin(sent, body)) / double(body));
    });
    connect(_reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] { answered(reply); });
}

void FacebookUploadSession::answered(QNetworkReply* reply)
{
    // This runs inside the reply's own signal, so the reply may only be deleted later, from the
    // event loop.
    reply->deleteLater();
    const int status = ReplyGuard::statusOf(reply);
    const QJsonObject answer = QJsonDocument::fromJson(ReplyGuard::bodyOf(reply, kLargestReply)).object();
    // The token is checked before the retry, so a refused one ends the upload even if it came with
    // a 5xx status.
    if (isTokenRefused(status, answer)) {
        fail(UploadTokenRefused, QStringLiteral("the access token was refused"));
        return;
    }
    // Status 0 together with a network error means that no HTTP answer arrived.
    const bool lostOrBusy = status >= 500 || (status == 0 && reply->error() != QNetworkReply::NoError);
    // A true result means the answer is dealt with: either a resend is scheduled or the failure is
    // already reported. When the retries are used up, the check below reports the failure.
    if (_phase == Phase::Transfer && lostOrBusy && retryTransfer(answer))
        return;
    // A 200 answer can still carry an "error" member, and that counts as a failure too.
    if (reply->error() != QNetworkReply::NoError || status != 200 || answer.contains(QLatin1String("error"))) {
        fail(UploadFailed, QStringLiteral("HTTP %1: %2").arg(status).arg(reply->errorString()));
        return;
    }
    switch (_phase) {
    case Phase::Start: started(answer); break;
    case Phase::Transfer: transferred(answer); break;
    case Phase::Finish: finished(answer); break;
    case Phase::Ended: break;
    }
}

void FacebookUploadSession::started(const QJsonObject& answer)
{
    _sessionId = answer.value(QLatin1String("upload_session_id")).toString();
    {
        const std::lock_guard<std::mutex> lock(_shared->mutex);
        _shared->videoId = answer.value(QLatin1String("video_id")).toString().toStdString();
    }
    if (_sessionId.isEmpty()) {
        fail(UploadFailed, QStringLiteral("the server opened no upload session"));
        return;
    }
    _phase = Phase::Transfer;
    // The start answer already names the first range, so it takes the same path as a transfer
    // answer.
    transferred(answer);
}

void FacebookUploadSession::transferred(const QJsonObject& answer)
{
    if (!takeOffsets(answer))
        return;
    // Retries are counted per range: each accepted new range starts again from zero.
    _retries = 0;
    sendNext();
}

bool FacebookUploadSession::retryTransfer(const QJsonObject& answer)
{
    // With maxRetries 3, the fourth failure in a row for a range gives up.
    if (++_retries > _job.maxRetries)
        return false;
    const QJsonObject error = answer.value(QLatin1String("error")).toObject();
    const QJsonObject named = error.value(QLatin1String("error_data")).toObject();
    // The server may name the range to resume from in its error data; otherwise the same range is
    // sent again.
    if (named.contains(QLatin1String("start_offset")) && !takeOffsets(named, true))
        return true;  // failed already
    // The delay doubles with each try: a base of 1000 ms gives 1000, 2000, then 4000.
    const int delay = _job.retryDelayMs << (_retries - 1);
    qCInfo(lcFacebookUpload) << "transfer" << _start << "sent again in" << delay << "ms, try" << _retries;
    // As the timer's context is this session, a resend still waiting is dropped when the session
    // is destroyed.
    QTimer::singleShot(delay, this, &FacebookUploadSession::sendNext);
    return true;
}

void FacebookUploadSession::sendNext()
{
    report(UploadProgress, double(_start));
    // takeOffsets accepts an empty range only at the end of the file, so equal offsets here mean
    // that all bytes were sent.
    if (_start < _end) {
        sendChunk();
        return;
    }
    _file.close();
    _phase = Phase::Finish;
    post({{QStringLiteral("upload_phase"), QStringLiteral("finish")},
          {QStringLiteral("upload_session_id"), _sessionId},
          {QStringLiteral("title"), _job.title},
          {QStringLiteral("description"), _job.description}});
}

bool FacebookUploadSession::takeOffsets(const QJsonObject& answer, bool again)
{
    const qint64 start = offsetOf(answer.value(QLatin1String("start_offset")));
    const qint64 end = offsetOf(answer.value(QLatin1String("end_offset")));
    const bool done = start == _total && end == _total;
    // Each new range must start beyond the last, or a server repeating itself would keep the
    // upload running forever; only a retry may name the same start. For 1000 bytes with 0 to 400
    // just sent, 400 to 800 is accepted, 0 to 400 only on a retry, 400 to 400 is refused, and 1000
    // to 1000 ends the transfer.
    const bool backwards = again ? start < _start : start <= _start;
    if (start < 0 || end < start || end > _total || backwards || (start == end && !done)
        || end - start > kLargestChunk) {
        fail(UploadFailed, QStringLiteral("the server asked for %1 to %2 of %3 bytes after %4")
                               .arg(start)
                               .arg(end)
                               .arg(_total)
                               .arg(_start));
        return false;
    }
    _start = start;
    _end = end;
    return true;
}

void FacebookUploadSession::finished(const QJsonObject& answer)
{
    // A missing or non-boolean "success" reads as false and fails the upload.
    if (!answer.value(QLatin1String("success")).toBool()) {
        fail(UploadFailed, QStringLiteral("the server did not publish the video"));
        return;
    }
    _phase = Phase::Ended;
    report(UploadFinished, double(_total));
}

void FacebookUploadSession::report(int32_t status, double done)
{
    // The callback runs with the mutex held, so once cancelled has been set under it no further
    // call begins. The callback must not lock this mutex again, and must copy what it needs from
    // args, which lives only for the call.
    const std::lock_guard<std::mutex> lock(_shared->mutex);
    if (_shared->cancelled || !_shared->callback)
        return;
    CallBackArgs args{UploadReportKind, status, done, double(_total)};
    _shared->callback(_shared->context, &args);
}

void FacebookUploadSession::fail(int32_t status, const QString& why)
{
    qCInfo(lcFacebookUpload) << "upload failed:" << why;
    _phase = Phase::Ended;
    // fail can come before the file was opened; closing it does nothing then.
    _file.close();
    report(status, 0);
}

}  // namespace sharing
