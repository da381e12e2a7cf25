// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IVideoEffect.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/ColourStage.h"

namespace playback {

// The picture effect (CLSID_CVideoEffect): brightness, contrast, saturation, hue and sharpness
// in the clip editors' scales.
class VideoEffect final : public EffectComponent<ColourStage, IVideoEffect, IVideoInput, IVideoOutput> {
public:
    int32_t SetBrightness(int32_t value) override { return set(&ColourStage::Colour::brightness, value, 100); }
    int32_t GetBrightness() override { return _stage->colour().brightness; }
    int32_t SetContrast(int32_t value) override { return set(&ColourStage::Colour::contrast, value, 100); }
    int32_t GetContrast() override { return _stage->colour().contrast; }
    int32_t SetSaturation(int32_t value) override { return set(&ColourStage::Colour::saturation, value, 100); }
    int32_t GetSaturation() override { return _stage->colour().saturation; }
    int32_t SetHue(int32_t degrees) override { return set(&ColourStage::Colour::hue, degrees, 180); }
    int32_t GetHue() override { return _stage->colour().hue; }
    int32_t SetSharpness(int32_t value) override { return set(&ColourStage::Colour::sharpness, value, 100); }
    int32_t GetSharpness() override { return _stage->colour().sharpness; }

private:
    // Sets one value of -limit to limit; NLE_INVALID_ARG outside.
    int32_t set(int ColourStage::Colour::*value, int32_t given, int32_t limit);
};

}  // namespace playback
