// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IVideoCopy.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/CopyStage.h"

namespace playback {

// The picture copy (CLSID_CVideoCopy): the stream passes unchanged and the last picture
// rendered through it is kept ("editor_copy").
class VideoCopy final : public EffectComponent<CopyStage, IVideoCopy, IVideoInput, IVideoOutput> {
public:
    int32_t GetPicture(QImage* picture) override;
};

}  // namespace playback
