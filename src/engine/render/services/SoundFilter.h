// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_sound": the sound at "gain" (linear, default 1), faded in over the first "fade_in"
// frames and out over the last "fade_out" frames of the filter's span (fractions of a frame
// allowed; 0 is no fade). The fades are straight lines drawn sample by sample, so a fade-in
// starts silent and a fade-out ends silent.
mlt_filter createSoundFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
