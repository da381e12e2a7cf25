// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlaybackSource.h"

#include "engine/render/FrameTime.h"
#include "player/EffectStream.h"

#include <algorithm>

namespace playback {

// Flattens a chain of effect streams into the engine stream at its bottom and a list of stages,
// and works out length and sound format from these. The walk meets the last effect first, so the
// list is reversed afterwards. Length then runs forward through it, and the format is searched
// from its end.
PlaybackSource::PlaybackSource(IMediaStream* stream)
{
    // The cast gives null for the base stream and for a null input alike, which ends the walk.
    while (auto* effect = dynamic_cast<EffectStream*>(stream)) {
        _stages.push_back(effect->stage());
        stream = effect->input().get();
    }
    std::reverse(_stages.begin(), _stages.end());
    _base = ComPtr<engine::MediaStream>(dynamic_cast<engine::MediaStream*>(stream));
}

int64_t PlaybackSource::duration() const
{
    int64_t length = _base ? _base->duration() : 0;
    // Order matters: each stage works on the length the one before it left.
    for (const std::shared_ptr<const EffectStage>& stage : _stages)
        length = stage->lengthAfter(length);
    return length;
}

bool PlaybackSource::retimes() const
{
    return std::any_of(_stages.begin(), _stages.end(), [](const auto& stage) { return stage->retimes(); });
}

int PlaybackSource::sampleRate() const
{
    for (auto stage = _stages.rbegin(); stage != _stages.rend(); ++stage) {
        // A rate of 0 means the stage sets none, and the search goes on to the stage before it.
        if (const int rate = (*stage)->sampleRate())
            return rate;
    }
    return render::kSampleRate;
}

int PlaybackSource::channels() const
{
    for (auto stage = _stages.rbegin(); stage != _stages.rend(); ++stage) {
        if (const int channels = (*stage)->channels())
            return channels;
    }
    return render::kChannels;
}

}  // namespace playback
