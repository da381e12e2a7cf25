// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoCrop.h"

namespace playback {

int32_t VideoCrop::SetCropRect(NLECropRect rect)
{
    // A default rectangle skips the checks and goes to the stage as it is. Any other needs left
    // and top of at least 0 and a width and height above 0.
    const bool none = rect == NLECropRect{};
    if (!none && (rect.left < 0 || rect.top < 0 || rect.right <= rect.left || rect.bottom <= rect.top))
        return NLE_INVALID_ARG;
    _stage->setCrop(rect);
    return NLE_OK;
}

int32_t VideoCrop::GetCropRect(NLECropRect* rect)
{
    if (!rect)
        return NLE_INVALID_ARG;
    *rect = _stage->look().crop;
    return NLE_OK;
}

}  // namespace playback
