// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VolumeSetting.h"

namespace playback {

// Keeps a volume from 0 to kMaximumVolume and hands it to the stage as a gain, 100 becoming 1.0.
int32_t VolumeSetting::SetVolume(int32_t volume)
{
    if (volume < 0 || volume > kMaximumVolume)
        return NLE_INVALID_ARG;
    _volume = volume;
    _stage->setGain(volume / 100.0);
    return NLE_OK;
}

int32_t VolumeSetting::GetVolume()
{
    return _volume;
}

}  // namespace playback
