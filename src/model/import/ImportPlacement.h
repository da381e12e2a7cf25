// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/clips/CommonClip.h"
#include "model/resources/CommonResource.h"
#include "model/project/CommonTrack.h"

#include <memory>

// Puts the clips of a series of resources on the timeline, one resource after another, as a
// drop of several files or library items does: each clip goes on the track its clip type
// belongs on (picture-in-picture clips on the drop's picture-in-picture track), after the
// clips this series put there before it. Media with pictures (videos and pictures) start at
// the drop's media position, which follows the first main-track clip to where it really went
// (the main track takes clips at its end at the latest); everything else starts at the drop
// position, which follows the series' first clip. An intro's or credit's title does not
// replace the titles in its way: they move on after it, so none is lost when the intro goes in
// before the picture they were over. Main thread only; every add records its undo.
class ImportPlacement {
public:
    ImportPlacement(TrackRef track, int64_t position);

    // Makes the resource's clips (ResourceClips, for the drop's track type) and places them;
    // `recordMerge` makes a recorded voice overwrite what lies under it on the record track.
    // All focus is cleared first and each placed clip is focused in turn. Picture-in-picture
    // clips for a track that does not exist are left out without a failure. False, with the
    // project as it was, when the resource gives no clip or the engine refuses one.
    bool place(const std::shared_ptr<CommonResource>& resource, bool recordMerge = false);

private:
    // The track clips of `clipType` go on, or nullptr (a picture-in-picture track that does not exist).
    std::shared_ptr<CommonTrack> trackFor(ClipType clipType) const;
    // The length of the clips placed before on the track where a clip of `clipType` goes.
    int64_t lengthBefore(ClipType clipType) const;
    // Puts one clip on its track: the one place where the series meets the insert and
    // overwrite rules. `insertTitle`: a title clip moves the titles in its way instead of
    // replacing them.
    static bool addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                        int64_t position, bool overwrite, bool insertTitle);

    const TrackRef _track;
    int64_t _position;
    int64_t _mediaPosition;
    bool _mediaPositionFollowed = false;
    ClipList _placed;  // the clips placed so far, in order
};
