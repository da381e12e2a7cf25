// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IIFOInfo = {0xe55fe761, 0x24a3, 0x4cbf, {0xa8, 0x6a, 0x9b, 0x6f, 0xd3, 0x25, 0x0c, 0xd6}};

// DVD title information (QueryInterface on the media information of a DVD file).
class IIFOInfo : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IIFOInfo; }

    // 1 when the title is copy-protected (CSS), else 0.
    virtual int32_t IsCopyProtected() = 0;

protected:
    ~IIFOInfo() = default;
};
