// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RenderFixtures.h"

#include "engine/interfaces/IMediaStream.h"

#include <memory>

// The timeline the player look programs play: six seconds of a generated test picture with a
// 440 Hz tone, on the main track and its linked sound track, and its two streams. Sets up the
// application's settings, the bundle's skins and the stream source first.
class LookTimeline {
public:
    LookTimeline();

    IMediaStream* video() const { return _video.get(); }
    IMediaStream* audio() const { return _audio.get(); }

private:
    std::unique_ptr<rendertest::Timeline> _timeline;
    ComPtr<IMediaStream> _video;
    ComPtr<IMediaStream> _audio;
};
