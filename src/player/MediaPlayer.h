// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "player/IAudioInput.h"
#include "player/IMediaPlayer.h"

#include <memory>

namespace playback {

class MltPlayback;

// The engine's media player (CLSID_CMediaPlayer): IMediaPlayer and its sound input over an
// MltPlayback, which it shares with the views its view manager makes. Releasing the player
// stops playing and joins its threads, whatever views remain.
class MediaPlayer final : public engine::ComBase<IMediaPlayer, IAudioInput> {
public:
    MediaPlayer();
    ~MediaPlayer() override;

    double GetLength() override;
    int32_t SetPlayWindow(double begin, double length) override;
    int32_t SetCallback(PlayMsgCallbackFunction callback, void* user) override;
    int32_t GetViewManager(IPlayerViewManager** manager) override;
    int32_t GetState() override;
    int32_t Stop() override;
    int32_t Play() override;
    int32_t Pause() override;
    int32_t Resume() override;
    int32_t Seek(double time, bool accurate) override;
    int32_t StepForward() override;
    int32_t PlayInStep(double time, int64_t momentUs) override;
    int32_t GetPositionAt(int64_t momentUs, double* seconds) override;
    int32_t Redraw(int32_t what) override;
    int32_t Snapshot(const NLESnapshotParams* params, const wchar_t* path) override;
    int32_t SaveFullPicture(const wchar_t* path, std::function<void(int32_t)> done) override;
    int32_t RenderStill(IMediaStream* stream, double time, const std::shared_ptr<FrameSink>& sink) override;

    int32_t SetInput(IMediaStream* stream) override;

private:
    const std::shared_ptr<MltPlayback> _playback;
};

}  // namespace playback
