// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/TitleClipProducer.h"

#include "engine/titles/ClipCaption.h"
#include "engine/render/FrameTime.h"
#include "engine/render/ResourceServices.h"

#include <mlt++/Mlt.h>

#include <algorithm>

namespace render {

// Turns a title clip into an MLT producer in two steps. titlesOf() gives the clip's titles as
// JSON, and titleClipProducer() hands that text and a frame count to the "editor_title" service.
// An empty array links the two: it means there is nothing to draw, and no producer is made.
QByteArray titlesOf(const ClipSnapshot& clip)
{
    const std::vector<engine::TitleData> titles = engine::ClipCaption::titlesOf(clip.data);
    return titles.empty() ? QByteArray() : engine::TitleData::toJson(titles);
}

std::shared_ptr<Mlt::Producer> titleClipProducer(Mlt::Profile& profile, const ClipSnapshot& clip,
                                                 const QByteArray& titles)
{
    if (titles.isEmpty())
        return nullptr;
    std::shared_ptr<Mlt::Producer> producer = ResourceServices::normalised(profile, "editor_title", QString());
    if (!producer)
        return nullptr;
    // As long as the clip on the track or alone, whichever rounds longer.
    const int64_t frames =
        std::max(framesFromMilliseconds(clip.duration),
                 framesFromMilliseconds(clip.position + clip.duration) - framesFromMilliseconds(clip.position));
    // MLT keeps its own copy of the string, so the array need not outlive this call.
    producer->set("titles", titles.constData());
    producer->set("frames", static_cast<int64_t>(frames));
    producer->set("length", static_cast<int>(frames));
    // MLT's out point is the last frame played, not one past it: 50 frames run from 0 to 49.
    producer->set("out", static_cast<int>(frames - 1));
    return producer;
}

}  // namespace render
