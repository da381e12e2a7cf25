// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_reframe": a whole stream's picture cropped, turned and fitted into the frame, as an
// effect chain's crop, rotation and resizer do it. The picture below is taken at the shape
// "aspect" (its width over height; the frame's when not set), cut to "crop" (left, top,
// right and bottom edges as fractions of the picture, "0 0 1 1" the whole), turned by "turn"
// quarter turns clockwise, mirrored by "mirror" (bit 1 left to right, bit 2 top to bottom)
// and laid into the frame by "fit": 0 whole with black bars, 1 filling it (the overflow cut
// off), 2 stretched. Drawn with QPainter on black; an opaque picture that would land on the
// frame pixel for pixel (whole, unturned, unmirrored, at the frame's shape) goes through as it is.
// Shapes are reckoned in the profile's pixels (a DVD's are wider than high), in which the
// picture below is asked too.
mlt_filter createReframeFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
