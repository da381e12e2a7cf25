// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoResizer.h"

#include "engine/program/EngineLimits.h"

namespace playback {

int32_t VideoResizer::SetOutputSize(int32_t width, int32_t height)
{
    // 0 by 0 is stored as a default QSize, which holds -1 by -1; GetOutputSize turns that back
    // into 0 by 0. A single zero does not count as keeping and goes through the size check.
    const bool keep = width == 0 && height == 0;
    if (!keep && !engine::isValidPictureSize(width, height))
        return NLE_INVALID_ARG;
    _stage->setOutput(keep ? QSize() : QSize(width, height));
    return NLE_OK;
}

int32_t VideoResizer::GetOutputSize(int32_t* width, int32_t* height)
{
    if (!width || !height)
        return NLE_INVALID_ARG;
    const QSize output = _stage->look().output;
    *width = output.width() > 0 ? output.width() : 0;
    *height = output.height() > 0 ? output.height() : 0;
    return NLE_OK;
}

int32_t VideoResizer::SetResizeMode(int32_t mode)
{
    // The range check relies on Fit being the lowest mode and Stretch the highest.
    if (mode < Fit || mode > Stretch)
        return NLE_INVALID_ARG;
    _stage->setFit(mode);
    return NLE_OK;
}

int32_t VideoResizer::GetResizeMode()
{
    return _stage->look().fit;
}

}  // namespace playback
