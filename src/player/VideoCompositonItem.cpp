// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoCompositonItem.h"

#include <cmath>

namespace playback {

int32_t VideoCompositonItem::SetInput(IMediaStream* stream)
{
    _stage->setInput(stream);
    return NLE_OK;
}

int32_t VideoCompositonItem::SetRect(NLERectF rect)
{
    // `!(width > 0)` refuses NaN as well as zero and negative sizes, because comparisons with NaN
    // are false; the isfinite checks on the sizes then catch infinity.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !(rect.width > 0) || !(rect.height > 0)
        || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return NLE_INVALID_ARG;
    // The place is read whole and written back with a new rectangle, so the opacity is carried
    // over; SetOpacity carries the rectangle over in the same way.
    LayerStage::Place place = _stage->place();
    place.rect = rect;
    _stage->setPlace(place);
    return NLE_OK;
}

int32_t VideoCompositonItem::GetRect(NLERectF* rect)
{
    if (!rect)
        return NLE_INVALID_ARG;
    *rect = _stage->place().rect;
    return NLE_OK;
}

int32_t VideoCompositonItem::SetOpacity(int32_t percent)
{
    // Both ends are allowed; a refused value leaves the stage as it was.
    if (percent < 0 || percent > 100)
        return NLE_INVALID_ARG;
    LayerStage::Place place = _stage->place();
    place.opacity = percent;
    _stage->setPlace(place);
    return NLE_OK;
}

int32_t VideoCompositonItem::GetOpacity()
{
    return _stage->place().opacity;
}

}  // namespace playback
