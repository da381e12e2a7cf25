// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLEResource;

// Manager kinds (GetKind).
enum NLEResourceManagerKind : int32_t {
    NLE_MANAGER_MEDIA_FILES = 0,  // the media list and the picture-in-picture objects
    NLE_MANAGER_TRANSITIONS = 1,
    NLE_MANAGER_CAPTIONS = 2,
    NLE_MANAGER_EFFECTS = 3,
    NLE_MANAGER_MOTIONS = 4,
    NLE_MANAGER_MASKS = 5,  // the overlay manager, which is also the mask manager
};

inline constexpr GUID IID_INLEResourceMgr = {
    0xa35b687b, 0x9c42, 0x474a, {0xbd, 0x3b, 0xd9, 0xb1, 0xa7, 0x30, 0x4f, 0xad}};

// A resource manager: the resources of one kind (media files, transitions, captions, effects,
// motions, picture-in-picture objects, masks) loaded from a folder.
class INLEResourceMgr : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLEResourceMgr; }

    // Loads the manager's resources from `folder`, replacing those it had.
    virtual int32_t LoadFolder(const wchar_t* folder) = 0;
    virtual int32_t Unload() = 0;
    virtual int32_t GetResourceCount(int32_t* count) = 0;
    virtual int32_t GetResource(int32_t index, INLEResource** resource) = 0;
    // NLEResourceManagerKind.
    virtual int32_t GetKind(int32_t* kind) = 0;
    // A new resource for a media file, not yet in the manager's list (media file managers only).
    virtual int32_t CreateResource(const wchar_t* path, INLEResource** resource) = 0;

protected:
    ~INLEResourceMgr() = default;
};
