// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_text": one line of text drawn over the picture: "text" (UTF-8; empty draws
// nothing) in the font "family" at "size" points for a picture 306 pixels high (scaled with
// the picture), in "colour" (#rrggbb), centred at "x", "y" percent of the picture (y from the
// top). Drawn with QPainter, with a thin dark outline so that it reads on any picture.
mlt_filter createTextFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
