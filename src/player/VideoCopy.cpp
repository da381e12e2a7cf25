// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoCopy.h"

#include <QImage>

namespace playback {

int32_t VideoCopy::GetPicture(QImage* picture)
{
    if (!picture)
        return NLE_INVALID_ARG;
    *picture = _stage->picture();
    // The caller's image is overwritten even when nothing is found: it is then a null image.
    return picture->isNull() ? NLE_NOT_FOUND : NLE_OK;
}

}  // namespace playback
