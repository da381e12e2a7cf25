// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopyFilter.h"

#include "ImageFilter.h"

namespace mltservices {
namespace {

constexpr const char* kSinkProperty = "_editor_copy_sink";

void destroySink(void* sink)
{
    // Deletes the heap-held shared_ptr, which drops one reference; the sink itself lives on while
    // others hold it.
    delete static_cast<std::shared_ptr<PictureCopySink>*>(sink);
}

int getImage(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    // Takes back the filter that newImageFilter pushed. This comes before asking for the picture,
    // because the services below pop their own entries from the same stack.
    auto filter = static_cast<mlt_filter>(mlt_frame_pop_service(frame));
    const int error = mlt_frame_get_image(frame, image, format, width, height, writable);
    const auto* sink = static_cast<std::shared_ptr<PictureCopySink>*>(
        mlt_properties_get_data(MLT_FILTER_PROPERTIES(filter), kSinkProperty, nullptr));
    // The sink sees only pictures that were really made; an error goes back to the caller
    // unchanged.
    if (!error && sink && *sink && *image && *width > 0 && *height > 0)
        (*sink)->keep(frame, *image, *format, *width, *height);
    return error;
}

}  // namespace

mlt_filter createCopyFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    return newImageFilter<getImage>();
}

void setCopySink(mlt_filter filter, std::shared_ptr<PictureCopySink> sink)
{
    // MLT properties store a bare pointer, so the shared_ptr is boxed on the heap. MLT calls
    // destroySink when the property is replaced or the filter is closed.
    mlt_properties_set_data(MLT_FILTER_PROPERTIES(filter), kSinkProperty,
                            new std::shared_ptr<PictureCopySink>(std::move(sink)), 0, destroySink, nullptr);
}

}  // namespace mltservices
