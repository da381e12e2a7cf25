// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"
#include "player/NLERect.h"

class IMediaStream;
class QWidget;

namespace playback {
class PlayerSurface;
}

inline constexpr GUID IID_IPlayerView = {0xf67f94d3, 0xecc6, 0x44df, {0xb9, 0xc4, 0xc9, 0x1b, 0xa9, 0x7a, 0x39, 0x81}};

// One picture of a media player inside a host widget. Made by the player's view manager;
// every view of the process has its own id (the first one made is 1).
class IPlayerView : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IPlayerView; }

    // The stream whose pictures the view shows (kPictureStream is the only index); null
    // detaches it. The player plays it together with the sound of its audio input.
    virtual int32_t AttachStream(int32_t index, IMediaStream* stream) = 0;
    // Moves the view's surface into `host` (null takes it out of any widget).
    virtual int32_t SetHostView(QWidget* host) = 0;
    // Places the surface in its host.
    virtual int32_t SetRect(const NLERect* rect) = 0;
    virtual uint32_t GetId() = 0;
    // The widget that paints the pictures (owned by the view); null once its host destroyed it.
    virtual playback::PlayerSurface* GetNativeView() = 0;

    static constexpr int32_t kPictureStream = 1;

protected:
    ~IPlayerView() = default;
};
