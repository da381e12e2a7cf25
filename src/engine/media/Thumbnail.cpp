// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/Thumbnail.h"

namespace engine {

int32_t Thumbnail::GetBitmap(const BitmapInfoHeader** header, const uint8_t** bits)
{
    if (!header || !bits)
        return NLE_INVALID_ARG;
    *header = _bitmap.header();
    *bits = _bitmap.bits();
    // Both outputs are already set at this point, so a caller receives them even along with
    // NLE_FAIL.
    return _bitmap.isNull() ? NLE_FAIL : NLE_OK;
}

}  // namespace engine
