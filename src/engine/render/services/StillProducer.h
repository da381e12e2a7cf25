// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_still": a picture file (or a numbered sequence of them) read by MLT's "pixbuf"
// producer, which is made when the first frame is asked for rather than with this producer.
// The pixbuf producer decodes its file twice as it is made (to refuse animations and to learn
// the size), so a graph with many pictures would decode them all while it is built; through
// this one a graph costs no decoding until it renders. Properties: "resource", the file; the
// pictures are the pixbuf producer's own, pixel for pixel, their frames carrying the picture's
// own size ("meta.media.width" and "meta.media.height") as the pixbuf producer's do. A file
// the pixbuf producer refuses renders black, as a file refused when the graph is built does.
mlt_producer createStillProducer(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

// Set (1) on this producer's frames: their pictures are best asked at the size wanted, which
// the pixbuf producer scales its picture to and keeps.
inline constexpr const char* kStillFrame = "editor_still";

}  // namespace mltservices
