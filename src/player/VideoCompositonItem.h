// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "player/IVideoCompositonItem.h"
#include "player/IVideoInput.h"
#include "player/LayerStage.h"

#include <memory>

namespace playback {

// One layer of a compositor (CLSID_CVideoCompositonItem): the stream given to its input,
// laid into a rectangle of the frame at an opacity. It gives no output of its own: in a
// chain the stream passes it unchanged.
class VideoCompositonItem final : public engine::ComBase<IVideoCompositonItem, IVideoInput> {
public:
    int32_t SetInput(IMediaStream* stream) override;
    int32_t SetRect(NLERectF rect) override;
    int32_t GetRect(NLERectF* rect) override;
    int32_t SetOpacity(int32_t percent) override;
    int32_t GetOpacity() override;

    const std::shared_ptr<LayerStage>& stage() const { return _stage; }

private:
    const std::shared_ptr<LayerStage> _stage = std::make_shared<LayerStage>();
};

}  // namespace playback
