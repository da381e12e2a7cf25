// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// A new MLT filter that runs `GetImage` on the picture of every frame it processes (the filter
// stays on the frame's service stack for `GetImage` to pop); null when MLT cannot make one.
template <mlt_get_image GetImage>
mlt_filter newImageFilter()
{
    mlt_filter filter = mlt_filter_new();
    if (filter) {
        filter->process = [](mlt_filter self, mlt_frame frame) {
            mlt_frame_push_service(frame, self);
            mlt_frame_push_get_image(frame, GetImage);
            return frame;
        };
    }
    return filter;
}

}  // namespace mltservices
