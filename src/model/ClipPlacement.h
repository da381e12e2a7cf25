#pragma once

#include "model/CommonTrack.h"

#include <memory>

class VideoClip;

// Putting a clip onto a track by the track's rule, and cutting a clip in two: what moves and
// pastes (and imports) are made of. Every operation records its undo through the primitives it
// calls (adds, removes, trims, positions, transition lengths) and takes the project object
// from CommonTimeline::defaultCommonTimeline().
class ClipPlacement {
public:
    // Puts `clip` on `track` at `position` (not before 0). The main track takes it at the
    // latest at its end; a clip under the position is split there and the clips from there on
    // move later by the new clip's length. The picture-in-picture, audio, record and music
    // tracks insert the same way, except that only the clips the new one reaches move, all by
    // the same amount. The effect and title tracks overwrite: clips under the new one are
    // removed, cut back or split around it; `overwrite` makes any other track do the same (a
    // recorded voice merged into the record track). Then the picture-in-picture track list is
    // tidied. All or nothing: false, with the project as it was, when the engine refuses the clip.
    static bool addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                        int64_t position, bool overwrite = false);

    // Cuts `clip` on `track` at `position` (strictly inside it) into the clip up to there and
    // a copy from there, both focused as `focus` says. On the main track the transition that
    // followed the clip follows the second piece, and the transitions around the cut are
    // limited to half of the first piece. False (nothing changed) when the position is not
    // inside the clip, the clip is on no track or the engine cannot clone it.
    static bool spliteClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                           int64_t position, bool focus);

    // Opens a gap of `offset` on the main track at `position` for a block of clips: splits
    // `clip` (may be nullptr) when the position is strictly inside it, then moves its second
    // piece (or the clip itself) and every later clip by `offset` with plain positions, which
    // the caller's next main-track layout turns into the real ones. True when it split.
    static bool splitClipDidntSortPosition(const std::shared_ptr<CommonClip>& clip,
                                           const std::shared_ptr<CommonTrack>& track, int64_t position,
                                           int64_t offset);

    // Where the last clip of the track ends; 0 for an empty track.
    static int64_t trackEnd(const CommonTrack& track);

    // Takes the transition after `clip` off the main track; undo puts the same transition back
    // with its length.
    static void dropTransition(const std::shared_ptr<VideoClip>& clip);
};
