// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

struct NLEPointF {
    float x;
    float y;
    friend bool operator==(const NLEPointF&, const NLEPointF&) = default;
};

struct NLESizeF {
    float width;
    float height;
};

struct NLEMotionSegment {
    int32_t reserved1;
    float startWidth;
    float startHeight;
    int32_t startAngle;
    int32_t reserved2[2];
    float endWidth;
    float endHeight;
    int32_t endAngle;
    int32_t reserved3;
    NLEPointF points[4];  // start, two control points, end
    friend bool operator==(const NLEMotionSegment&, const NLEMotionSegment&) = default;
};
static_assert(sizeof(NLEMotionSegment) == 72);

inline constexpr GUID IID_IMotion = {0xeecb037c, 0xc598, 0x46ec, {0xb2, 0x9a, 0xec, 0xa3, 0x69, 0x55, 0x98, 0x52}};

// A motion path: key points joined by segments (a motion with n key points has n - 1
// segments). Sizes are fractions of the frame, points fractions with y from the top.
class IMotion : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMotion; }

    virtual int32_t GetKeyPointCount(int32_t* count) = 0;
    virtual int32_t GetSegment(int32_t index, NLEMotionSegment* segment) = 0;
    virtual int32_t SetSegment(int32_t index, const NLEMotionSegment& segment) = 0;
    // The place, size and angle (degrees) at `frame` of `frameCount` frames.
    virtual int32_t GetStateAt(int64_t frame, int64_t frameCount, NLEPointF* center, NLESizeF* size, double* angle) = 0;

protected:
    ~IMotion() = default;
};
