// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IVideoCompositonItem;

inline constexpr GUID IID_IVideoCompositor = {
    0xd8f13adb, 0x568c, 0x4b24, {0x8c, 0x0c, 0x14, 0x6f, 0x07, 0x7f, 0xf2, 0xac}};

// Lays layers (IVideoCompositonItem) over the picture stream it takes in, the first one lowest.
class IVideoCompositor : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoCompositor; }

    // Adds `item` on top (one reference held); NLE_INVALID_ARG for null or an item it holds.
    virtual int32_t AddItem(IVideoCompositonItem* item) = 0;
    // Puts `item` at `index` (0 lowest, up to the count); NLE_OUT_OF_RANGE for another index.
    virtual int32_t InsertItem(int32_t index, IVideoCompositonItem* item) = 0;
    // The place of `item`, NLE_NOT_FOUND when it holds no such item.
    virtual int32_t IndexOfItem(IVideoCompositonItem* item, int32_t* index) = 0;
    virtual int32_t GetItemCount(int32_t* count) = 0;
    // The item at `index` with one reference for the caller.
    virtual int32_t GetItem(int32_t index, IVideoCompositonItem** item) = 0;
    // Takes `item` out; `index` (may be null) gets where it was. NLE_NOT_FOUND when it holds
    // no such item.
    virtual int32_t RemoveItem(IVideoCompositonItem* item, int32_t* index) = 0;

protected:
    ~IVideoCompositor() = default;
};
