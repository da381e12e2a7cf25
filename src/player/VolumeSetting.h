#pragma once

#include "player/EffectComponent.h"
#include "player/IAudioInput.h"
#include "player/IAudioOutput.h"
#include "player/IVolumeSetting.h"

namespace playback {

// The volume effect (CLSID_CVolumeSetting): the player turns the sound it plays by the
// product of the volumes on its way.
class VolumeSetting final : public EffectComponent<IVolumeSetting, IAudioInput, IAudioOutput> {
public:
    VolumeSetting();

    int32_t SetVolume(int32_t volume) override;
    int32_t GetVolume() override;
};

}  // namespace playback
