// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/CopyStage.h"

#include "engine/render/services/CopiedPicture.h"
#include "engine/render/services/CopyFilter.h"
#include "player/EffectBuild.h"

#include <mlt++/Mlt.h>

namespace playback {

// The sink of the filters this stage builds; they may outlive the stage.
struct CopyStage::Kept final : mltservices::PictureCopySink {
    void keep(mlt_frame frame, const uint8_t* image, mlt_image_format format, int width, int height) override
    {
        // Pictures arrive while the graph renders, and picture() may read on another thread.
        std::lock_guard guard(mutex);
        picture.take(frame, image, format, width, height);
    }

    mutable std::mutex mutex;
    mltservices::CopiedPicture picture;
};

CopyStage::CopyStage() : _kept(std::make_shared<Kept>()) {}

QImage CopyStage::picture() const
{
    std::lock_guard guard(_kept->mutex);
    // The conversion to RGBA happens under the lock, so no new picture can replace the one being
    // converted.
    return _kept->picture.rgba();
}

void CopyStage::apply(EffectBuild& build) const
{
    Mlt::Filter filter(build.profile(), "editor_copy");
    if (!filter.is_valid())
        return;
    // Each filter built from this stage shares the same sink, so picture() keeps its last picture
    // when the graph is built again.
    mltservices::setCopySink(filter.get_filter(), _kept);
    build.attach(filter);
}

}  // namespace playback
