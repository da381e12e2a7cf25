// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"
#include "engine/interfaces/IVideoClipProcessor.h"

inline constexpr GUID IID_IVideoCrop = {0x1ce07368, 0x09f9, 0x4c61, {0xab, 0xdc, 0x6b, 0x0b, 0xbf, 0xa8, 0x91, 0x15}};

// The crop of a picture stream: the part of the picture inside the rectangle, in pixels of the
// picture as the stream describes it (IStreamInfo), enlarged to fit the frame with its shape
// kept. All four edges 0 (the default) is no crop.
class IVideoCrop : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoCrop; }

    // NLE_INVALID_ARG for a rectangle that is not all 0 and has no area.
    virtual int32_t SetCropRect(NLECropRect rect) = 0;
    virtual int32_t GetCropRect(NLECropRect* rect) = 0;

protected:
    ~IVideoCrop() = default;
};
