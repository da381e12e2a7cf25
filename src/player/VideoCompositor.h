// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IVideoCompositor.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/CompositorStage.h"
#include "player/IVideoCompositonItem.h"

#include <mutex>
#include <vector>

namespace playback {

// The compositor (CLSID_CVideoCompositor): its items' pictures laid over the stream, the
// first item lowest. Only items this library makes (CLSID_CVideoCompositonItem) are taken.
class VideoCompositor final : public EffectComponent<CompositorStage, IVideoCompositor, IVideoInput, IVideoOutput> {
public:
    int32_t AddItem(IVideoCompositonItem* item) override;
    int32_t InsertItem(int32_t index, IVideoCompositonItem* item) override;
    int32_t IndexOfItem(IVideoCompositonItem* item, int32_t* index) override;
    int32_t GetItemCount(int32_t* count) override;
    int32_t GetItem(int32_t index, IVideoCompositonItem** item) override;
    int32_t RemoveItem(IVideoCompositonItem* item, int32_t* index) override;

private:
    // Hands the items' layers to the stage; under _itemsMutex.
    void publish();

    std::mutex _itemsMutex;
    std::vector<ComPtr<IVideoCompositonItem>> _items;
};

}  // namespace playback
