// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"

namespace playback {

// The frame rate of a picture stream. The engine's graphs run at 25 frames per second, the
// only rate a frame-rate conversion takes, so the stream passes unchanged.
class FrameRateStage final : public EffectStage {
public:
    Kind kind() const override { return Kind::Picture; }
    void apply(EffectBuild&) const override {}
};

}  // namespace playback
