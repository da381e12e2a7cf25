// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceDownloaderDelegate.h"

#include <QByteArray>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

class DownloadOperationDelegate;
class QEventLoop;
class ResourceListDownloadItemView;

// One download of the download queues (QueueDownloaderCtl), run by `main()` on a worker
// thread: a profile list (kind 1) or a thumbnail (kind 2) fetched to a local file, or a
// resource pack (kind 3) fetched for a download tile and installed into the tile's folder
// (PackInstaller) on that same thread. The transfer is written to a private temporary file
// that is always removed afterwards. Everything that touches the tile or the delegate is
// handed to the main thread without waiting: the progress (by the rule of tileProgress),
// the end (the tile's setEndDownloadStatus, then downloadOperationHasDownloadZip) and a
// failure (the tile back to idle with the failure alert). Nothing is retried.
class DownloadOperation : public ResourceDownloaderDelegate, public std::enable_shared_from_this<DownloadOperation> {
public:
    enum Kind { Profiles = 1, Thumbnail = 2, Zip = 3 };

    static std::shared_ptr<DownloadOperation> operationWithSrcURL(const QUrl& url, const QString& localPath);
    // The tile's address and digest, the file 1111.zip of its folder, the tile itself. Main
    // thread.
    static std::shared_ptr<DownloadOperation> operationWithSrcItem(ResourceListDownloadItemView* item);

    int eumTypeOperation() const { return _eumTypeOperation; }
    void setEumTypeOperation(int kind) { _eumTypeOperation = kind; }
    DownloadOperationDelegate* delegate() const { return _delegate; }
    void setDelegate(DownloadOperationDelegate* delegate) { _delegate = delegate; }
    // Main thread.
    ResourceListDownloadItemView* itemDownloading() const;
    void setTimeoutMs(int timeout) { _timeoutMs = timeout; }
    void setMaxBytes(qint64 bytes) { _maxBytes = bytes; }
    void setMaxTimeMs(int time) { _maxTimeMs = time; }
    QUrl url() const { return _url; }
    QString localPath() const { return _localPath; }
    bool isDownloading() const { return _bIsDownloading; }
    bool isCancelled() const { return _cancelled; }

    // The folder of the temporary files of downloads (in the support folder).
    static QString temporaryFolder();
    // What a percent of progress shows on the tile (0 to 1), or nothing: only percents in the
    // first tenth of a whole percent are passed on, 100 as 0.9999.
    static std::optional<double> tileProgress(double percent);

    // The work, on the worker thread; returns when it finished, failed or was cancelled.
    void main();
    // Main thread: ends the operation (before or while it runs); a busy tile goes back to idle
    // without an alert.
    void cancel();

    void resourceDownloaderDidRecieveProgress(ResourceDownloader* downloader, double percent) override;
    void resourceDownloaderDidFinished(ResourceDownloader* downloader) override;
    void resourceDownloaderDidFailedWithError(ResourceDownloader* downloader, const QString& error) override;

private:
    DownloadOperation(const QUrl& url, const QString& localPath);

    void finishOnWorker(const QString& temporaryFile);
    // `diskFull`: the tile says the disk is full instead of blaming the connection.
    void failOnWorker(const QString& error, bool diskFull = false);
    // Runs `work` on the main thread later, keeping this operation alive until then.
    void onMainThread(std::function<void(DownloadOperation&)> work);
    void stopLoop();

    int _eumTypeOperation = Zip;
    QUrl _url;
    QString _localPath;
    QByteArray _digest;
    QString _destinationFolder;
    int _timeoutMs;
    int _maxTimeMs;
    qint64 _maxBytes;
    QPointer<ResourceListDownloadItemView> _itemDownloading;
    DownloadOperationDelegate* _delegate = nullptr;
    std::atomic<bool> _bIsDownloading{false};
    std::atomic<bool> _cancelled{false};
    // The worker's event loop while it runs; guarded so a cancel can end it.
    QMutex _loopLock;
    QEventLoop* _loop = nullptr;
    // The transfer's outcome, written on the worker.
    bool _transferred = false;
    QString _error;
    bool _diskFull = false;
};
