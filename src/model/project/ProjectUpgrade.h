// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class CommonTimeline;

// The upgrade of a project written by an older version of the editor, made on the engine's
// tracks after the load and before the model rebuilds its own. CommonTimeline offers the steps
// under the same names; run() makes all three in order.
class ProjectUpgrade {
public:
    explicit ProjectUpgrade(CommonTimeline& timeline) : _timeline(timeline) {}

    // adjustCaptionTrackLevel, addjustMusicTrackWithAudioTrack, then
    // sortTitleAndEffectClipsPosition of the title track and of the effect track.
    void run();
    // The titles of every title track at a level other than 100 move, at their positions, to
    // the title track at level 100 (made when missing), and those tracks leave the group.
    void adjustCaptionTrackLevel();
    // The clips of the old audio track (audio group, kind 1, level 1) move, at their positions,
    // to the music track (level 3, made when missing); the audio track stays, empty.
    void addjustMusicTrackWithAudioTrack();
    // On the first video-group track of `trackKind` (title or effect): clips that start together
    // or less than a frame apart are pushed a frame apart (keeping their lengths), then each clip
    // that runs into the next one is cut to end where the next starts. No clip ends up shorter
    // than a frame.
    void sortTitleAndEffectClipsPosition(int32_t trackKind);

private:
    CommonTimeline& _timeline;
};
