// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaStream;

inline constexpr GUID IID_IVideoInput = {0x3c77375c, 0x8c84, 0x4dff, {0x8c, 0x29, 0x97, 0xc8, 0xef, 0x78, 0xcb, 0x97}};

// Where a picture stream goes in: a video effect.
class IVideoInput : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoInput; }

    // Takes `stream` (a reference of its own) in place of the current input; null detaches.
    virtual int32_t SetInput(IMediaStream* stream) = 0;

protected:
    ~IVideoInput() = default;
};
