// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_title": a title clip's titles on a transparent picture, drawn for every frame by
// the editor's title renderer (engine::TitleRenderer) at the size the frame is asked for.
// Properties: "titles", the titles as engine::TitleData::toJson gives them, and "frames", the
// clip's length in frames, over which each title travels along its motion. The title
// pictures are kept between frames while the text of "titles" and the frame size stay.
mlt_producer createTitleProducer(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
