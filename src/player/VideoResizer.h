// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IVideoResizer.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/ReframeStage.h"

namespace playback {

// The resizer (CLSID_CVideoResizer): pictures of a set size, the stream's picture laid into
// them whole, filling them or stretched ("editor_reframe").
class VideoResizer final : public EffectComponent<ReframeStage, IVideoResizer, IVideoInput, IVideoOutput> {
public:
    int32_t SetOutputSize(int32_t width, int32_t height) override;
    int32_t GetOutputSize(int32_t* width, int32_t* height) override;
    int32_t SetResizeMode(int32_t mode) override;
    int32_t GetResizeMode() override;
};

}  // namespace playback
