// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ResourceListDownloadItemView;

// What a download tile tells its owner (the category's data source), on the main thread.
class ResourceListDownloadItemViewDelegate {
public:
    virtual ~ResourceListDownloadItemViewDelegate() = default;

    // The pack was downloaded and installed; the owner records it and removes the tile.
    virtual void resourceListDownloadDidFinished(ResourceListDownloadItemView* item) {}
};
