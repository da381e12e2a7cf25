// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/DownloadOperationQueue.h"
#include "library/ResourceDownloader.h"

#include <QList>
#include <QString>
#include <QUrl>

class DownloadOperation;
class ResourceListDownloadItemView;

// The one set of download queues of the process: profile lists (one at a time), resource
// packs (one at a time) and thumbnails (ten at a time), each run in the order added. Made on
// first use; `shutDown` (when the program quits) cancels everything and waits for the
// workers, which remove their temporary files. Main thread only.
class QueueDownloaderCtl {
public:
    static QueueDownloaderCtl& sharedQueueDownloaderCtl();

    QueueDownloaderCtl(const QueueDownloaderCtl&) = delete;
    QueueDownloaderCtl& operator=(const QueueDownloaderCtl&) = delete;

    // Queues the download of the tile's pack.
    void addToQueueWithItem(ResourceListDownloadItemView* item);
    void addThumbRes(const QUrl& url, const QString& localPath);
    void downloadThumbs(const QList<ResourceListDownloadItemView*>& items);
    // Nothing without both an address and a path.
    void downloadProfiles(const QString& url, const QString& path);
    // Cancels the first pack download made for the tile.
    void cancelCurrentDownloadItem(ResourceListDownloadItemView* item);
    void cancelAllDownloadItems();
    // Cancels every download of every queue and waits until the workers have ended.
    void shutDown();

    // The stall time-out of the downloads queued from now on.
    void setTimeoutMs(int timeout) { _timeoutMs = timeout; }
    int timeoutMs() const { return _timeoutMs; }
    // The longest time a download queued from now on may take.
    void setMaxTimeMs(int time) { _maxTimeMs = time; }
    // The most bytes a download queued from now on may have.
    void setMaxBytes(qint64 bytes) { _maxBytes = bytes; }

    DownloadOperationQueue& profilesQueue() { return _queueProfilesDownloader; }
    DownloadOperationQueue& zipQueue() { return _queueZipDownloader; }
    DownloadOperationQueue& thumbQueue() { return _queueThumbDownloader; }

private:
    QueueDownloaderCtl() = default;
    // The queue's time-out, longest time and largest size given to an operation.
    void configure(DownloadOperation& operation) const;

    DownloadOperationQueue _queueProfilesDownloader{1};
    DownloadOperationQueue _queueZipDownloader{1};
    DownloadOperationQueue _queueThumbDownloader{10};
    int _timeoutMs = ResourceDownloader::kDefaultTimeoutMs;
    int _maxTimeMs = ResourceDownloader::kDefaultMaxTimeMs;
    qint64 _maxBytes = ResourceDownloader::kDefaultMaxBytes;
};
