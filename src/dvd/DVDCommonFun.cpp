// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DVDCommonFun.h"

// Flips the y axis: in a height of 480, y 10 and 20 high give top 450, bottom 470.
tagRECT DVDCommonFun::nsRectToRECT(const QRectF& rect, int height)
{
    return {static_cast<int32_t>(rect.x()), static_cast<int32_t>(height - rect.y() - rect.height()),
            static_cast<int32_t>(rect.x() + rect.width()), static_cast<int32_t>(height - rect.y())};
}
