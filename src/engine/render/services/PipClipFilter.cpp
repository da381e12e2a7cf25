// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipClipFilter.h"

namespace mltservices {
namespace {

mlt_frame process(mlt_filter filter, mlt_frame frame)
{
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    mlt_properties_set_int(properties, kPipClipPositionKey, mlt_filter_get_position(filter, frame));
    mlt_properties_set_int(properties, kPipClipLengthKey, mlt_filter_get_length2(filter, frame));
    // Held by the frame: a frame can be drawn after the graph that made it is gone.
    mlt_properties_inc_ref(MLT_FILTER_PROPERTIES(filter));
    mlt_properties_set_data(properties, kPipClipKey, filter, 0, reinterpret_cast<mlt_destructor>(mlt_filter_close),
                            nullptr);
    return frame;
}

}  // namespace

mlt_filter createPipClipFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    mlt_filter filter = mlt_filter_new();
    if (filter)
        filter->process = process;
    return filter;
}

}  // namespace mltservices
