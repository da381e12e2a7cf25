// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IVideoRotation.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/ReframeStage.h"

namespace playback {

// The rotation (CLSID_CVideoRotation): the picture turned by quarter turns and mirrored, fitted
// into the frame with its shape kept ("editor_reframe"), followed while it plays.
class VideoRotation final : public EffectComponent<ReframeStage, IVideoRotation, IVideoInput, IVideoOutput> {
public:
    int32_t SetFlipFlag(int32_t flags) override;
    int32_t GetFlipFlag() override;
    int32_t SetRotation(int32_t degrees) override;
    int32_t GetRotation() override;
};

}  // namespace playback
