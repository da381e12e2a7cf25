#include "player/PlaybackSource.h"

#include "engine/render/FrameTime.h"

namespace playback {

PlaybackSource::PlaybackSource(IMediaStream* stream)
{
    while (auto* effect = dynamic_cast<EffectStream*>(stream)) {
        _effects.emplace_back(effect);
        stream = effect->input().get();
    }
    _base = ComPtr<engine::MediaStream>(dynamic_cast<engine::MediaStream*>(stream));
}

int64_t PlaybackSource::duration() const
{
    return _base ? _base->duration() : 0;
}

double PlaybackSource::gain() const
{
    double gain = 1.0;
    for (const ComPtr<EffectStream>& effect : _effects) {
        const int32_t volume = effect->settings().volume;
        if (volume >= 0)
            gain *= volume / 100.0;
    }
    return gain;
}

int PlaybackSource::sampleRate() const
{
    for (const ComPtr<EffectStream>& effect : _effects) {
        if (const int32_t rate = effect->settings().sampleRate)
            return rate;
    }
    return render::kSampleRate;
}

int PlaybackSource::channels() const
{
    for (const ComPtr<EffectStream>& effect : _effects) {
        if (const int32_t channels = effect->settings().channels)
            return channels;
    }
    return render::kChannels;
}

}  // namespace playback
