// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_pip": lays the picture of the B track over the A track, drawn with QPainter.
//
// Placement: "motion" when given, else "x", "y" (centre) and "width", "height" (size), all
// fractions of the frame with y from the top, and "angle" (degrees clockwise); "opacity" (0 to
// 1) in either case. "x" to "opacity" may be MLT animations (keyframes relative to the
// transition's in point). "motion" is a path spread over the transition's length: segments
// separated by ";", each fourteen numbers separated by spaces, start width, height and
// angle, end width, height and angle, then x and y of the start point, the two Bezier
// control points and the end point (the layout of NLEMotionSegment, engine/MotionPath.h).
//
// Look, each left out when its properties are missing:
//   "key_color" ("#rrggbb"), "key_tolerance" (0 to 100): pixels near the colour turn
//       transparent (engine::ChromaKey);
//   "mask" (a grey picture, white shows), "mask_rect" ("x y width height": centre and size
//       as fractions of the overlay's picture): only what the mask shows stays;
//   "border_width" (fraction of the frame height), "border_start", "border_end" (colours,
//       top left to bottom right), "border_opacity" (0 to 1): a gradient border round the
//       overlay's rectangle, or round the mask's shape;
//   "shadow_distance" (fraction of the frame height), "shadow_color", "shadow_opacity":
//       a soft shadow that far right and down.
// A B frame that carries a clip's own look ("editor_pip_clip", PipClipFilter.h) is placed and
// drawn by the carried properties over the clip's span instead, so one transition over a whole
// track (always active; its blanks let the A picture through) draws each clip as its own.
// The look is read at the first frame (PipLook). The B picture is asked for at the placed
// size, so a small overlay decodes and scales only what it shows.
mlt_transition createPipTransition(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
