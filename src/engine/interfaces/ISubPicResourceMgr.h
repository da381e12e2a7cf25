// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLEResourceMgr;

inline constexpr GUID IID_ISubPicResourceMgr = {
    0xaf406755, 0x8b33, 0x4af8, {0xb0, 0x2f, 0x35, 0x4e, 0x89, 0xd3, 0x19, 0x30}};

// The overlay manager (kind 5), which also hands out the mask manager.
class ISubPicResourceMgr : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ISubPicResourceMgr; }

    virtual int32_t GetMaskManager(INLEResourceMgr** manager) = 0;

protected:
    ~ISubPicResourceMgr() = default;
};
