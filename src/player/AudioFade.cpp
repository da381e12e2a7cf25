// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/AudioFade.h"

namespace playback {
namespace {

// Checks fade lengths and hands them to the sound level stage, which holds the values the getters
// read back. Lengths from 0 to kMaximumFade are taken, both ends included; others leave the stage
// as it was.
bool isFade(int64_t milliseconds)
{
    return milliseconds >= 0 && milliseconds <= IAudioFade::kMaximumFade;
}

}  // namespace

int32_t AudioFade::SetFadeIn(int64_t milliseconds)
{
    if (!isFade(milliseconds))
        return NLE_INVALID_ARG;
    _stage->setFadeIn(milliseconds);
    return NLE_OK;
}

int64_t AudioFade::GetFadeIn()
{
    return _stage->level().fadeIn;
}

int32_t AudioFade::SetFadeOut(int64_t milliseconds)
{
    if (!isFade(milliseconds))
        return NLE_INVALID_ARG;
    _stage->setFadeOut(milliseconds);
    return NLE_OK;
}

int64_t AudioFade::GetFadeOut()
{
    return _stage->level().fadeOut;
}

}  // namespace playback
