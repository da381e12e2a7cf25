// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"
#include "engine/library/ResourceDescriptor.h"

#include <memory>

inline constexpr GUID IID_ILibraryResource = {
    0xa4f6f846, 0x652e, 0x416c, {0x96, 0x8f, 0x30, 0x36, 0xf6, 0xa4, 0xde, 0x79}};

// A resource of the built-in library (QueryInterface on its INLEResource): the descriptor
// that says how the renderer draws it. The descriptor never changes; what a user may change
// (effect values, motion segments, mask placement, titles) lives in the resource and is read
// through IEffectResource, IMotion, IMaskResource and ICaptionResource.
class ILibraryResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ILibraryResource; }

    virtual std::shared_ptr<const engine::ResourceDescriptor> GetDescriptor() = 0;

protected:
    ~ILibraryResource() = default;
};
