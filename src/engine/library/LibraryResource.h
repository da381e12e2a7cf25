// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/ILibraryResource.h"
#include "engine/library/LibraryItem.h"

class IMediaInfo;

namespace engine {

// A resource of the built-in library; `Extra` are the interfaces of its kind (IEffectResource,
// IMotion, IMaskResource, ICaptionResource). Transitions need none.
template <class... Extra>
class LibraryResource : public ComBase<INLEResource, ILibraryResource, Extra...> {
public:
    explicit LibraryResource(std::shared_ptr<const ResourceDescriptor> descriptor) : _item(std::move(descriptor)) {}

    const ResourceDescriptor& descriptor() const { return *_item.descriptor(); }

    int32_t SetName(const wchar_t* name) override { return _item.setName(name); }
    int32_t GetName(const wchar_t** name) override { return _item.getName(name); }
    int32_t GetKind(int32_t* kind) override
    {
        if (!kind)
            return NLE_INVALID_ARG;
        *kind = descriptor().kind;
        return NLE_OK;
    }
    int32_t GetThumbnail(IThumbnail** thumbnail) override { return _item.getThumbnail(thumbnail); }
    int32_t GetStreams(IMediaStream** video, IMediaStream** audio) override
    {
        return _item.getStreams(this, video, audio);
    }
    // Library items are no media files.
    int32_t GetMediaInfo(IMediaInfo** info) override
    {
        if (info)
            *info = nullptr;
        return NLE_NOT_IMPLEMENTED;
    }
    int32_t GetFilePath(const wchar_t** path) override { return _item.getFilePath(path); }
    int32_t GetIdentifier(const wchar_t** identifier) override { return _item.getIdentifier(identifier); }
    std::shared_ptr<const ResourceDescriptor> GetDescriptor() override { return _item.descriptor(); }

private:
    LibraryItem _item;
};

// Transitions have nothing a user changes: the descriptor says it all.
using TransitionResource = LibraryResource<>;

}  // namespace engine
