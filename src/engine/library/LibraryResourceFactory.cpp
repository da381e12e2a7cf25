// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/LibraryResourceFactory.h"

#include "engine/library/CaptionResource.h"
#include "engine/library/EffectResource.h"
#include "engine/library/MaskResource.h"
#include "engine/library/MotionResource.h"

namespace engine {

// Picks the resource class by the descriptor's kind and passes ownership of the shared descriptor
// on to it. The kind is read before the pointer is moved, so the descriptor must not be null; a
// kind with no case here gives a null ComPtr.
ComPtr<INLEResource> makeLibraryResource(std::shared_ptr<const ResourceDescriptor> descriptor)
{
    switch (descriptor->kind) {
    case NLE_RESOURCE_TRANSITION: return makeCom<TransitionResource>(std::move(descriptor));
    case NLE_RESOURCE_TITLE: return makeCom<CaptionResource>(std::move(descriptor));
    case NLE_RESOURCE_EFFECT: return makeCom<EffectResource>(std::move(descriptor));
    case NLE_RESOURCE_MOTION: return makeCom<MotionResource>(std::move(descriptor));
    case NLE_RESOURCE_MASK: return makeCom<MaskResource>(std::move(descriptor));
    default: return {};
    }
}

}  // namespace engine
