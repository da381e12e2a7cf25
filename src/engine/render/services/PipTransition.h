#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_pip": lays the picture of the B track over the A track, placed by its centre
// ("x", "y"), size ("width", "height"), all fractions of the frame, turned by "angle" degrees
// clockwise and faded by "opacity" (0 to 1). Every property may be an MLT animation
// (keyframes relative to the transition's in point). The B picture is asked for at the
// placed size, so a small overlay decodes and scales only what it shows. Drawn with QPainter.
mlt_transition createPipTransition(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
