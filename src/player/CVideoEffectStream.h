// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectChain.h"
#include "player/IPCText.h"
#include "player/IVideoCompositonItem.h"
#include "player/IVideoCompositor.h"
#include "player/IVideoCopy.h"
#include "player/IVideoCrop.h"
#include "player/IVideoEffect.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/IVideoResizer.h"
#include "player/IVideoRotation.h"
#include "player/IVideoSlider.h"

// The video effect chain of a player or an export: the members in `list` and a typed name
// for each kind of effect the engine makes (ComponentFactory.h), set with add(). Destroying
// it runs setAllNULL(), then releases the members.
struct CVideoEffectStream : EffectChain<IVideoInput, IVideoOutput> {
    ~CVideoEffectStream() { setAllNULL(); }

    // Disconnects the chain and puts the effects back to doing nothing: every member's input
    // is set to null, the crop, colour, turn and fit are reset and the first compositor's
    // items are taken out, from the top one down.
    void setAllNULL() const
    {
        detachInputs();
        if (crop)
            crop->SetCropRect(NLECropRect{});
        if (effect) {
            effect->SetContrast(0);
            effect->SetSharpness(0);
            effect->SetHue(0);
            effect->SetBrightness(0);
            effect->SetSaturation(0);
        }
        if (rotation) {
            rotation->SetRotation(0);
            rotation->SetFlipFlag(0);
        }
        if (resizer)
            resizer->SetResizeMode(IVideoResizer::Fit);
        if (compositor1)
            removeItems(*compositor1);
    }

    IPCText* text = nullptr;
    IVideoCrop* crop = nullptr;
    IVideoEffect* effect = nullptr;
    IVideoRotation* rotation = nullptr;
    IVideoResizer* resizer = nullptr;
    IVideoCompositonItem* compositionItem = nullptr;
    IVideoCompositor* compositor1 = nullptr;
    IVideoCompositor* compositor2 = nullptr;
    IVideoSlider* slider = nullptr;
    IVideoCopy* copy = nullptr;

private:
    static void removeItems(IVideoCompositor& compositor)
    {
        int32_t count = 0;
        compositor.GetItemCount(&count);
        for (int32_t index = count - 1; index >= 0; --index) {
            ComPtr<IVideoCompositonItem> item;
            if (compositor.GetItem(index, item.put()) != NLE_OK || !item)
                continue;
            int32_t where = 0;
            compositor.RemoveItem(item.get(), &where);
        }
    }
};
