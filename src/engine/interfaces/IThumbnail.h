// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/BitmapInfoHeader.h"
#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IThumbnail = {0x0025ed72, 0xc960, 0x4ed6, {0xa6, 0xd8, 0x33, 0x45, 0x86, 0x40, 0xea, 0x41}};

// A picture handed out by the engine: a resource's thumbnail, a chroma-key preview, a
// rendered title.
class IThumbnail : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IThumbnail; }

    // The bitmap stays valid while the object lives.
    virtual int32_t GetBitmap(const BitmapInfoHeader** header, const uint8_t** bits) = 0;

protected:
    ~IThumbnail() = default;
};
