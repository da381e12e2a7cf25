#pragma once

#include <framework/mlt.h>

#include <QImage>

#include <memory>

namespace mltservices {

// Takes the pictures an "editor_copy" filter lets through. Called on the render threads.
class PictureCopySink {
public:
    virtual ~PictureCopySink() = default;
    virtual void keep(const QImage& picture) = 0;
};

// "editor_copy": lets the picture through unchanged and hands a copy of it (RGBA, the size it
// was asked at) to the sink set with setCopySink(). Without a sink it only lets it through.
mlt_filter createCopyFilter(mlt_profile profile, mlt_service_type type, const char* id, char* arg);

// Gives `filter` (an "editor_copy") its sink; the filter holds it as long as it lives.
void setCopySink(mlt_filter filter, std::shared_ptr<PictureCopySink> sink);

}  // namespace mltservices
