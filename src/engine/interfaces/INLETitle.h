// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class INLEResource;
class INLETextBlock;
class IThumbnail;

// Caption layout, kept and copied whole by the model.
struct NLECaptionInfo {
    uint8_t data[272];
};

struct NLETitleEffectParam {
    int32_t x;  // centre, percent of the frame width
    int32_t y;  // centre, percent of the frame height from the top
    uint8_t data[28];
};
static_assert(sizeof(NLECaptionInfo) == 272 && sizeof(NLETitleEffectParam) == 36);

inline constexpr GUID IID_INLETitle = {0xed5cec86, 0xfe65, 0x4916, {0xad, 0xff, 0x04, 0xb6, 0xd8, 0x3f, 0x5e, 0x61}};

// One title of a caption: its records, its text and its motion.
class INLETitle : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLETitle; }

    virtual int32_t SetCaptionInfo(const NLECaptionInfo& info) = 0;
    virtual int32_t GetCaptionInfo(NLECaptionInfo* info) = 0;
    virtual int32_t GetTextBlock(INLETextBlock** block) = 0;
    virtual int32_t SetEffectParam(const NLETitleEffectParam& param) = 0;
    virtual int32_t GetEffectParam(NLETitleEffectParam* param) = 0;
    // The title's motion resource (null clears it); the resource also offers IMotion.
    virtual int32_t SetMotion(INLEResource* motion) = 0;
    virtual int32_t GetMotion(INLEResource** motion) = 0;
    // Renders the title alone, as it is drawn on a picture of frameWidth by frameHeight
    // pixels, and hands out the picture (just large enough for the title; 1 by 1 and
    // transparent when there is nothing to draw).
    virtual int32_t RenderImage(int32_t frameWidth, int32_t frameHeight, IThumbnail** image) = 0;

protected:
    ~INLETitle() = default;
};
