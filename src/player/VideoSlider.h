// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/FrameRateStage.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/IVideoSlider.h"

namespace playback {

// The frame-rate conversion (CLSID_CVideoSlider). The engine's graphs run at 25 frames per
// second, which is the only rate it takes; its output is the input unchanged.
class VideoSlider final : public EffectComponent<FrameRateStage, IVideoSlider, IVideoInput, IVideoOutput> {
public:
    int32_t SetFrameRate(double rate) override;
    double GetFrameRate() override;
};

}  // namespace playback
