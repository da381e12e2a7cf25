// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPixmap>

#include <memory>

class CommonClip;

// The clip views' thumbnails, kept from one rebuild to the next: a clip's thumbnail comes from
// its media and never changes, and making it (scaling the media's picture) is most of what a
// rebuild of many clips costs. An entry holds its clip, so that no other clip takes its place
// while it is kept; entries of clips that the last rebuild did not ask for are dropped.
class ClipThumbnails {
public:
    QPixmap thumbnailOf(const std::shared_ptr<CommonClip>& clip);
    // Drops the thumbnails not asked for since the last call.
    void dropUnused();

private:
    struct Entry {
        std::shared_ptr<CommonClip> clip;
        QPixmap thumbnail;
        bool used = true;
    };
    QHash<const CommonClip*, Entry> _entries;
};
