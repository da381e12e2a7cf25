// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ClipMotion.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/EngineContext.h"
#include "engine/program/MotionPath.h"
#include "engine/program/PipSettings.h"

namespace engine {
namespace {

// Reads and edits the motion segments kept in the settings of one picture-in-picture clip. The
// motion is read afresh on each call, so an object handed out earlier sees later changes to the
// clip. SetSegment is the one writer: it replaces one segment and stores the whole motion again.
PipSettings::Motion motionOf(const Clip& clip)
{
    return PipSettings::readMotion(clip.setting(QLatin1String(kPipMotionKey)));
}

}  // namespace

ClipMotion::ClipMotion(ComPtr<Clip> clip) : _clip(std::move(clip)) {}

// Segments run between key points, so three segments make four points.
int32_t ClipMotion::GetKeyPointCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    *count = static_cast<int32_t>(motionOf(*_clip).segments.size() + 1);
    return NLE_OK;
}

int32_t ClipMotion::GetSegment(int32_t index, NLEMotionSegment* segment)
{
    if (!segment)
        return NLE_INVALID_ARG;
    const std::vector<NLEMotionSegment> segments = motionOf(*_clip).segments;
    if (index < 0 || static_cast<std::size_t>(index) >= segments.size())
        return NLE_OUT_OF_RANGE;
    *segment = segments[static_cast<std::size_t>(index)];
    return NLE_OK;
}

int32_t ClipMotion::SetSegment(int32_t index, const NLEMotionSegment& segment)
{
    if (!PipSettings::isValidSegment(segment))
        return NLE_INVALID_ARG;
    // The clip's methods take the program lock again while it is held here, so it must be a mutex
    // its holder can lock twice.
    std::lock_guard guard(_clip->context()->mutex());  // read, change and write back as one
    PipSettings::Motion motion = motionOf(*_clip);
    if (index < 0 || static_cast<std::size_t>(index) >= motion.segments.size())
        return NLE_OUT_OF_RANGE;
    motion.segments[static_cast<std::size_t>(index)] = segment;
    // The other segments and the reference to the library motion go back as they were read.
    return _clip->setSetting(QLatin1String(kPipMotionKey), PipSettings::toSetting(motion)) ? NLE_OK : NLE_FAIL;
}

int32_t ClipMotion::GetStateAt(int64_t frame, int64_t frameCount, NLEPointF* center, NLESizeF* size, double* angle)
{
    const bool moving =
        MotionPath::stateAt(motionOf(*_clip).segments, {.index = frame, .count = frameCount}, center, size, angle);
    return moving ? NLE_OK : NLE_FAIL;
}

}  // namespace engine
