// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaStream;

inline constexpr GUID IID_IVideoOutput = {0xbc247e7b, 0xfb74, 0x429a, {0xb2, 0x8b, 0x0f, 0xfd, 0xa6, 0x2e, 0xbf, 0x4a}};

// What a video effect gives out: its input as processed by the effect.
class IVideoOutput : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoOutput; }

    // The output stream with one reference for the caller; null while there is no input.
    virtual int32_t GetOutput(IMediaStream** stream) = 0;

protected:
    ~IVideoOutput() = default;
};
