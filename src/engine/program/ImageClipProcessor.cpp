// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ImageClipProcessor.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"
#include "engine/program/EngineContext.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/program/MotionPath.h"

#include <vector>

namespace engine {

// Stores an image clip's motion in the clip's settings and finds it again. Setting one writes the
// resource's reference and a copy of its segments under a single key, so the two change together.
// Getting one reads only the reference and resolves it through the clip's context, leaving the
// copied segments aside.
ImageClipProcessor::ImageClipProcessor(ComPtr<Clip> clip) : _clip(std::move(clip)) {}

int32_t ImageClipProcessor::SetMotion(INLEResource* motion)
{
    const QString key = QString::fromLatin1(kMotionKey);
    if (!motion) {
        _clip->removeSetting(key);
        return NLE_OK;
    }
    // The kind is checked before anything is written, so a refused resource leaves the clip's
    // present motion in place.
    const ClipSettings::ResourceReference reference = ClipSettings::referenceOf(motion);
    if (reference.kind != NLE_RESOURCE_MOTION)
        return NLE_INVALID_ARG;
    // A stand-in for a library motion that is gone has no path of its own.
    const ComPtr<IMotion> path = ComPtr<INLEResource>(motion).as<IMotion>();
    // Without a path the reference is still stored, with an empty segment list.
    const std::vector<NLEMotionSegment> segments =
        path ? MotionPath::segmentsOf(*path) : std::vector<NLEMotionSegment>();
    return _clip->setSetting(key, ClipSettings::motionSetting(reference, segments)) ? NLE_OK : NLE_INVALID_ARG;
}

int32_t ImageClipProcessor::GetMotion(INLEResource** motion)
{
    if (!motion)
        return NLE_INVALID_ARG;
    *motion = nullptr;
    const std::optional<ClipSettings::ResourceReference> reference =
        ClipSettings::motionResourceOf(_clip->data().settings);
    // A clip without a motion is no error: the caller gets NLE_OK and null. Otherwise detach()
    // passes the reference on, and the caller must release it.
    if (reference) {
        *motion = _clip->context()
                      ->resolve(reference->kind, reference->name, reference->path, reference->identifier)
                      .detach();
    }
    return NLE_OK;
}

}  // namespace engine
