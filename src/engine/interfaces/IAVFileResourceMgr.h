// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLEResource;

inline constexpr GUID IID_IAVFileResourceMgr = {
    0xca51e7d7, 0xbfe9, 0x4fda, {0x87, 0xd4, 0x96, 0xde, 0xd7, 0xbd, 0xfa, 0xec}};

// The list side of a media file manager (QueryInterface on a manager of kind 0).
class IAVFileResourceMgr : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IAVFileResourceMgr; }

    virtual int32_t AddResource(INLEResource* resource) = 0;
    virtual int32_t RemoveResource(INLEResource* resource) = 0;
    // Writes the list of imported media files.
    virtual int32_t SaveList() = 0;
    // 1 for the picture-in-picture objects manager, 0 for the imported media files.
    virtual int32_t GetPIPFlag(int32_t* flag) = 0;

protected:
    ~IAVFileResourceMgr() = default;
};
