// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/DownloadOperation.h"

#include "library/DownloadOperationDelegate.h"
#include "library/PackInstaller.h"
#include "library/ResourceDownloader.h"
#include "library/ResourceListDownloadItemView.h"
#include "model/core/GlobalData.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMutexLocker>
#include <QTemporaryFile>

#include <cmath>

namespace {

// Fetches one file into a temporary file on a worker and then installs it as a pack or moves it to
// its destination. main waits in a local event loop while ResourceDownloader works; the
// downloader's callbacks record the outcome and end the wait through stopLoop. The tile and the
// delegate are told through onMainThread, which keeps the operation alive until the queued work
// has run. cancel raises a flag that main tests before and after the transfer.
const QString kPackFileName = QStringLiteral("1111.zip");

}  // namespace

DownloadOperation::DownloadOperation(const QUrl& url, const QString& localPath)
    : _url(url), _localPath(localPath), _timeoutMs(ResourceDownloader::kDefaultTimeoutMs),
      _maxTimeMs(ResourceDownloader::kDefaultMaxTimeMs), _maxBytes(ResourceDownloader::kDefaultMaxBytes)
{
}

std::shared_ptr<DownloadOperation> DownloadOperation::operationWithSrcURL(const QUrl& url, const QString& localPath)
{
    // The operation must be held by a shared_ptr from the start, because onMainThread calls
    // shared_from_this.
    return std::shared_ptr<DownloadOperation>(new DownloadOperation(url, localPath));
}

std::shared_ptr<DownloadOperation> DownloadOperation::operationWithSrcItem(ResourceListDownloadItemView* item)
{
    auto operation = operationWithSrcURL(QUrl(item->downloadOnlineUrlPath()),
                                         item->downloadDstPath() + QLatin1Char('/') + kPackFileName);
    operation->_digest = item->downloadDigest();
    operation->_destinationFolder = item->downloadDstPath();
    operation->_itemDownloading = item;
    return operation;
}

ResourceListDownloadItemView* DownloadOperation::itemDownloading() const
{
    return _itemDownloading;
}

QString DownloadOperation::temporaryFolder()
{
    return CacheFolder() + QStringLiteral("/downloads");
}

std::optional<double> DownloadOperation::tileProgress(double percent)
{
    // Lets through only values whose tenths digit is zero, which thins out the updates: 42.05
    // gives 420 and is reported as 0.4205, while 42.13 gives 421 and is skipped.
    const auto tenths = static_cast<long long>(std::trunc(10.0 * percent));
    if (tenths % 10 != 0)
        return std::nullopt;
    // A finished transfer is shown as 0.9999, short of full, because the pack still has to be
    // installed.
    const float shown = percent == 100.0 ? 99.99f : float(percent);
    return double(shown) / 100.0;
}

// --- Worker ---------------------------------------------------------------------------------

void DownloadOperation::main()
{
    if (_cancelled)
        return;
    QDir().mkpath(temporaryFolder());
    QTemporaryFile temporary(temporaryFolder() + QStringLiteral("/download-XXXXXX"));
    if (!temporary.open()) {
        failOnWorker(QStringLiteral("No temporary file can be made in %1").arg(temporaryFolder()));
        return;
    }
    // Just the name is needed from here on. The file stays until this object is destroyed at the
    // end of main, so each early return removes it as well.
    temporary.close();
    {
        QEventLoop loop;
        ResourceDownloader downloader(_url, temporary.fileName(), _digest);
        downloader.setTimeoutMs(_timeoutMs);
        downloader.setMaxTimeMs(_maxTimeMs);
        downloader.setMaxBytes(_maxBytes);
        downloader.setDelegate(this);
        {
            // The lock covers publishing and withdrawing the pointer, so stopLoop, which may run
            // on another thread, finds either a living loop or null.
            QMutexLocker lock(&_loopLock);
            _loop = &loop;
        }
        // The flag is read after the loop is published. An earlier cancel is seen here; a later
        // one finds the loop and queues a quit that exec will handle.
        _bIsDownloading = !_cancelled;
        if (_bIsDownloading)
            downloader.startDownload();
        // A callback made from within startDownload has already cleared the flag, and then there
        // is nothing to wait for.
        if (_bIsDownloading)
            loop.exec();
        {
            QMutexLocker lock(&_loopLock);
            _loop = nullptr;
        }
        downloader.stopDownload();
    }
    // After a cancel neither success nor failure is reported from here.
    if (_cancelled)
        return;
    if (_transferred)
        finishOnWorker(temporary.fileName());
    else
        failOnWorker(_error, _diskFull);
}

void DownloadOperation::resourceDownloaderDidRecieveProgress(ResourceDownloader*, double percent)
{
    if (!_bIsDownloading || _eumTypeOperation != Zip || _destinationFolder.isEmpty())
        return;
    if (const auto progress = tileProgress(percent)) {
        onMainThread([value = *progress](DownloadOperation& operation) {
            // Tested on the main thread, because a cancel may come between queuing and running
            // this.
            if (!operation._cancelled && operation._itemDownloading)
                operation._itemDownloading->setDownloadingProgress(value);
        });
    }
}

void DownloadOperation::resourceDownloaderDidFinished(ResourceDownloader*)
{
    _transferred = true;
    _bIsDownloading = false;
    stopLoop();
}

void DownloadOperation::resourceDownloaderDidFailedWithError(ResourceDownloader* downloader, const QString& error)
{
    _error = error;
    // Read now, since main destroys the downloader before it reports the failure.
    _diskFull = downloader->failedForFullDisk();
    _bIsDownloading = false;
    stopLoop();
}

void DownloadOperation::stopLoop()
{
    QMutexLocker lock(&_loopLock);
    // A queued quit waits until the loop runs, whereas a direct one issued before exec would be
    // lost.
    if (_loop)
        QMetaObject::invokeMethod(_loop, &QEventLoop::quit, Qt::QueuedConnection);
}

// A pack is installed here, on the worker; a profile list or thumbnail takes its file's place.
void DownloadOperation::finishOnWorker(const QString& temporaryFile)
{
    if (_eumTypeOperation == Zip) {
        QString error;
        bool diskFull = false;
        if (!PackInstaller().install(temporaryFile, _destinationFolder, &error, &_cancelled, &diskFull)) {
            // An installation broken off by cancel is no failure, so nothing is reported.
            if (!_cancelled)
                failOnWorker(error, diskFull);
            return;
        }
        WriteLog(QStringLiteral("Resource pack %1 installed into %2").arg(_url.toString(), _destinationFolder));
        onMainThread([](DownloadOperation& operation) {
            if (operation._itemDownloading)
                operation._itemDownloading->setEndDownloadStatus();
            if (operation._delegate)
                operation._delegate->downloadOperationHasDownloadZip(&operation);
        });
        return;
    }
    // Neither rename nor copy replaces an existing file, so the old one has to go first.
    QFile::remove(_localPath);
    if (!QFile::rename(temporaryFile, _localPath) && !QFile::copy(temporaryFile, _localPath)) {
        // Clears away what a broken-off copy may have left.
        QFile::remove(_localPath);
        failOnWorker(QStringLiteral("%1 cannot be written").arg(_localPath));
        return;
    }
    onMainThread([](DownloadOperation& operation) {
        if (!operation._delegate)
            return;
        if (operation._eumTypeOperation == Profiles)
            operation._delegate->downloadOperationHasDownloadProfiles(&operation);
        else
            operation._delegate->downloadOperationHasDownloadThumbnail(&operation);
    });
}

void DownloadOperation::failOnWorker(const QString& error, bool diskFull)
{
    // The log gets each failure. Beyond that, a profile list tells the delegate and a pack tells
    // its tile; a thumbnail has no further notice.
    WriteLog(QStringLiteral("Download of %1 failed: %2").arg(_url.toString(), error));
    onMainThread(
        [error = error.isEmpty() ? QStringLiteral("Download failed") : error, diskFull](DownloadOperation& operation) {
            if (operation._cancelled)
                return;
            if (operation._eumTypeOperation == Profiles && operation._delegate)
                operation._delegate->downloadOperationDownloadProfilesFaild(&operation);
            if (operation._eumTypeOperation == Zip && operation._itemDownloading) {
                operation._itemDownloading->setEmStatus(ResourceListDownloadItemView::Idle);
                operation._itemDownloading->cancelDownloadingWithError(error, diskFull);
            }
        });
}

void DownloadOperation::onMainThread(std::function<void(DownloadOperation&)> work)
{
    // The application object lives on the main thread, so the queued call runs there. The captured
    // shared pointer keeps the operation alive until then, and calls queued by the worker run in
    // their order.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self = shared_from_this(), work = std::move(work)] { work(*self); },
        Qt::QueuedConnection);
}

// --- Main thread ----------------------------------------------------------------------------

void DownloadOperation::cancel()
{
    if (_eumTypeOperation == Zip && _itemDownloading && _itemDownloading->isBusy())
        _itemDownloading->cancelDownloadingWithError();
    // Raised before stopLoop, because a worker woken with the flag still down would report the
    // unfinished transfer as a failure.
    _cancelled = true;
    _bIsDownloading = false;
    stopLoop();
}
