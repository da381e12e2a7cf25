// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/StoredKind.h"

// The kinds of timeline track, as the model and the timeline views number them (trackType()).
// The engine has its own track kinds (NLETrackKind); CommonTimeline binds each model track to
// its engine track in one place.
enum class TrackType : int {
    Video = 0,  // the main video track
    Effect = 1,
    PIP = 2,  // one of the picture-in-picture tracks
    Title = 3,
    Audio = 4,
    Record = 5,  // recorded voice
    Music = 6,
};
constexpr TrackType lastKind(TrackType /*kind*/)
{
    return TrackType::Music;
}

// One track of the timeline: its kind and its index among the tracks of that kind (only the
// picture-in-picture tracks have more than one; the others are index 0).
struct TrackRef {
    TrackType kind = TrackType::Video;
    int index = 0;

    bool operator==(const TrackRef&) const = default;
};

// The engine's two track groups: the video group holds the main, effect, picture-in-picture and
// title tracks, the audio group the main track's linked sound and the audio, record and music
// tracks.
enum class TrackGroup : int {
    Video = 0,
    Audio = 1,
};
constexpr TrackGroup lastKind(TrackGroup /*kind*/)
{
    return TrackGroup::Audio;
}
