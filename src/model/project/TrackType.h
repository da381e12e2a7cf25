// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kinds of timeline track, as the model and the timeline views number them (trackType()).
// The engine has its own track kinds (NLETrackKind); CommonTimeline binds each model track to
// its engine track in one place.
enum TrackType : int {
    TrackTypeVideo = 0,  // the main video track
    TrackTypeEffect = 1,
    TrackTypePIP = 2,  // one of the picture-in-picture tracks
    TrackTypeTitle = 3,
    TrackTypeAudio = 4,
    TrackTypeRecord = 5,  // recorded voice
    TrackTypeMusic = 6,
};
