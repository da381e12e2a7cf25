// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "player/IPlayerView.h"

#include <QPointer>

#include <atomic>
#include <memory>

namespace playback {

class FrameSink;
class MltPlayback;
class PlayerSurface;

// A view of a media player: a PlayerSurface in a host widget, fed by the player's
// MltPlayback. Every view of the process is registered under its id while it lives, so that
// find() answers for any of them; the registry never keeps a view alive. Main thread only.
class PlayerView final : public IPlayerView {
public:
    static ComPtr<PlayerView> create(std::shared_ptr<MltPlayback> playback, QWidget* host, const NLERect* rect);
    // The live view with `id`, or null.
    static ComPtr<PlayerView> find(uint32_t id);

    int32_t QueryInterface(const GUID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    int32_t AttachStream(int32_t index, IMediaStream* stream) override;
    int32_t SetHostView(QWidget* host) override;
    int32_t SetRect(const NLERect* rect) override;
    uint32_t GetId() override { return _id; }
    PlayerSurface* GetNativeView() override;

private:
    PlayerView(std::shared_ptr<MltPlayback> playback, QWidget* host);
    ~PlayerView();

    std::atomic<uint32_t> _references{1};
    const uint32_t _id;
    const std::shared_ptr<MltPlayback> _playback;
    const QPointer<PlayerSurface> _surface;
    const std::shared_ptr<FrameSink> _sink;
};

}  // namespace playback
