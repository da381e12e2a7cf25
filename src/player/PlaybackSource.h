#pragma once

#include "engine/com/ComPtr.h"
#include "engine/program/MediaStream.h"
#include "player/EffectStream.h"

#include <vector>

namespace playback {

// A stream as the player plays it: the engine stream at the bottom of a chain of effect
// outputs, and the effects on the way (outermost first). Fixed once made; the effects'
// settings are read live.
class PlaybackSource {
public:
    // Walks down from `stream`; a stream of another kind (or null) gives an empty source.
    explicit PlaybackSource(IMediaStream* stream);

    bool isEmpty() const { return !_base; }
    const ComPtr<engine::MediaStream>& base() const { return _base; }
    // The base stream's length in milliseconds (it follows edits); 0 when empty.
    int64_t duration() const;

    // The product of the volumes on the way (1.0 with none).
    double gain() const;
    // The format of the outermost conversion on the way, else the engine's own.
    int sampleRate() const;
    int channels() const;

private:
    ComPtr<engine::MediaStream> _base;
    std::vector<ComPtr<EffectStream>> _effects;
};

}  // namespace playback
