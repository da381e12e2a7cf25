// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IVideoResizer = {
    0xaac40827, 0xa2e6, 0x425f, {0x87, 0x39, 0x7d, 0xab, 0xb5, 0x68, 0xf8, 0xa5}};

// The size of the pictures a stream gives out and how its picture is laid into them.
class IVideoResizer : public IUnknown {
public:
    enum Mode : int32_t {
        Fit = 0,      // whole, with black bars (the default)
        Fill = 1,     // filling the picture, the overflow cut off
        Stretch = 2,  // filling the picture, its shape changed
    };

    static constexpr const GUID& iid() { return IID_IVideoResizer; }

    // Pixels; 0 by 0 (the default) keeps the size a reader asks for. NLE_INVALID_ARG for a size
    // no picture can have.
    virtual int32_t SetOutputSize(int32_t width, int32_t height) = 0;
    virtual int32_t GetOutputSize(int32_t* width, int32_t* height) = 0;
    virtual int32_t SetResizeMode(int32_t mode) = 0;
    virtual int32_t GetResizeMode() = 0;

protected:
    ~IVideoResizer() = default;
};
