// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_pip_clip": carries a picture-in-picture clip's place and look to the one "editor_pip"
// transition of its track. Attached to the clip's cut over the clip's frames on the track (its
// in and out), it takes the transition's placement and look properties (PipTransition.h) and
// hands each frame of the cut itself and the frame's place in that span; the transition then
// draws the frame as a transition over that span alone would.
mlt_filter createPipClipFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

// What a carried frame holds: the filter (data, held until the frame goes), and the frame's
// place and the span's length in frames.
inline constexpr const char* kPipClipKey = "editor_pip_clip";
inline constexpr const char* kPipClipPositionKey = "editor_pip_clip.position";
inline constexpr const char* kPipClipLengthKey = "editor_pip_clip.length";

}  // namespace mltservices
