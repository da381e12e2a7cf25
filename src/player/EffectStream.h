#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaStream.h"

#include <atomic>
#include <memory>

namespace playback {

// What one effect does to the sound that passes through it. The effect writes it (any
// thread); a player reads it while it plays, so a change is heard at once.
struct EffectSettings {
    std::atomic<int32_t> volume{-1};     // percent of the input's level; -1: left alone
    std::atomic<int32_t> sampleRate{0};  // hertz; 0: the input's rate
    std::atomic<int32_t> channels{0};    // 0: the input's channels
};

// The output of an effect: its input seen through the effect. Length, description and
// position are the input's; the settings say what the effect changes.
class EffectStream final : public engine::ComBase<IMediaStream> {
public:
    EffectStream(ComPtr<IMediaStream> input, std::shared_ptr<const EffectSettings> settings);

    const ComPtr<IMediaStream>& input() const { return _input; }
    const EffectSettings& settings() const { return *_settings; }

    int32_t GetStreamInfo(IStreamInfo** info) override;
    int32_t SetPosition(int64_t position) override;

private:
    const ComPtr<IMediaStream> _input;
    const std::shared_ptr<const EffectSettings> _settings;
};

}  // namespace playback
