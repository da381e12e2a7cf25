// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IPCText = {0x32a34adf, 0x0229, 0x45ea, {0x90, 0x67, 0xbe, 0xa4, 0x15, 0x3b, 0x4f, 0xad}};

// A line of text drawn over a picture stream (the title renderer's drawing: the font size is
// for the preview's reference height of 306 pixels, the centre in percent of the picture). No
// text (the default) draws nothing.
class IPCText : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IPCText; }

    virtual int32_t SetText(const wchar_t* text) = 0;
    // The text; valid until the next SetText.
    virtual int32_t GetText(const wchar_t** text) = 0;
    // A family of at most 31 characters and a size of 1 to 400; NLE_INVALID_ARG otherwise.
    virtual int32_t SetFont(const wchar_t* family, int32_t size) = 0;
    // Packed R + G * 256 + B * 65536.
    virtual int32_t SetColor(uint32_t color) = 0;
    virtual uint32_t GetColor() = 0;
    // The text's centre in percent of the picture, y from the top (default 50, 90).
    virtual int32_t SetPosition(int32_t x, int32_t y) = 0;

protected:
    ~IPCText() = default;
};
