// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_picture": shows a part of a clip's picture turned, mirrored and moved. It takes the
// part of the source between "crop_left", "crop_top", "crop_right", "crop_bottom" (source
// pixels; an empty rectangle is the whole picture), turns it by "turn" quarter turns
// clockwise, mirrors the result by "mirror" (bit 1 left to right, bit 2 top to bottom) and
// fits it into the frame keeping its shape (the source's size and pixel shape are the
// frame's as the producer made it). A main-track clip's power tools (tilt-shift, mosaic areas,
// face-off; properties in PowerTools.h) are drawn on the fitted picture as it fills the frame.
// That picture is then placed like an overlay: centre "x", "y", size "width", "height"
// (fractions of the frame, default 0.5, 0.5, 1, 1), turned by "angle" degrees clockwise;
// these may be MLT animations (keyframes relative to the filter's in point). What the
// picture leaves free is black, or transparent with "transparent" 1.
// The source is asked for at a size that shows the cropped part at full resolution. Drawn
// with QPainter.
mlt_filter createPictureFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
