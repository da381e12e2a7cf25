// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// "editor_normalise": the filters that normalise what a producer gives (see
// ResourceServices::normalised), made when the first frame passes through rather than with the
// producer, and run in their order on every frame as if they were attached to the producer
// themselves. A graph holds hundreds of producers and renders few of them at a time: most of
// them then never make their filters. "filters" names them in their order, separated by
// spaces, each as `service` or `service:argument`. The frames' converter of pictures between
// formats that "avcolor_space" gives them is replaced by one that keeps its scalers
// (KeptConverter.h).
mlt_filter createNormaliseFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

}  // namespace mltservices
