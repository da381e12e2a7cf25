// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/render/TimelineSnapshot.h"

#include <cstdint>
#include <memory>

namespace Mlt {
class Filter;
class Producer;
class Profile;
}  // namespace Mlt

// A clip's own settings (what the clip processors keep, engine/ClipSettings.h) as MLT
// filters on the clip's cut:
//   colour       "avfilter.eq" (brightness +-0.5, contrast and saturation 0 to 2 around 1)
//                and "avfilter.hue" (degrees)
//   crop, turn, mirror, an image's motion
//                "editor_picture" (main-track and picture-in-picture clips; a stored rotation
//                of 180 goes with the mirror flags toggled by 3, so it shows as the flags
//                alone; what a turn uncovers is black on the main track, see-through on an
//                overlay)
//   tilt-shift, static mosaic, face-off
//                "editor_picture" too (main-track clips), drawn after crop, turn and mirror
//                and before the motion
//   volume, fades
//                "editor_sound"
//   pitch        "rbpitch", which also gives back the pitch a speed change moved (the speed
//                itself is the producer's, see ResourceServices)
// A clip without settings keeps its plain cut.
namespace render::ClipFilters {

// The speed a clip plays at: its own for clips of a media file, 1 for the others.
double speedOf(const ClipSnapshot& clip);

// Attaches `filter` to `cut` over the clip's frames of the cut: [first, last] in the parent, so
// that positions inside the filter count from the clip's first frame.
void attach(Mlt::Producer& cut, Mlt::Filter& filter, int64_t first, int64_t last);

// `cut` of `clip` with the clip's filters for its picture and/or sound. `first` is the clip's
// first frame in the cut's parent (the cut itself starts later when the clip's head is
// hidden). On a track that mixes its clips (`mixed`, the main track) the filters live inside a
// one-entry playlist whose cut is returned: a mix cuts its clips again from their parents, and
// would leave filters on the cut itself behind. Elsewhere they are on the cut itself.
std::unique_ptr<Mlt::Producer> withFilters(Mlt::Profile& profile, std::unique_ptr<Mlt::Producer> cut,
                                           const ClipSnapshot& clip, int64_t first, bool picture, bool sound,
                                           bool mixed);

// The filter that fades the sound in (or out) over all of its `frames` frames, for a lane's
// span (its in and out) where two clips that overlap on one track (the linked sound under a
// transition) cross over instead of adding up.
std::unique_ptr<Mlt::Filter> crossfade(Mlt::Profile& profile, int64_t frames, bool fadingIn);

}  // namespace render::ClipFilters
