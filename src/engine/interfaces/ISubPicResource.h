// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"
#include "engine/interfaces/IMaskResource.h"

class IMotion;
struct NLEMotionSegment;
class INLEResource;
class IThumbnail;

struct NLEChromaKey {
    int32_t enabled;
    int32_t reserved;
    int32_t color;
    int32_t intensity;
    friend bool operator==(const NLEChromaKey&, const NLEChromaKey&) = default;
};

struct NLEOverlayBorder {
    int32_t enabled;
    int32_t distance;
    int32_t reserved1;
    int32_t opacity;
    int32_t startColor;
    int32_t endColor;
    int32_t reserved2;
    friend bool operator==(const NLEOverlayBorder&, const NLEOverlayBorder&) = default;
};

struct NLEOverlayShadow {
    int32_t enabled;
    int32_t distance;
    int32_t reserved1;
    int32_t opacity;
    int32_t color;
    int32_t reserved2;
    friend bool operator==(const NLEOverlayShadow&, const NLEOverlayShadow&) = default;
};
static_assert(sizeof(NLEChromaKey) == 16 && sizeof(NLEOverlayBorder) == 28 && sizeof(NLEOverlayShadow) == 24);

inline constexpr GUID IID_ISubPicResource = {
    0xedfc46b5, 0xe3f1, 0x471b, {0xb8, 0x60, 0xf3, 0x63, 0x72, 0x99, 0x8d, 0x48}};

// The look of a picture-in-picture clip (QueryInterface on the clip, kinds NLE_CLIP_PIP_VIDEO
// and NLE_CLIP_PIP_IMAGE): motion, mask, chroma key, border and shadow. Everything lives in the
// clip (its settings store, so it is saved, loaded and cloned with it): a library motion is
// copied into the clip, a library mask is referred to with a placement of the clip's own, and
// the library's shared items are never written. Colours are packed R + G*256 + B*65536.
// Records are clamped to their ranges when set (see engine::PipSettings).
class ISubPicResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ISubPicResource; }

    // The size of the clip's picture; NLE_NOT_FOUND when its resource does not tell.
    virtual int32_t GetSourceSize(int32_t* width, int32_t* height) = 0;
    virtual int32_t SetChromaKey(NLEChromaKey key) = 0;
    virtual int32_t GetChromaKey(NLEChromaKey* key) = 0;
    virtual int32_t SetBorder(NLEOverlayBorder border) = 0;
    virtual int32_t GetBorder(NLEOverlayBorder* border) = 0;
    virtual int32_t SetShadow(NLEOverlayShadow shadow) = 0;
    virtual int32_t GetShadow(NLEOverlayShadow* shadow) = 0;
    // A library mask (kind NLE_RESOURCE_MASK) with its default placement; null removes the mask.
    virtual int32_t SetMask(INLEResource* mask) = 0;
    // The library mask (null and NLE_NOT_FOUND without one).
    virtual int32_t GetMask(INLEResource** mask) = 0;
    // Copies a library motion (kind NLE_RESOURCE_MOTION) into the clip; null gives the clip
    // the default placement of its own.
    virtual int32_t SetMotion(INLEResource* motion) = 0;
    // The clip's own motion: its segments are the clip's to change.
    virtual int32_t GetMotion(IMotion** motion) = 0;
    // The clip's picture with the chroma key applied (keyed pixels transparent).
    virtual int32_t GetChromaKeyPreview(IThumbnail** preview) = 0;
    // The clip's placement of its mask (fractions of the clip's picture); NLE_NOT_FOUND
    // without a mask.
    virtual int32_t SetMaskRecord(NLEMaskRecord record) = 0;
    virtual int32_t GetMaskRecord(NLEMaskRecord* record) = 0;
    // The library motion the clip's motion was copied from (null and NLE_NOT_FOUND when the
    // clip has a placement of its own).
    virtual int32_t GetMotionResource(INLEResource** motion) = 0;
    // Gives the clip a motion of its own: `count` segments (at least one; refused when a number
    // is not finite or a size negative), remembered as copied from `from` (may be null).
    virtual int32_t SetMotionSegments(INLEResource* from, const NLEMotionSegment* segments, int32_t count) = 0;

protected:
    ~ISubPicResource() = default;
};
