// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundFilter.h"

#include <algorithm>
#include <cmath>

namespace mltservices {
namespace {

// How far a fade of `frames` has come after `elapsed` frames: 0 to 1 (1 without a fade).
double ramp(double elapsed, double frames)
{
    // The test for zero also keeps the division defined; time before the start clamps to 0.
    return frames > 0 ? std::clamp(elapsed / frames, 0.0, 1.0) : 1.0;
}

int getAudio(mlt_frame frame, void** buffer, mlt_audio_format* format, int* frequency, int* channels, int* samples)
{
    auto filter = static_cast<mlt_filter>(mlt_frame_pop_audio(frame));
    mlt_properties properties = MLT_FILTER_PROPERTIES(filter);
    *format = mlt_audio_f32le;
    const int error = mlt_frame_get_audio(frame, buffer, format, frequency, channels, samples);
    // Only float samples can be scaled below; anything else is handed on as it came, with the
    // result of the request.
    if (error || !*buffer || *format != mlt_audio_f32le || *samples <= 0)
        return error;

    // An unset property reads as 0, which would silence the clip, so its presence is checked
    // first.
    const double gain = mlt_properties_get(properties, "gain") ? mlt_properties_get_double(properties, "gain") : 1.0;
    const double fadeIn = mlt_properties_get_double(properties, "fade_in");
    const double fadeOut = mlt_properties_get_double(properties, "fade_out");
    const double position = mlt_filter_get_position(filter, frame);
    const double length = mlt_filter_get_length2(filter, frame);
    auto* data = static_cast<float*>(*buffer);
    for (int sample = 0; sample < *samples; ++sample) {
        // At position 3, sample 960 of 1920 is at 3.5, so a 10-frame fade-in gives 0.35 there.
        const double at = position + double(sample) / *samples;  // frames from the span's start
        // The ramps multiply, so fades that overlap in a short span both apply.
        const double level = gain * ramp(at, fadeIn) * ramp(length - at, fadeOut);
        for (int channel = 0; channel < *channels; ++channel)
            data[sample * *channels + channel] *= static_cast<float>(level);
    }
    return 0;
}

mlt_frame process(mlt_filter filter, mlt_frame frame)
{
    // The audio stack is last in, first out: MLT pops getAudio to call it, which then pops the
    // filter.
    mlt_frame_push_audio(frame, filter);
    mlt_frame_push_audio(frame, reinterpret_cast<void*>(getAudio));
    return frame;
}

}  // namespace

mlt_filter createSoundFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    mlt_filter filter = mlt_filter_new();
    if (filter)
        filter->process = process;
    return filter;
}

}  // namespace mltservices
