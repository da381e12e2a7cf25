// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComObject.h"
#include "engine/com/ComPtr.h"
#include "player/CAudioEffectStream.h"
#include "player/CVideoEffectStream.h"
#include "player/IMediaPlayer.h"
#include "player/IPlayerView.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QVariantMap>

#include <optional>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class IMediaStream;
class QWidget;

namespace playback {
class PlayerSurface;
}

// The program's playback object: the engine's media player with an audio chain (volume, then
// format conversion to stereo 44.1 kHz) and a video chain (25 frames per second) in front of
// it, one view of the player in a host widget, and the player's position in seconds on the
// 40 ms frame grid.
//
// The engine reports positions and the end of a stream on its own threads through
// PlayMsgCallback; the rounding and clamping happen there, and progressChanged, like
// kPlayerDidStopKey (once per play that reaches the end), is always signalled on the main
// thread, queued; only a pause on the main thread signals the position it stops on at once.
// Everything else is called on the main thread. Owners call releasePlayer() before they let go
// (the destructor does it too); it stops the engine and waits for its threads.
class MyPlayer : public QObject {
    Q_OBJECT

public:
    explicit MyPlayer(QObject* parent = nullptr);
    ~MyPlayer() override;

    // --- Creation and views ---
    // Makes the player's view in `view` at `rect` in place of any earlier one; its id, or 0
    // when no view could be made.
    uint32_t createOriginPlayer(const QRect& rect, QWidget* view);
    // The surface of the view with `viewId` (any player's), or null.
    playback::PlayerSurface* playerView(uint32_t viewId) const;
    // The surface of this player's own view, or null (also once the player is released).
    playback::PlayerSurface* nativeView() const;
    void setFrame(const QRect& rect);
    void fillBlack();
    void setCrop(bool crop);
    void setPlayerCrop(int left, int top, int right, int bottom);
    // Stops the engine and releases it, its view, its input and the chains. Safe to call twice.
    void releasePlayer();
    // Until this player's view shows a picture of its own, it shows the first picture of its
    // window as `built` renders it, when `built` has the graph of the same stream ready (the
    // main preview's player of the timeline): building its own graph takes a while.
    void showFirstPictureFrom(MyPlayer& built);

    // --- Streams ---
    // A stream dictionary (kVideoStreamKey, kAudioStreamKey, kStreamTypeKey, kResourceTypeKey).
    void setResource(const QVariantMap& resource);
    // The stream under `key` of a stream dictionary, or null.
    static IMediaStream* streamOf(const QVariantMap& resource, const QString& key);
    // The picture stream and the sound stream played together; either may be null.
    struct Streams {
        IMediaStream* video = nullptr;
        IMediaStream* audio = nullptr;
    };
    bool setMediaStream(const Streams& streams);
    void setNULLStream();
    void setAudioStreamNULL();
    bool isAudioStreamNULL() const { return _isAudioNULL; }
    // Keeps `stream` among the last four given.
    void addStream(IMediaStream* stream);
    const QList<std::shared_ptr<ComObject>>& streamArray() const { return _streamArray; }

    // --- Transport ---
    void play();
    // Plays from `time` with that time due at `momentUs` on the monotonic clock, and in step
    // with that clock from then on (IMediaPlayer::PlayInStep).
    void playInStep(double time, int64_t momentUs);
    // The position in seconds that playing has due at `momentUs` on that clock; none while it
    // does not play.
    std::optional<double> positionAt(int64_t momentUs) const;
    void pause();
    void resume();
    void stop();
    // Virtual so that a subclass can refine or watch seeking.
    virtual void seek(double time);
    void backward();
    void forward();
    void stopToFirstFrame();
    void stopToBlackFrame();
    void update();
    bool isPlay() const;
    bool isPause() const;
    bool isStop() const;
    int playStatus() const;

    // --- Play window and position (seconds) ---
    void setPlayTime(double begin, double length);
    double length() const;
    double getOriginLength() const;
    double getPlayBeginTime() const { return _playBegin; }
    double playBegin() const { return _playBegin; }
    double progress() const { return progress_; }
    void setProgress(double time);
    // A hook: a subclass may take the position itself; reached from the engine's thread too.
    virtual void setProgressTime(double time);
    void setPlaySegmentTime(double time);
    // Milliseconds on the 40 ms grid: halves up for positive values, toward zero for negative.
    static int64_t adjustValueToFrameNumber(int64_t milliseconds);
    void adjustTimeInSegmentArray(double time);
    void checkAndFixProgress();
    void progressTimeDidChanged();
    void setBlackFrame(bool black);
    int volume() const;
    void setVolume(int volume);
    // Writes the shown picture, at the size shown, to `path` as PNG; the engine's result
    // (NLE_OK on success). The eyedropper picks colours from it as they are on screen.
    int32_t snapshot(const QString& path);
    // Writes the frame shown to `path` as PNG at the picture's full size, rendered on another
    // thread; `done` gets the result on the main thread. NLE_FAIL at once, and no call of
    // `done`, when nothing is shown.
    int32_t saveFullPicture(const QString& path, std::function<void(int32_t)> done);
    void disablePlayerCallBack(bool off);
    void disablePlayerUpdate(bool disable) { setDisableUpdatePlayer(disable); }
    void setDisableUpdatePlayer(bool disable) { _disableUpdatePlayer = disable; }
    bool disableUpdatePlayer() const { return _disableUpdatePlayer; }

    // --- Properties ---
    // Times in seconds read in pairs (start, end, start, end, ...).
    QList<double> playSegmentArray() const;
    void setPlaySegmentArray(const QList<double>& segments);
    bool accurate() const { return _accurate; }
    void setAccurate(bool accurate) { _accurate = accurate; }
    bool fakeStop() const { return _fakeStop; }
    void setFakeStop(bool fakeStop) { _fakeStop = fakeStop; }
    bool autoSeekTo0() const { return _autoSeekTo0; }
    void setAutoSeekTo0(bool autoSeekTo0) { _autoSeekTo0 = autoSeekTo0; }

    // A hook: the end of the stream; reached from the engine's thread.
    virtual void playerWillStop();

signals:
    // The position changed (main thread; not while disableUpdatePlayer is set).
    void progressChanged(double progress);
    void lengthChanged(double length);

private:
    void postProgressTimeDidChanged();

    uint32_t originIdVPView_ = 0;
    ComPtr<IMediaPlayer> pMediaPlayer_;
    ComPtr<IPlayerView> pPlayerView_;
    ComPtr<IMediaStream> _pictureStream;  // what the view shows
    ComPtr<IAudioInput> pPlayerInput_;
    QList<std::shared_ptr<ComObject>> _streamArray;
    std::unique_ptr<CAudioEffectStream> audioEffectStream_;
    std::unique_ptr<CVideoEffectStream> videoEffectStream_;
    std::atomic<double> progress_{0.0};
    std::atomic<double> _playLength{0.0};
    std::atomic<double> _playBegin{0.0};
    std::atomic<bool> _isPlay{false};
    bool _fakeStop = true;
    mutable std::mutex _segmentMutex;
    QList<double> _playSegmentArray;
    std::atomic<bool> _accurate{true};
    bool _isAudioNULL = false;
    std::atomic<bool> _autoSeekTo0{true};
    std::atomic<bool> _isSeek{false};
    bool _enableVideoEffectStream = false;
    std::atomic<bool> _disableUpdatePlayer{false};
};

// The engine's report function for a MyPlayer (the user pointer): positions and the end of
// the stream. Returns 0.
int32_t PlayMsgCallback(void* user, uint32_t message, uint32_t first, intptr_t second);
