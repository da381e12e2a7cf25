// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ResourceDownloader.h"

#include "library/FileWrite.h"
#include "network/HttpAccess.h"
#include "library/ResourceDownloaderDelegate.h"
#include "model/core/GlobalData.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>

// Streams one reply into a file while counting and hashing its bytes. startDownload opens the
// file, starts the timers and connects the reply: headers go to didReceiveResponse, body data to
// didReceiveData and the end to didFinish. Both timers and every failed check lead to fail, which
// calls stopDownload before it tells the delegate. stopDownload clears _reply, so a handler must
// test it again after a call that may fail. The hash, _started and the downloaded count are not
// reset by startDownload, so an object serves one transfer.
ResourceDownloader::ResourceDownloader(const QUrl& urlSource, const QString& destPath, const QByteArray& expectedSha256,
                                       QObject* parent)
    : QObject(parent), _urlSource(urlSource), _destPath(destPath), _expectedSha256(expectedSha256.toLower())
{
    connect(&_progressCheck, &QTimer::timeout, this, &ResourceDownloader::checkProgress);
    _deadline.setSingleShot(true);
    connect(&_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("The download took more than %1 s").arg(_maxTimeMs / 1000.0)); });
}

ResourceDownloader::~ResourceDownloader()
{
    stopDownload();
}

void ResourceDownloader::startDownload()
{
    // Plain http passes only with a digest, which didFinish then checks against the bytes
    // received.
    const QString scheme = _urlSource.scheme().toLower();
    const bool allowed =
        _urlSource.isValid() && !_urlSource.host().isEmpty()
        && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && !_expectedSha256.isEmpty()));
    if (!allowed) {
        fail(QStringLiteral("The address %1 is not allowed (https, or http with a digest)").arg(_urlSource.toString()));
        return;
    }
    _diskFull = false;
    _file.setFileName(_destPath);
    // Unbuffered, so that a full disk is noticed at the write that hits it.
    if (!_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fail(QStringLiteral("%1 cannot be written: %2").arg(_destPath, _file.errorString()));
        return;
    }
    _manager = new network::HttpAccess(this);
    startTimers();
    QNetworkRequest request(_urlSource);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    _reply = _manager->get(request);
    // The connection is read no further while this much waits here: a server faster than this
    // thread and the disk fills no memory, and one refused at the cap has sent little past it.
    _reply->setReadBufferSize(kReadBufferBytes);
    connect(_reply, &QNetworkReply::metaDataChanged, this, &ResourceDownloader::didReceiveResponse);
    connect(_reply, &QIODevice::readyRead, this, &ResourceDownloader::didReceiveData);
    connect(_reply, &QNetworkReply::finished, this, &ResourceDownloader::didFinish);
}

void ResourceDownloader::startTimers()
{
    _received = 0;
    _receivedAtCheck = 0;
    _errorBodyBytes = 0;
    // Repeats, unlike the single-shot deadline, so every span is judged by itself.
    _progressCheck.start(_timeoutMs);
    _deadline.start(_maxTimeMs);
}

void ResourceDownloader::checkProgress()
{
    // Only the bytes since the last check count. With 20000 received at one check and 30000 at the
    // next, 10000 came, which is below the 16384 required, and the transfer fails.
    const qint64 came = _received - _receivedAtCheck;
    _receivedAtCheck = _received;
    if (came < kLeastBytesPerTimeout)
        fail(QStringLiteral("%1 sent %2 bytes in %3 s").arg(_urlSource.host()).arg(came).arg(_timeoutMs / 1000.0));
}

void ResourceDownloader::stopDownload()
{
    _progressCheck.stop();
    _deadline.stop();
    if (_reply) {
        WriteLog(QStringLiteral("Download stopped: %1").arg(_urlSource.toString()));
        // Must come before abort(), which emits finished() and would otherwise run didFinish for a
        // transfer that is being stopped.
        disconnect(_reply, nullptr, this, nullptr);
        _reply->abort();
        // Not deleted directly, as this may be running inside one of the reply's own signals.
        _reply->deleteLater();
        _reply = nullptr;
    }
    // Closes the file but does not remove it, so a partial download stays at the destination path.
    if (_file.isOpen())
        _file.close();
}

bool ResourceDownloader::statusIsSuccess() const
{
    // Without a reply or a status the value is 0, which counts as no success.
    const int status = _reply ? _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    return status >= 200 && status < 300;
}

// The final response's headers (a redirect's are passed over).
void ResourceDownloader::didReceiveResponse()
{
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Called for each header change and again for each piece of data; _started lets the first
    // final response through once. Status 0 means that none is known yet.
    if (_started || status == 0 || (status >= 300 && status < 400))
        return;
    _started = true;
    bool stated = false;
    const qint64 length = _reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&stated);
    // Only a successful answer's length is tested, so an error page is not reported as too large
    // here. On a misfit the transfer has already failed, and the delegate must not hear of a
    // start.
    if (stated && statusIsSuccess() && !statedLengthFits(length))
        return;
    // Zero stands for an unknown length and switches off the length checks and the percentage.
    _dExpectedFileBytes = stated ? double(length) : 0;
    if (_delegate)
        _delegate->resourceDownloaderDidStartDownload(this);
}

bool ResourceDownloader::statedLengthFits(qint64 length)
{
    const qint64 room = QStorageInfo(QFileInfo(_destPath).absolutePath()).bytesAvailable();
    // A negative value means the free space is unknown, and the test is passed over. Room comes
    // before the cap, so a length beyond both is reported as a full disk.
    if (room >= 0 && length > room) {
        fail(QStringLiteral("The download's %1 bytes do not fit into the %2 bytes free").arg(length).arg(room), true);
        return false;
    }
    if (length > _maxBytes) {
        fail(QStringLiteral("The download's %1 bytes are more than the %2 allowed").arg(length).arg(_maxBytes));
        return false;
    }
    return true;
}

void ResourceDownloader::didReceiveData()
{
    // Makes sure that the headers have been judged before any byte is written.
    didReceiveResponse();
    if (!_reply)
        return;  // refused at its headers
    // Emptying the buffer lets the reply read on from the connection, which pauses at
    // kReadBufferBytes.
    const QByteArray data = _reply->readAll();
    _received += data.size();
    if (!statusIsSuccess()) {
        dropErrorBody(data.size());
        return;
    }
    // Tested before writing, so the file never grows past the cap; reaching it exactly is allowed.
    if (_dDownloadedBytes + double(data.size()) > double(_maxBytes)) {
        fail(QStringLiteral("The server sent more than the %1 bytes allowed").arg(_maxBytes));
        return;
    }
    bool diskFull = false;
    if (!FileWrite::writeAll(_file, data.constData(), data.size(), &diskFull)) {
        const QString why = diskFull ? QStringLiteral("the disk is full") : _file.errorString();
        fail(QStringLiteral("%1 cannot be written: %2").arg(_destPath, why), diskFull);
        return;
    }
    _hash.addData(data);
    _dDownloadedBytes += double(data.size());
    // With 1000 bytes stated and 900 held, a piece of 200 makes 1100 and fails at once, without
    // waiting for the end.
    if (_dExpectedFileBytes > 0 && _dDownloadedBytes > _dExpectedFileBytes) {
        fail(QStringLiteral("The server sent more than the %1 bytes it stated").arg(qint64(_dExpectedFileBytes)));
        return;
    }
    // A percentage: 512 of 2048 bytes gives 25. Without a stated length it stays at 0.
    if (_dExpectedFileBytes > 0)
        _dCompletedProgress = double(float(_dDownloadedBytes) / float(_dExpectedFileBytes)) * 100.0;
    if (_delegate)
        _delegate->resourceDownloaderDidRecieveProgress(this, _dCompletedProgress);
}

// An error page is dropped and the finish reports the status; one without end is cut off.
void ResourceDownloader::dropErrorBody(qsizetype bytes)
{
    _errorBodyBytes += bytes;
    // Exactly 65536 bytes are still accepted; the next one ends the transfer.
    if (_errorBodyBytes > kLargestErrorBody) {
        const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fail(QStringLiteral("The server answered with status %1 and more than %2 bytes of error page")
                 .arg(status)
                 .arg(kLargestErrorBody));
    }
}

void ResourceDownloader::didFinish()
{
    // Bytes may still be waiting when the reply finishes; they must be written and hashed before
    // the checks below.
    if (_reply && _reply->bytesAvailable() > 0)
        didReceiveData();
    if (!_reply)
        return;  // that failed
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (_reply->error() != QNetworkReply::NoError)
        fail(_reply->errorString());
    else if (!statusIsSuccess())
        fail(QStringLiteral("The server answered with status %1").arg(status));
    else if (_dExpectedFileBytes > 0 && _dDownloadedBytes != _dExpectedFileBytes)
        fail(QStringLiteral("The download ended after %1 of %2 bytes")
                 .arg(qint64(_dDownloadedBytes))
                 .arg(qint64(_dExpectedFileBytes)));
    else if (!_file.flush())
        fail(QStringLiteral("%1 cannot be written: %2").arg(_destPath, _file.errorString()));
    else if (!_expectedSha256.isEmpty() && _hash.result().toHex() != _expectedSha256)
        fail(QStringLiteral("The download's SHA-256 digest is not the expected one"));
    else {
        // Closes the file first, so the delegate finds it complete and no longer open here.
        stopDownload();
        if (_delegate)
            _delegate->resourceDownloaderDidFinished(this);
    }
}

void ResourceDownloader::fail(const QString& error, bool diskFull)
{
    // Set before the delegate is called, so that it can ask failedForFullDisk() from within the
    // callback.
    _diskFull = diskFull;
    stopDownload();
    WriteLog(QStringLiteral("Download of %1 failed: %2").arg(_urlSource.toString(), error));
    if (_delegate)
        _delegate->resourceDownloaderDidFailedWithError(this, error);
}
