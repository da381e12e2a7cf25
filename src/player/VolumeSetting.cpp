#include "player/VolumeSetting.h"

namespace playback {

namespace {
constexpr int32_t kUnchangedVolume = 100;
}

VolumeSetting::VolumeSetting()
{
    _settings->volume = kUnchangedVolume;
}

int32_t VolumeSetting::SetVolume(int32_t volume)
{
    if (volume < 0 || volume > kMaximumVolume)
        return NLE_INVALID_ARG;
    _settings->volume = volume;
    return NLE_OK;
}

int32_t VolumeSetting::GetVolume()
{
    return _settings->volume;
}

}  // namespace playback
