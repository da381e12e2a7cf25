// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"

#include <cstdint>
#include <mutex>

namespace playback {

// The level of a sound stream: a gain, and fades from and to silence at its start and end
// ("editor_sound"). The volume and the fade components each keep one; the filter follows
// changes while it plays.
class SoundLevelStage final : public EffectStage {
public:
    struct Level {
        double gain = 1.0;
        int64_t fadeIn = 0;  // milliseconds
        int64_t fadeOut = 0;
    };

    Level level() const;
    void setGain(double gain);
    void setFadeIn(int64_t fadeIn);
    void setFadeOut(int64_t fadeOut);

    Kind kind() const override { return Kind::Sound; }
    void apply(EffectBuild& build) const override;

private:
    mutable std::mutex _mutex;
    Level _level;
};

}  // namespace playback
