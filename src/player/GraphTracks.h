// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Mlt {
class Playlist;
class Producer;
class Profile;
class Tractor;
}  // namespace Mlt

namespace playback {

// What a consumer reads from the effect graphs, in one tractor: the pictures' producer on a
// track of its own (its sound hidden unless it gives the sound too) and the sound's own
// producer on another (its pictures hidden), over an optional background. The player and the
// converter both play their graphs through it.
class GraphTracks {
public:
    // The frames each track plays: its producer's `frames` from `first` (fewer where the
    // producer ends before), then blank up to `length` frames.
    struct Span {
        int64_t first = 0;
        int64_t frames = 0;
        int64_t length = 0;
    };

    // What the tracks play. `pictures`, `sound` and `background` may be null; all of them, and
    // the profile, outlive the tracks.
    struct Producers {
        Mlt::Producer* pictures = nullptr;
        bool picturesGiveSound = false;
        Mlt::Producer* sound = nullptr;
        Mlt::Producer* background = nullptr;
    };

    GraphTracks(Mlt::Profile& profile, const Span& span, const Producers& producers);
    GraphTracks(const GraphTracks&) = delete;
    GraphTracks& operator=(const GraphTracks&) = delete;
    ~GraphTracks();

    Mlt::Tractor& tractor() const { return *_tractor; }

private:
    std::vector<std::unique_ptr<Mlt::Playlist>> _tracks;
    std::unique_ptr<Mlt::Tractor> _tractor;  // after the tracks: it goes before them
};

}  // namespace playback
