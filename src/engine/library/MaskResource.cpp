// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/MaskResource.h"

#include <cmath>

namespace engine {

// Keeps a mask's current placement under a mutex, copied from the descriptor so that changes stay
// in this object. The base takes the moved pointer first, hence this->descriptor() for the copy.
MaskResource::MaskResource(std::shared_ptr<const ResourceDescriptor> descriptor)
    : LibraryResource(std::move(descriptor)), _record(this->descriptor().mask.placement)
{
}

int32_t MaskResource::SetMaskRecord(NLEMaskRecord record)
{
    const bool finite = std::isfinite(record.centerX) && std::isfinite(record.centerY) && std::isfinite(record.width)
                        && std::isfinite(record.height);
    // NaN < 0 is false, so the sign test needs the finite test beside it; zero sizes pass.
    if (!finite || record.width < 0 || record.height < 0)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    _record = record;
    return NLE_OK;
}

int32_t MaskResource::GetMaskRecord(NLEMaskRecord* record)
{
    if (!record)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    *record = _record;
    return NLE_OK;
}

}  // namespace engine
