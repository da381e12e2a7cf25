// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

// Centre and size as fractions of the frame.
struct NLEMaskRecord {
    int32_t reserved[2];
    float centerX;
    float centerY;
    float width;
    float height;
    friend bool operator==(const NLEMaskRecord&, const NLEMaskRecord&) = default;
};
static_assert(sizeof(NLEMaskRecord) == 24);

inline constexpr GUID IID_IMaskResource = {
    0xdebcd8ac, 0xa0a1, 0x43fe, {0x8d, 0xb6, 0x4a, 0xd4, 0x21, 0xd6, 0x86, 0xe5}};

// The placement of a mask (QueryInterface on a mask resource).
class IMaskResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMaskResource; }

    virtual int32_t SetMaskRecord(NLEMaskRecord record) = 0;
    virtual int32_t GetMaskRecord(NLEMaskRecord* record) = 0;

protected:
    ~IMaskResource() = default;
};
