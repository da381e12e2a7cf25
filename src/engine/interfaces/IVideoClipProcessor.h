// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <cstddef>

// Crop in source pixels; all four 0 means no crop.
struct NLECropRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    friend bool operator==(const NLECropRect&, const NLECropRect&) = default;
};

// Tilt-shift band, in percent of the frame (y from the top); angle in degrees 0 to 179.
struct tagTiltShiftStruct {
    int32_t centerX;
    int32_t centerY;
    int32_t distance;
    int32_t angle;
    int32_t reserved;
    friend bool operator==(const tagTiltShiftStruct&, const tagTiltShiftStruct&) = default;
};

#pragma pack(push, 4)
// One area of a static mosaic, as fractions of the frame.
struct NLEMosaicArea {
    int32_t blockSize;  // 20 by default
    int32_t inUse;
    double centerX;  // 0.5
    double centerY;  // 0.5
    double width;    // 0.2
    double height;   // 0.2
    friend bool operator==(const NLEMosaicArea&, const NLEMosaicArea&) = default;
};

struct NLEStaticMosaic {
    int32_t enabled;
    NLEMosaicArea areas[10];
    friend bool operator==(const NLEStaticMosaic&, const NLEStaticMosaic&) = default;
};
#pragma pack(pop)
static_assert(sizeof(tagTiltShiftStruct) == 20 && sizeof(NLEMosaicArea) == 40 && sizeof(NLEStaticMosaic) == 404
              && offsetof(NLEMosaicArea, centerX) == 8);

inline constexpr GUID IID_IVideoClipProcessor = {
    0x17658e7a, 0xac10, 0x485f, {0x93, 0xc3, 0xd6, 0x42, 0x86, 0xde, 0x25, 0xbf}};

// Picture settings of a video, image or picture-in-picture clip (QueryInterface on the clip).
// Values out of range are clamped (ranges in ClipSettings.h); a speed that is no number is
// refused.
class IVideoClipProcessor : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoClipProcessor; }

    virtual int32_t GetBrightness(int32_t* value) = 0;
    virtual int32_t GetSaturation(int32_t* value) = 0;
    virtual int32_t GetContrast(int32_t* value) = 0;
    virtual int32_t GetCropRect(NLECropRect* rect) = 0;
    // Bit 1 mirrors left to right, bit 2 top to bottom.
    virtual int32_t GetMirrorFlags() = 0;
    // Degrees clockwise: 0, 90, 180 or 270.
    virtual int32_t GetRotation(int32_t* degrees) = 0;
    virtual int32_t SetBrightness(int32_t value) = 0;
    virtual int32_t SetSaturation(int32_t value) = 0;
    virtual int32_t SetContrast(int32_t value) = 0;
    virtual int32_t SetCropRect(NLECropRect rect) = 0;
    virtual int32_t SetMirrorFlags(int32_t flags) = 0;
    virtual int32_t SetRotation(int32_t degrees) = 0;
    virtual int32_t SetSpeed(double factor) = 0;
    virtual int32_t GetSpeed(double* factor) = 0;
    virtual int32_t SetHue(int32_t value) = 0;
    virtual int32_t GetHue(int32_t* value) = 0;
    // Face-off: style 0 off, 1 mosaic, 2 image; the image path is used by style 2.
    virtual int32_t SetFaceOff(int32_t style, int32_t blockSize, const wchar_t* imagePath) = 0;
    virtual int32_t GetFaceOff(int32_t* style, int32_t* blockSize, const wchar_t** imagePath) = 0;
    virtual int32_t SetTiltShift(bool enabled, const tagTiltShiftStruct* tiltShift) = 0;
    virtual int32_t GetTiltShift(bool* enabled, tagTiltShiftStruct* tiltShift) = 0;
    virtual int32_t SetDrift(bool enabled, double step, double length) = 0;
    virtual int32_t GetDrift(bool* enabled, double* step, double* length) = 0;
    virtual int32_t SetStaticMosaic(const NLEStaticMosaic* mosaic) = 0;
    virtual int32_t GetStaticMosaic(NLEStaticMosaic* mosaic) = 0;

protected:
    ~IVideoClipProcessor() = default;
};
