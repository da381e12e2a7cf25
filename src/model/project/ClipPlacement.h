// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/CommonTrack.h"
#include "model/project/TrackGap.h"

#include <functional>
#include <memory>

class CommonTimeline;
class VideoClip;

// Carries out the inserting and splitting of clips that CommonTimeline offers under the same
// names (addClip, spliteClip, splitClipDidntSortPosition, splitFocusClipsAtPosition; see there
// for what each does). Every change records its undo through the primitives it is made of
// (adds, removes, trims, fades, positions, transition lengths), and each operation is all or
// nothing: when a step fails, what was done is rolled back and the result is false.
class ClipPlacement {
public:
    explicit ClipPlacement(CommonTimeline& timeline) : _timeline(timeline) {}

    // `recordMerge`: the record track overwrites this time instead of inserting;
    // `titleInsert`: the title track inserts this time instead of overwriting.
    bool addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track, int64_t position,
                 bool recordMerge, bool titleInsert = false);
    bool spliteClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                    int64_t position, bool focus);
    bool splitClipDidntSortPosition(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                                    TrackGap gap);
    bool splitFocusClipsAtPosition(int64_t position);

private:
    // Runs `edit` with its undo steps inside a layout frame; when it answers false, what it did
    // is rolled back and the focus is put back as it was.
    bool allOrNothing(const std::function<bool()>& edit);
    // Makes room for `length` ms at `position` on an inserting track; where the new clip goes,
    // or -1 when the clip under the position could not be split.
    int64_t makeRoom(const std::shared_ptr<CommonTrack>& track, int64_t position, int64_t length);
    // Clears [position, position + length) on an overwriting track; false when a clip that
    // covers the span could not be split around it.
    bool clearSpan(const std::shared_ptr<CommonTrack>& track, int64_t position, int64_t length);
    // The main-track half of a split, `cut` ms into `clip`, `rest` being its copy.
    bool splitMainTrackClip(const std::shared_ptr<VideoClip>& clip, const std::shared_ptr<VideoClip>& rest,
                            const std::shared_ptr<CommonTrack>& track, int64_t cut);

    CommonTimeline& _timeline;
};
