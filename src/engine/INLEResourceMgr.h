#pragma once

#include "engine/ComTypes.h"

class INLEResource;

inline constexpr GUID IID_INLEResourceMgr = {0xa35b687b, 0x9c42, 0x474a, {0xbd, 0x3b, 0xd9, 0xb1, 0xa7, 0x30, 0x4f, 0xad}};

// A resource manager: the resources of one kind (media files, transitions, captions, effects,
// motions, picture-in-picture objects, masks) loaded from a folder.
class INLEResourceMgr : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLEResourceMgr; }

    virtual int32_t LoadFolder(const wchar_t* folder) = 0;
    virtual int32_t Unload() = 0;
    virtual int32_t GetResourceCount(int32_t* count) = 0;
    virtual int32_t GetResource(int32_t index, INLEResource** resource) = 0;
    // 0 media files, 1 transitions, 2 captions, 3 effects, 4 motions, 5 masks and overlays.
    virtual int32_t GetKind(int32_t* kind) = 0;
    // A new resource for a media file, not yet in the manager's list.
    virtual int32_t CreateResource(const wchar_t* path, INLEResource** resource) = 0;

protected:
    ~INLEResourceMgr() = default;
};
