// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IVideoCompositonItem = {
    0xb890bf6e, 0xdfbd, 0x421c, {0xbc, 0x6d, 0x24, 0x8f, 0xce, 0xbd, 0xea, 0xd8}};

// Where a layer of the picture goes, fractions of the frame (y from the top).
struct NLERectF {
    float x;
    float y;
    float width;
    float height;
};

// One layer of a compositor (IVideoCompositor): the picture stream given to its IVideoInput,
// drawn into a rectangle of the frame at an opacity. It gives no output of its own.
class IVideoCompositonItem : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoCompositonItem; }

    // NLE_INVALID_ARG for a rectangle without area or one that is not finite. The default is
    // the whole frame.
    virtual int32_t SetRect(NLERectF rect) = 0;
    virtual int32_t GetRect(NLERectF* rect) = 0;
    // Percent, 0 to 100 (the default).
    virtual int32_t SetOpacity(int32_t percent) = 0;
    virtual int32_t GetOpacity() = 0;

protected:
    ~IVideoCompositonItem() = default;
};
