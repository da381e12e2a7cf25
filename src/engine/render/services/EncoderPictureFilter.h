// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_encoder_picture": the picture an encoder of 4:2:0 pictures asks for in 4:2:2 (as MLT's
// avformat consumer does, which converts it to 4:2:0 itself), made so that the encoder gets the
// graph's own 4:2:0 chroma. It asks the graph below for the picture in the format it is made
// in: a 4:2:0 one (a clip's decoded picture) has its chroma lines repeated, which the consumer's
// conversion (the mean of each two lines) gives back exactly, in a fraction of the time an
// interpolation takes; an RGBA one (a composite) is made 4:2:0 first, then the same. Others,
// and pictures asked in another format, are converted as MLT would.
mlt_filter createEncoderPictureFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
