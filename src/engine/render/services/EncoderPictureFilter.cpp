// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncoderPictureFilter.h"

#include "ImageFilter.h"
#include "KeptConverter.h"

namespace mltservices {
namespace {

int getImage(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    // The filter itself is not needed, but its entry must leave the stack before the services
    // below pop theirs.
    mlt_frame_pop_service(frame);
    if (*format != mlt_image_yuv422)
        return mlt_frame_get_image(frame, image, format, width, height, writable);
    // Asking for no particular format leaves the picture as the graph made it, so its own chroma
    // is still there to repeat.
    mlt_image_format made = mlt_image_none;
    const int error = mlt_frame_get_image(frame, image, &made, width, height, writable);
    if (error || !*image)
        return error ? error : 1;
    // A nonzero result, as for formats other than RGBA and 4:2:0, falls through to the frame's own
    // converter; a picture already in 4:2:2 needs none.
    if (convertRepeatingChroma(frame, image, &made) == 0) {
        *format = made;
        return 0;
    }
    if (made != mlt_image_yuv422 && (!frame->convert_image || frame->convert_image(frame, image, &made, *format) != 0))
        return 1;
    *format = made;
    return 0;
}

}  // namespace

mlt_filter createEncoderPictureFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    return newImageFilter<getImage>();
}

}  // namespace mltservices
