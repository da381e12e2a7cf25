// SPDX-License-Identifier: GPL-3.0-or-later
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

// Reads a picture's place at `position` of `length` frames into `placement`'s fields of the
// same names: centre "x", "y" and size "width", "height" as fractions of the frame, "angle"
// in degrees clockwise. A property that is not set leaves its field as it was.
template <class Placement>
void readPlacement(mlt_properties properties, int position, int length, Placement& placement)
{
    placement.x = animated(properties, "x", placement.x, position, length);
    placement.y = animated(properties, "y", placement.y, position, length);
    placement.width = animated(properties, "width", placement.width, position, length);
    placement.height = animated(properties, "height", placement.height, position, length);
    placement.angle = animated(properties, "angle", placement.angle, position, length);
}

}  // namespace mltservices
