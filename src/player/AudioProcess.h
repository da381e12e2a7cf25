// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectComponent.h"
#include "player/FormatStage.h"
#include "player/IAudioInput.h"
#include "player/IAudioOutput.h"
#include "player/IAudioProcess.h"

namespace playback {

// The sound format conversion (CLSID_CAudioProcess): a player or an export takes the sound
// at the rate and channels of the last conversion on the way.
class AudioProcess final : public EffectComponent<FormatStage, IAudioProcess, IAudioInput, IAudioOutput> {
public:
    AudioProcess();

    int32_t SetSampleRate(int32_t rate) override;
    int32_t GetSampleRate() override;
    int32_t SetChannels(int32_t channels) override;
    int32_t GetChannels() override;
};

}  // namespace playback
