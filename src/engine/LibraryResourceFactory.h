#pragma once

#include "engine/ComPtr.h"
#include "engine/INLEResource.h"
#include "engine/ResourceDescriptor.h"

#include <memory>

namespace engine {

// The library resource of the descriptor's kind (transition, caption, effect, motion, mask).
ComPtr<INLEResource> makeLibraryResource(std::shared_ptr<const ResourceDescriptor> descriptor);

}  // namespace engine
