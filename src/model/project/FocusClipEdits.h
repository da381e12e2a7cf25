// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/PIPTrackDrag.h"

#include <cstdint>

class CommonTimeline;

// The edits of the focused clips over all tracks, offered by CommonTimeline under the same
// names: delete, the two halves of a drag (park the clips in their tracks' moved lists, then
// put them back shifted), copy, cut and paste. Every change records its undo through the
// primitives it is made of; the caller groups a gesture. The moves and the paste are all or
// nothing, and a move that cannot be made puts the clips back where they were, so no clip is
// ever left off the timeline.
class FocusClipEdits {
public:
    explicit FocusClipEdits(CommonTimeline& timeline) : _timeline(timeline) {}

    bool deleteFocusClips();
    void removeFocusClipsFromTimeline();
    bool moveFocusClipsOffSetTime(int64_t offset, int64_t videoTrackClipsOffset);
    bool moveFocusPIPClipsOffSetTime(PIPTrackDrag drag);
    bool copyOrCutFocusClips(bool cut);
    static bool canPasteClips(const CommonTimeline& timeline);
    bool addCopiedOrCutedClipsAtPosition(int64_t position);

private:
    CommonTimeline& _timeline;
};
