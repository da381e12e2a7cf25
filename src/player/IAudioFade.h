// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IAudioFade = {0x1abfc96f, 0xebde, 0x4cb4, {0x8f, 0xeb, 0x9e, 0x4c, 0x40, 0x1c, 0x9f, 0x4c}};

// The fade of a sound stream: it rises from silence over its first milliseconds and falls to
// silence over its last. 0 (the default) is no fade.
class IAudioFade : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IAudioFade; }

    // Milliseconds, 0 to kMaximumFade; NLE_INVALID_ARG otherwise.
    virtual int32_t SetFadeIn(int64_t milliseconds) = 0;
    virtual int64_t GetFadeIn() = 0;
    virtual int32_t SetFadeOut(int64_t milliseconds) = 0;
    virtual int64_t GetFadeOut() = 0;

    static constexpr int64_t kMaximumFade = 600'000;

protected:
    ~IAudioFade() = default;
};
