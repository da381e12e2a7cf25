// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackPictures.h"

#include <cstring>
#include <vector>

namespace mltservices {
namespace {

// The start of the names under which a tractor's frame holds its tracks' frames.
constexpr char kTrackFrame[] = "mlt_tractor ";

std::vector<mlt_frame> trackFramesOf(mlt_frame frame)
{
    std::vector<mlt_frame> tracks;
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    mlt_properties_lock(properties);
    for (int index = 0; index < mlt_properties_count(properties); ++index) {
        const char* name = mlt_properties_get_name(properties, index);
        if (name && std::strncmp(name, kTrackFrame, sizeof kTrackFrame - 1) == 0) {
            if (auto* track = static_cast<mlt_frame>(mlt_properties_get_data_at(properties, index, nullptr)))
                tracks.push_back(track);
        }
    }
    mlt_properties_unlock(properties);
    return tracks;
}

// Drops the picture and alpha mask of `frame` and of the frames it holds, but `shown` and `mask`.
void release(mlt_frame frame, const void* shown, const void* mask)
{
    for (mlt_frame track : trackFramesOf(frame))
        release(track, shown, mask);
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    const void* image = mlt_properties_get_data(properties, "image", nullptr);
    if (image && image != shown && image != mask)
        mlt_frame_set_image(frame, nullptr, 0, nullptr);
    const void* alpha = mlt_properties_get_data(properties, "alpha", nullptr);
    if (alpha && alpha != shown && alpha != mask)
        mlt_frame_set_alpha(frame, nullptr, 0, nullptr);
}

}  // namespace

void releaseTrackPictures(mlt_frame frame)
{
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    const void* shown = mlt_properties_get_data(properties, "image", nullptr);
    const void* mask = mlt_properties_get_data(properties, "alpha", nullptr);
    for (mlt_frame track : trackFramesOf(frame))
        release(track, shown, mask);
}

}  // namespace mltservices
