// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// Gives `frame` a converter of its picture to other formats (a frame's convert_image) in place
// of the one MLT's "avcolor_space" gave it, and leaves any other. It converts as that one does,
// to the same pixels and frame properties (the same libswscale flags, YUV matrices and ranges,
// the alpha channel kept apart and put back the same way, but for an opaque one: no mask is
// kept for it), but with the calling thread's kept scalers (KeptScalers.h) where MLT makes and
// frees one for every picture it converts. What it does not convert itself (16-bit YUV, odd
// sizes of YUV pictures, a conversion that also scales) it leaves to MLT's. A tractor's frame
// converted into YUV, as an encoder takes it, lets go of its tracks' pictures
// (TrackPictures.h).
void useKeptConverter(mlt_frame frame);

// Converts the frame's 4:2:0 YUV picture to 4:2:2 as useKeptConverter's converter does, but
// with each line of its chroma repeated rather than interpolated: an encoder's conversion back
// to 4:2:0 (the mean of each two lines) then gives the picture's own chroma again. An RGBA
// picture of even sizes becomes 4:2:2 with the chroma of each two lines that of their 2x2
// blocks (RgbaToYuyv.h), which that conversion keeps too. Non-zero when the picture is neither
// or the conversion failed.
int convertRepeatingChroma(mlt_frame frame, uint8_t** image, mlt_image_format* format);

}  // namespace mltservices
