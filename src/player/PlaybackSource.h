// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/program/MediaStream.h"
#include "player/EffectStage.h"

#include <memory>
#include <vector>

namespace playback {

// A stream as a player or an export plays it: the engine stream at the bottom of a chain of
// effect outputs, and the effects' stages on the way, in the order they apply (the first one
// takes the engine stream). Fixed once made; the stages' values are read as they are.
class PlaybackSource {
public:
    // Walks down from `stream`; a stream of another kind (or null) gives an empty source.
    explicit PlaybackSource(IMediaStream* stream);

    bool isEmpty() const { return !_base; }
    const ComPtr<engine::MediaStream>& base() const { return _base; }
    const std::vector<std::shared_ptr<const EffectStage>>& stages() const { return _stages; }
    // The stream's length in milliseconds: the base stream's (which follows edits) as the
    // effects leave it; 0 when empty.
    int64_t duration() const;
    // True when an effect on the way changes the stream's timing.
    bool retimes() const;

    // The sound format of the last effect that sets one, else the engine's own.
    int sampleRate() const;
    int channels() const;

private:
    ComPtr<engine::MediaStream> _base;
    std::vector<std::shared_ptr<const EffectStage>> _stages;
};

}  // namespace playback
