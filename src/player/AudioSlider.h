// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IAudioInput.h"
#include "player/IAudioOutput.h"
#include "player/IAudioSlider.h"
#include "player/SpeedStage.h"

namespace playback {

// The sound speed (CLSID_CAudioSlider): the stream played faster or slower, its length
// changed with it (MLT's "timeremap").
class AudioSlider final : public EffectComponent<SpeedStage, IAudioSlider, IAudioInput, IAudioOutput> {
public:
    int32_t SetSpeed(double speed) override;
    double GetSpeed() override;
};

}  // namespace playback
