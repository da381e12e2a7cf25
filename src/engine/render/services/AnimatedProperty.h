#pragma once

#include <framework/mlt.h>

#include <cmath>

namespace mltservices {

// Property `name` of a service at `position` of `length` frames (an MLT animation or a plain
// number), or `fallback` when it is not set or no number.
inline double animated(mlt_properties properties, const char* name, double fallback, int position, int length)
{
    if (!mlt_properties_get(properties, name))
        return fallback;
    const double value = mlt_properties_anim_get_double(properties, name, position, length);
    return std::isfinite(value) ? value : fallback;
}

}  // namespace mltservices
