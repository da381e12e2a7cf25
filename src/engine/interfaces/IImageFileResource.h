// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IImageFileResource = {
    0xfa5aa788, 0xde66, 0x4564, {0xa4, 0x80, 0xe8, 0x67, 0xea, 0xc8, 0xf7, 0xd4}};

// The picture size of an image resource (QueryInterface on the resource).
class IImageFileResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IImageFileResource; }

    virtual int32_t GetImageSize(int32_t* width, int32_t* height) = 0;

protected:
    ~IImageFileResource() = default;
};
