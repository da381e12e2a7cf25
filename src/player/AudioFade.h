// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IAudioFade.h"
#include "player/IAudioInput.h"
#include "player/IAudioOutput.h"
#include "player/SoundLevelStage.h"

namespace playback {

// The sound fade (CLSID_CAudioFade): from silence over the stream's first milliseconds and to
// silence over its last ("editor_sound"), followed while it plays.
class AudioFade final : public EffectComponent<SoundLevelStage, IAudioFade, IAudioInput, IAudioOutput> {
public:
    int32_t SetFadeIn(int64_t milliseconds) override;
    int64_t GetFadeIn() override;
    int32_t SetFadeOut(int64_t milliseconds) override;
    int64_t GetFadeOut() override;
};

}  // namespace playback
