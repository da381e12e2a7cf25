// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ResourceDownloader;

// What a downloader tells its owner, on the downloader's thread. Every message has a default
// body that does nothing.
class ResourceDownloaderDelegate {
public:
    virtual ~ResourceDownloaderDelegate() = default;

    // The response's headers arrived (its length, when it states one, is known now).
    virtual void resourceDownloaderDidStartDownload(ResourceDownloader* downloader) {}
    // Received bytes as percent of the stated length (never sent without one).
    virtual void resourceDownloaderDidRecieveProgress(ResourceDownloader* downloader, double percent) {}
    // The whole file was received and checked.
    virtual void resourceDownloaderDidFinished(ResourceDownloader* downloader) {}
    // The transfer or a check failed; `error` says why.
    virtual void resourceDownloaderDidFailedWithError(ResourceDownloader* downloader, const QString& error) {}
};
