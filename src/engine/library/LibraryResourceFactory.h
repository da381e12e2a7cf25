// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/library/ResourceDescriptor.h"

#include <memory>

namespace engine {

// The library resource of the descriptor's kind (transition, caption, effect, motion, mask).
ComPtr<INLEResource> makeLibraryResource(std::shared_ptr<const ResourceDescriptor> descriptor);

}  // namespace engine
