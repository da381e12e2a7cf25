// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IFontLibrary = {0x04ed6bb3, 0xee39, 0x4151, {0x90, 0x30, 0xb8, 0x7d, 0xe6, 0x32, 0x08, 0xc2}};

// The font families titles can use. Made by GetFontLibrary.
class IFontLibrary : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IFontLibrary; }

    virtual int32_t GetFamilyCount() = 0;
    // Writes the family name, zero-terminated, into `buffer` of `capacity` wide characters;
    // fails (and writes an empty name) when it does not fit.
    virtual int32_t GetFamilyName(int32_t index, wchar_t* buffer, int32_t capacity) = 0;

protected:
    ~IFontLibrary() = default;
};
