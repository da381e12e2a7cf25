// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class QImage;

inline constexpr GUID IID_IVideoFrameSource = {
    0x12cd62af, 0x7f5d, 0x40c9, {0x89, 0xc8, 0xdc, 0xba, 0x55, 0x28, 0x0c, 0x92}};

// The pictures of a stream. Asked for with QueryInterface on an IMediaStream; offered only
// when a renderer is attached to the engine (see StreamRendering.h).
class IVideoFrameSource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoFrameSource; }

    // The picture of the 40 ms frame that holds `time` (milliseconds from the stream's start),
    // `width` by `height` pixels in QImage::Format_RGBA8888; 0 by 0 asks for the program's
    // render size. A time outside the stream answers NLE_OUT_OF_RANGE and a null picture.
    virtual int32_t GetPicture(int64_t time, int32_t width, int32_t height, QImage* picture) = 0;

protected:
    ~IVideoFrameSource() = default;
};
