// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"

#include <atomic>

namespace playback {

// The speed of a sound stream: MLT's "timeremap" link over the stream so far, its sound
// resampled as a tape played faster or slower would sound.
class SpeedStage final : public EffectStage {
public:
    double speed() const { return _speed; }
    void setSpeed(double speed);

    Kind kind() const override { return Kind::Sound; }
    void apply(EffectBuild& build) const override;
    int64_t lengthAfter(int64_t input) const override;
    bool retimes() const override { return _speed != 1.0; }

private:
    std::atomic<double> _speed{1.0};
};

}  // namespace playback
