#pragma once

#include "player/EffectChain.h"
#include "player/IVideoInput.h"
#include "player/IVideoOutput.h"
#include "player/IVideoSlider.h"

// The video effect chain of a player or an export: the members in `list` and a typed name
// for each kind of effect the engine makes (CLSID_CVideoSlider), set with add(). Destroying
// it runs setAllNULL(), then releases the members.
struct CVideoEffectStream : EffectChain<IVideoInput, IVideoOutput> {
    ~CVideoEffectStream() { setAllNULL(); }

    // Disconnects the chain: every member's input is set to null.
    void setAllNULL() const { detachInputs(); }

    IVideoSlider* slider = nullptr;
};
