// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ClipThumbnails.h"

#include "model/clips/CommonClip.h"

QPixmap ClipThumbnails::thumbnailOf(const std::shared_ptr<CommonClip>& clip)
{
    const auto found = _entries.find(clip.get());
    if (found != _entries.end()) {
        found->used = true;
        return found->thumbnail;
    }
    QPixmap thumbnail = QPixmap::fromImage(clip->image());
    if (thumbnail.isNull())
        return thumbnail;  // asked again next time: the media may have one by then
    _entries.insert(clip.get(), {clip, thumbnail});
    return thumbnail;
}

void ClipThumbnails::dropUnused()
{
    for (auto entry = _entries.begin(); entry != _entries.end();) {
        if (entry->used) {
            entry->used = false;
            ++entry;
        } else {
            entry = _entries.erase(entry);
        }
    }
}
