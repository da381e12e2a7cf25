// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// Lets go of the pictures of the frames a tractor's `frame` was made of, once it has a picture
// of its own. A tractor's frame holds its tracks' frames (and, through a nested tractor,
// theirs) until it is closed, each with the picture and alpha mask it rendered: a 1080p
// composite in RGBA alone is 8 MiB, and an export queues a frame per render thread and more
// for its encoder. Nothing reads them again, so their blocks go back to MLT's pool for the
// next frames. A block `frame` itself shows (its picture, or an alpha mask it took over from
// a track) stays.
void releaseTrackPictures(mlt_frame frame);

}  // namespace mltservices
