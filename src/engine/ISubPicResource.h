#pragma once

#include "engine/ComTypes.h"

class IMotion;
class INLEResource;
class IThumbnail;

struct NLEChromaKey {
    int32_t enabled;
    int32_t reserved;
    int32_t color;
    int32_t intensity;
};

struct NLEOverlayBorder {
    int32_t enabled;
    int32_t distance;
    int32_t reserved1;
    int32_t opacity;
    int32_t startColor;
    int32_t endColor;
    int32_t reserved2;
};

struct NLEOverlayShadow {
    int32_t enabled;
    int32_t distance;
    int32_t reserved1;
    int32_t opacity;
    int32_t color;
    int32_t reserved2;
};
static_assert(sizeof(NLEChromaKey) == 16 && sizeof(NLEOverlayBorder) == 28
              && sizeof(NLEOverlayShadow) == 24);

inline constexpr GUID IID_ISubPicResource = {0xedfc46b5, 0xe3f1, 0x471b, {0xb8, 0x60, 0xf3, 0x63, 0x72, 0x99, 0x8d, 0x48}};

// The overlay of a picture-in-picture clip (QueryInterface on the clip's resource): chroma key,
// border, shadow, mask and motion. Colours are packed R + G*256 + B*65536.
class ISubPicResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ISubPicResource; }

    virtual int32_t GetSourceSize(int32_t* width, int32_t* height) = 0;
    virtual int32_t SetChromaKey(NLEChromaKey key) = 0;
    virtual int32_t GetChromaKey(NLEChromaKey* key) = 0;
    virtual int32_t SetBorder(NLEOverlayBorder border) = 0;
    virtual int32_t GetBorder(NLEOverlayBorder* border) = 0;
    virtual int32_t SetShadow(NLEOverlayShadow shadow) = 0;
    virtual int32_t GetShadow(NLEOverlayShadow* shadow) = 0;
    // A mask resource (it also offers IMaskResource); null removes the mask.
    virtual int32_t SetMask(INLEResource* mask) = 0;
    virtual int32_t GetMask(INLEResource** mask) = 0;
    virtual int32_t SetMotion(INLEResource* motion) = 0;
    virtual int32_t GetMotion(IMotion** motion) = 0;
    virtual int32_t GetChromaKeyPreview(IThumbnail** preview) = 0;

protected:
    ~ISubPicResource() = default;
};
