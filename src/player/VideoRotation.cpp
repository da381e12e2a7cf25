// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoRotation.h"

namespace playback {

int32_t VideoRotation::SetFlipFlag(int32_t flags)
{
    // Only the two lowest bits may be set, so 0 to 3 pass; 4 and negative values are refused.
    if (flags & ~3)
        return NLE_INVALID_ARG;
    _stage->setMirror(flags);
    return NLE_OK;
}

int32_t VideoRotation::GetFlipFlag()
{
    return _stage->look().mirror;
}

int32_t VideoRotation::SetRotation(int32_t degrees)
{
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270)
        return NLE_INVALID_ARG;
    // Kept as quarter turns: 270 is stored as 3, and GetRotation gives back 3 * 90 = 270.
    _stage->setTurn(degrees / 90);
    return NLE_OK;
}

int32_t VideoRotation::GetRotation()
{
    return _stage->look().turn * 90;
}

}  // namespace playback
