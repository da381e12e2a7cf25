// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class DownloadOperation;

// What a download operation tells whoever started it, on the main thread. Every message has
// a default body that does nothing.
class DownloadOperationDelegate {
public:
    virtual ~DownloadOperationDelegate() = default;

    virtual void downloadOperationHasDownloadProfiles(DownloadOperation* operation) {}
    virtual void downloadOperationHasDownloadThumbnail(DownloadOperation* operation) {}
    virtual void downloadOperationDownloadProfilesFaild(DownloadOperation* operation) {}
    virtual void downloadOperationHasDownloadZip(DownloadOperation* operation) {}
};
