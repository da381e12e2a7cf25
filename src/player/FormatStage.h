// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"

#include <atomic>

namespace playback {

// The sound format a stream leaves its chain in: what the consumer that plays or writes it is
// set to (the graph itself keeps the engine's format).
class FormatStage final : public EffectStage {
public:
    void setFormat(int sampleRate, int channels);

    Kind kind() const override { return Kind::Sound; }
    void apply(EffectBuild&) const override {}
    int sampleRate() const override { return _sampleRate; }
    int channels() const override { return _channels; }

private:
    std::atomic<int> _sampleRate{0};
    std::atomic<int> _channels{0};
};

}  // namespace playback
