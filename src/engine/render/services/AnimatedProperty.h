// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

#include <cmath>

namespace mltservices {

// Frame `position` of a service `length` frames long.
struct AnimationFrame {
    int position = 0;
    int length = 0;
};

// Property `name` of a service at frame `at` (an MLT animation or a plain number), or
// `fallback` when it is not set or no number.
inline double animated(mlt_properties properties, const char* name, double fallback, AnimationFrame at)
{
    if (!mlt_properties_get(properties, name))
        return fallback;
    const double value = mlt_properties_anim_get_double(properties, name, at.position, at.length);
    return std::isfinite(value) ? value : fallback;
}

// Reads a picture's place at frame `at` into `placement`'s fields of the
// same names: centre "x", "y" and size "width", "height" as fractions of the frame, "angle"
// in degrees clockwise. A property that is not set leaves its field as it was.
template <class Placement>
void readPlacement(mlt_properties properties, AnimationFrame at, Placement& placement)
{
    placement.x = animated(properties, "x", placement.x, at);
    placement.y = animated(properties, "y", placement.y, at);
    placement.width = animated(properties, "width", placement.width, at);
    placement.height = animated(properties, "height", placement.height, at);
    placement.angle = animated(properties, "angle", placement.angle, at);
}

}  // namespace mltservices
