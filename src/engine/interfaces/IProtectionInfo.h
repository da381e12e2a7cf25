// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IProtectionInfo = {
    0x5d0e3c9a, 0x41b7, 0x4e58, {0x9c, 0x2f, 0x7a, 0x63, 0x18, 0xe4, 0xb0, 0x5d}};

// Whether a media file can be read without a key (QueryInterface on the media information of
// any media file).
class IProtectionInfo : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IProtectionInfo; }

    // 1 when its pictures or sound are locked: a copy-protected DVD title (CSS) or a movie
    // whose tracks are encrypted; else 0.
    virtual int32_t IsProtected() = 0;

protected:
    ~IProtectionInfo() = default;
};
