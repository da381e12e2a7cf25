// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class QImage;

inline constexpr GUID IID_IVideoCopy = {0x82a8da47, 0x9989, 0x4c50, {0xa1, 0x6b, 0x72, 0x23, 0x4b, 0x0b, 0x06, 0x05}};

// Lets a picture stream through unchanged and keeps a copy of the last picture rendered
// through it (for a preview of what an export writes, for example).
class IVideoCopy : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoCopy; }

    // The last picture, QImage::Format_RGBA8888 at the size it was rendered; NLE_NOT_FOUND
    // and a null picture before the first.
    virtual int32_t GetPicture(QImage* picture) = 0;

protected:
    ~IVideoCopy() = default;
};
