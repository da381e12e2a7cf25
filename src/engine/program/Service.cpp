// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/Service.h"

#include "engine/program/Clip.h"
#include "engine/program/EngineContext.h"
#include "engine/program/EngineLimits.h"
#include "engine/program/Track.h"

namespace engine {

// Builds one shared context and a program on it, then makes clips and tracks bound to that same
// context, which is what lets a track accept a clip made here. The context member is declared
// before the program, so it already exists when the program is constructed from it.
Service::Service() : _context(std::make_shared<EngineContext>()), _program(makeCom<Program>(_context)) {}

int32_t Service::GetProgram(IProgram** program)
{
    return handOut(_program, program);
}

int32_t Service::RegisterEventListener(IEventListener* listener)
{
    if (!listener)
        return NLE_INVALID_ARG;
    _context->registerListener(listener);
    return NLE_OK;
}

int32_t Service::CreateClip(const NLEClipDescriptor& descriptor, IClip** clip)
{
    if (!clip)
        return NLE_INVALID_ARG;
    *clip = nullptr;
    // A media kind needs a resource, while other valid kinds may come without one. The out pointer
    // is already null, so a refusal leaves no stale value behind.
    if (!Clip::isValidKind(descriptor.kind) || (Clip::isMediaKind(descriptor.kind) && !descriptor.resource))
        return NLE_INVALID_ARG;
    return handOut(Clip::create(_context, descriptor.kind, ComPtr<INLEResource>(descriptor.resource)), clip);
}

int32_t Service::CreateTrack(const NLETrackDescriptor& descriptor, ITrack** track)
{
    if (!track)
        return NLE_INVALID_ARG;
    *track = nullptr;
    if (!Track::isValidKind(descriptor.kind)
        || !isValidThumbnailSize(descriptor.thumbnailWidth, descriptor.thumbnailHeight))
        return NLE_INVALID_ARG;
    return handOut(makeCom<Track>(_context, descriptor), track);
}

int32_t Service::SetResourceResolver(INLEResourceResolver* resolver)
{
    _context->setResolver(resolver);
    _program->resolveStandIns();
    return NLE_OK;
}

}  // namespace engine
