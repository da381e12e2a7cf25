// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IVolumeSetting = {
    0x1f183c18, 0x64ef, 0x4750, {0x8e, 0x2f, 0xc8, 0xb7, 0xe4, 0xd0, 0x01, 0xb3}};

// The volume effect. Volume is in percent of the stream's own level: 100 leaves the sound as
// it is (the default), 0 is silence, 200 doubles it.
class IVolumeSetting : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVolumeSetting; }

    // NLE_INVALID_ARG for a negative volume or one above kMaximumVolume.
    virtual int32_t SetVolume(int32_t volume) = 0;
    virtual int32_t GetVolume() = 0;

    static constexpr int32_t kMaximumVolume = 400;

protected:
    ~IVolumeSetting() = default;
};
