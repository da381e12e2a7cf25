// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectChain.h"
#include "player/IAudioFade.h"
#include "player/IAudioInput.h"
#include "player/IAudioOutput.h"
#include "player/IAudioProcess.h"
#include "player/IAudioSlider.h"
#include "player/IVolumeSetting.h"

// The audio effect chain of a player or an export: the members in `list` and a typed name
// for each kind of effect the engine makes (CLSID_CAudioProcess, CLSID_CVolumeSetting,
// CLSID_CAudioFade, CLSID_CAudioSlider), set with add(). Destroying it detaches every
// member's input, then releases the members.
struct CAudioEffectStream : EffectChain<IAudioInput, IAudioOutput> {
    ~CAudioEffectStream() { detachInputs(); }

    IAudioProcess* process = nullptr;
    IVolumeSetting* volume = nullptr;
    IAudioFade* fade = nullptr;
    IAudioSlider* slider = nullptr;
};
