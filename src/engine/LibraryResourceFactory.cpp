/*
 * Builds the engine object that matches a descriptor's kind and returns it in a ComPtr that owns
 * the object's one starting reference.
 */
#include "engine/LibraryResourceFactory.h"

#include "engine/CaptionResource.h"
#include "engine/EffectResource.h"
#include "engine/MaskResource.h"
#include "engine/MotionResource.h"

namespace engine {

// The descriptor must not be null, since its kind is read unchecked.
ComPtr<INLEResource> makeLibraryResource(std::shared_ptr<const ResourceDescriptor> descriptor)
{
    switch (descriptor->kind) {
    case NLE_RESOURCE_TRANSITION:
        return makeCom<TransitionResource>(std::move(descriptor));
    case NLE_RESOURCE_TITLE:
        return makeCom<CaptionResource>(std::move(descriptor));
    case NLE_RESOURCE_EFFECT:
        return makeCom<EffectResource>(std::move(descriptor));
    case NLE_RESOURCE_MOTION:
        return makeCom<MotionResource>(std::move(descriptor));
    case NLE_RESOURCE_MASK:
        return makeCom<MaskResource>(std::move(descriptor));
    // A kind without a case above gives a null ComPtr, so callers test the result.
    default:
        return {};
    }
}

}  // namespace engine
