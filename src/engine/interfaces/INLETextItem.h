// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

// Style records; colours are packed R + G*256 + B*65536.
struct sVanFont {
    int32_t size;
    int32_t bold;
    int32_t italic;
    wchar_t name[32];
};

struct sVanFace {
    int32_t enabled;
    uint32_t startColor;
    uint32_t endColor;
    int32_t parameters[3];
};

struct sVanShadow {
    int32_t enabled;
    uint32_t color;
    int32_t parameters[4];
};

struct sVanBorder {
    int32_t enabled;
    int32_t width;
    uint32_t startColor;
    uint32_t endColor;
    int32_t parameters[3];
};
static_assert(sizeof(sVanFont) == 140 && sizeof(sVanFace) == 24 && sizeof(sVanShadow) == 24
              && sizeof(sVanBorder) == 28);

inline constexpr GUID IID_INLETextItem = {0x9d2fb5e6, 0xc15c, 0x475e, {0x85, 0x10, 0xe0, 0xed, 0x57, 0x40, 0x27, 0x27}};

// One text item of a title: text, font, face colour, shadow, border and alignment. The
// getters take the character range (0, 0: the whole item).
class INLETextItem : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLETextItem; }

    virtual int32_t SetText(const wchar_t* text) = 0;
    virtual int32_t SetFont(const sVanFont& font) = 0;
    virtual int32_t SetFace(const sVanFace& face) = 0;
    virtual int32_t SetShadow(const sVanShadow& shadow) = 0;
    virtual int32_t SetBorder(const sVanBorder& border) = 0;
    virtual int32_t SetAlignment(int32_t alignment) = 0;
    virtual int32_t GetFont(int32_t start, int32_t length, sVanFont* font) = 0;
    virtual int32_t GetFace(int32_t start, int32_t length, sVanFace* face) = 0;
    virtual int32_t GetShadow(int32_t start, int32_t length, sVanShadow* shadow) = 0;
    virtual int32_t GetBorder(int32_t start, int32_t length, sVanBorder* border) = 0;
    // 0 left; 1 and 2 as the title renderer defines them.
    virtual int32_t GetAlignment(int32_t start) = 0;
    virtual int32_t GetText(const wchar_t** text) = 0;

protected:
    ~INLETextItem() = default;
};
