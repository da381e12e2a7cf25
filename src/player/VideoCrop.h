// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IVideoCrop.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/ReframeStage.h"

namespace playback {

// The crop (CLSID_CVideoCrop): the part of the picture inside a rectangle, enlarged to fit
// the frame with its shape kept ("editor_reframe"), followed while it plays.
class VideoCrop final : public EffectComponent<ReframeStage, IVideoCrop, IVideoInput, IVideoOutput> {
public:
    int32_t SetCropRect(NLECropRect rect) override;
    int32_t GetCropRect(NLECropRect* rect) override;
};

}  // namespace playback
