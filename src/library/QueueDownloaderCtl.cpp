// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/QueueDownloaderCtl.h"

#include "library/DownloadOperation.h"

// Turns requests for packs, thumbnails and profile lists into download operations and sorts them
// into three queues. The adding methods share one path: make an operation from a tile or an
// address, set its type, copy the current limits into it with configure, then add it to its queue.
// Cancelling works on the queues themselves.
QueueDownloaderCtl& QueueDownloaderCtl::sharedQueueDownloaderCtl()
{
    // Never destroyed: its queues are ended by shutDown while the application still runs.
    static QueueDownloaderCtl* shared = new QueueDownloaderCtl;
    return *shared;
}

// The values are copied, so a limit changed later does not reach operations already queued. It
// must run before the operation is added.
void QueueDownloaderCtl::configure(DownloadOperation& operation) const
{
    operation.setTimeoutMs(_timeoutMs);
    operation.setMaxTimeMs(_maxTimeMs);
    operation.setMaxBytes(_maxBytes);
}

void QueueDownloaderCtl::addToQueueWithItem(ResourceListDownloadItemView* item)
{
    auto operation = DownloadOperation::operationWithSrcItem(item);
    operation->setEumTypeOperation(DownloadOperation::Zip);
    configure(*operation);
    _queueZipDownloader.addOperation(operation);
}

void QueueDownloaderCtl::addThumbRes(const QUrl& url, const QString& localPath)
{
    auto operation = DownloadOperation::operationWithSrcURL(url, localPath);
    operation->setEumTypeOperation(DownloadOperation::Thumbnail);
    configure(*operation);
    _queueThumbDownloader.addOperation(operation);
}

void QueueDownloaderCtl::downloadThumbs(const QList<ResourceListDownloadItemView*>& items)
{
    for (ResourceListDownloadItemView* item : items) {
        auto operation = DownloadOperation::operationWithSrcItem(item);
        operation->setEumTypeOperation(DownloadOperation::Thumbnail);
        configure(*operation);
        _queueThumbDownloader.addOperation(operation);
    }
}

void QueueDownloaderCtl::downloadProfiles(const QString& url, const QString& path)
{
    if (url.isEmpty() || path.isEmpty())
        return;
    auto operation = DownloadOperation::operationWithSrcURL(QUrl(url), path);
    operation->setEumTypeOperation(DownloadOperation::Profiles);
    configure(*operation);
    _queueProfilesDownloader.addOperation(operation);
}

void QueueDownloaderCtl::cancelCurrentDownloadItem(ResourceListDownloadItemView* item)
{
    // Searches the pack queue only, so a thumbnail download for the same tile goes on.
    for (const auto& operation : _queueZipDownloader.operations()) {
        if (operation->itemDownloading() == item) {
            operation->cancel();
            return;
        }
    }
}

void QueueDownloaderCtl::cancelAllDownloadItems()
{
    _queueZipDownloader.cancelAllOperations();
}

void QueueDownloaderCtl::shutDown()
{
    // Cancelling comes before waiting, or the wait would last until the downloads ended by
    // themselves. The queues are handled in turn: a later one is cancelled only when the earlier
    // one has finished.
    for (DownloadOperationQueue* queue : {&_queueProfilesDownloader, &_queueZipDownloader, &_queueThumbDownloader}) {
        queue->cancelAllOperations();
        queue->waitUntilAllOperationsAreFinished();
    }
}
