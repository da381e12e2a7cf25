// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

#include <memory>

namespace mltservices {

// Takes the pictures an "editor_copy" filter lets through. Called on the render threads.
class PictureCopySink {
public:
    virtual ~PictureCopySink() = default;
    // `image` is the picture of `frame` in `format`, valid for the call only.
    virtual void keep(mlt_frame frame, const uint8_t* image, mlt_image_format format, int width, int height) = 0;
};

// "editor_copy": lets the picture through unchanged, in the format and at the size it was asked
// in, and hands it to the sink set with setCopySink(). Without a sink it only lets it through.
mlt_filter createCopyFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

// Gives `filter` (an "editor_copy") its sink; the filter holds it as long as it lives.
void setCopySink(mlt_filter filter, std::shared_ptr<PictureCopySink> sink);

}  // namespace mltservices
