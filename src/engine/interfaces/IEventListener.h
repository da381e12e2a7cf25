// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

enum NLEEventKind : int32_t {
    NLE_EVENT_MEDIA_FILE_MISSING = 1,
};

// An engine event. `path` is valid only during the call.
struct NLEEvent {
    int32_t kind;  // NLEEventKind
    int32_t reserved;
    const wchar_t* path;
};

inline constexpr GUID IID_IEventListener = {
    0x58e830b9, 0xe77e, 0x4d3a, {0x9a, 0xd4, 0x26, 0x5a, 0x28, 0x83, 0xf5, 0x35}};

// Receives the engine's events (for example a media file a project load could not find), on
// whatever thread raises them.
class IEventListener : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IEventListener; }

    virtual int32_t OnEvent(IUnknown* sender, const NLEEvent* event) = 0;

protected:
    ~IEventListener() = default;
};
