// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/GraphTracks.h"

#include <mlt++/Mlt.h>

#include <algorithm>

namespace playback {

namespace {

// Puts up to three producers on one tractor. Pictures and sound each go through track(), which
// cuts them to the span in a playlist, while the background is set directly and uncut.
constexpr int kHideVideo = 1;
constexpr int kHideSound = 2;

std::unique_ptr<Mlt::Playlist> track(Mlt::Profile& profile, const GraphTracks::Span& span, Mlt::Producer& producer,
                                     int hide)
{
    auto playlist = std::make_unique<Mlt::Playlist>(profile);
    // With 100 frames in the producer, first 90, frames 25 and length 30, this gives 10: frames 90
    // to 99 play, then 20 blanks. A start past the end gives 0, all blank.
    const int64_t frames = std::clamp<int64_t>(producer.get_playtime() - span.first, 0, span.frames);
    if (frames > 0)
        playlist->append(producer, static_cast<int>(span.first), static_cast<int>(span.first + frames - 1));
    // blank() takes the last frame's index, not a count, hence the minus one.
    if (span.length > frames)
        playlist->blank(static_cast<int>(span.length - frames - 1));
    playlist->set("hide", hide);
    return playlist;
}

}  // namespace

GraphTracks::GraphTracks(Mlt::Profile& profile, const Span& span, const Producers& producers)
    : _tractor(std::make_unique<Mlt::Tractor>(profile))
{
    int index = 0;
    if (producers.background)
        _tractor->set_track(*producers.background, index++);
    if (producers.pictures)
        _tracks.push_back(track(profile, span, *producers.pictures, producers.picturesGiveSound ? 0 : kHideSound));
    if (producers.sound)
        _tracks.push_back(track(profile, span, *producers.sound, kHideVideo));
    for (const std::unique_ptr<Mlt::Playlist>& playlist : _tracks)
        _tractor->set_track(*playlist, index++);
}

// Defined here because the header only forward-declares the Mlt types its pointers delete.
GraphTracks::~GraphTracks() = default;

}  // namespace playback
