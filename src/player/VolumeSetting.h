// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/IAudioInput.h"
#include "player/IAudioOutput.h"
#include "player/IVolumeSetting.h"
#include "player/SoundLevelStage.h"

#include <atomic>

namespace playback {

// The volume effect (CLSID_CVolumeSetting): the sound's gain ("editor_sound"), followed while
// it plays.
class VolumeSetting final : public EffectComponent<SoundLevelStage, IVolumeSetting, IAudioInput, IAudioOutput> {
public:
    int32_t SetVolume(int32_t volume) override;
    int32_t GetVolume() override;

private:
    std::atomic<int32_t> _volume{100};
};

}  // namespace playback
