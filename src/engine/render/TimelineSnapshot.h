// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/ClipData.h"

#include <cstdint>
#include <vector>

namespace engine {
class Program;
}

namespace render {

struct ClipSnapshot {
    engine::ClipData data;
    int64_t position = 0;  // milliseconds
    int64_t duration = 0;  // milliseconds on the timeline, speed included
};

struct TrackSnapshot {
    bool inVideoGroup = true;
    int32_t kind = 0;  // NLETrackKind
    int32_t level = 0;
    bool enabled = true;
    std::vector<ClipSnapshot> clips;  // in position order, a transition after a clip starting with it
};

// A copy of everything the graph is built from, taken under the program lock in one go, so
// that the graph is built from one consistent state without holding up the editing thread.
struct TimelineSnapshot {
    uint64_t revision = 0;
    int32_t projectType = 0;
    int64_t length = 0;  // milliseconds: where the last clip of either group ends
    std::vector<TrackSnapshot> tracks;

    static TimelineSnapshot of(engine::Program& program);
    // How many clips the tracks hold, transitions included.
    std::size_t clipCount() const;
    // The same timeline with only the clips that play at `frame` (those of a frame either side
    // too, so that no rounding leaves one out): a graph built from it shows the same picture
    // there, and builds in a moment however long the timeline is.
    TimelineSnapshot around(int64_t frame) const;
    // The main video track (the first of the video group's video tracks); null without one.
    const TrackSnapshot* mainTrack() const;
};

}  // namespace render
