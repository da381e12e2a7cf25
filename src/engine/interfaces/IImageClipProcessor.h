// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLEResource;

inline constexpr GUID IID_IImageClipProcessor = {
    0xd3bc4157, 0xe1c5, 0x4758, {0xa6, 0x64, 0xe1, 0xc4, 0x48, 0xa7, 0xe3, 0x22}};
inline constexpr GUID IID_IImageClip = IID_IImageClipProcessor;

// The motion (pan and zoom) of an image clip (QueryInterface on the clip with
// IID_IImageClipProcessor, also known as IID_IImageClip).
class IImageClipProcessor : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IImageClipProcessor; }

    // Null clears the motion.
    virtual int32_t SetMotion(INLEResource* motion) = 0;
    virtual int32_t GetMotion(INLEResource** motion) = 0;

protected:
    ~IImageClipProcessor() = default;
};
