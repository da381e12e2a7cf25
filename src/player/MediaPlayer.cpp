// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/MediaPlayer.h"

#include "engine/com/ComPtr.h"
#include "engine/com/WideString.h"
#include "player/MltPlayback.h"
#include "player/PlayerViewManager.h"

namespace playback {

namespace {

// A moment on the monotonic clock, given in microseconds.
PlayClock::Clock::time_point monotonicMoment(int64_t us)
{
    // The count starts at the epoch of PlayClock::Clock, so callers must take it from that same
    // clock.
    return PlayClock::Clock::time_point(std::chrono::microseconds(us));
}

}  // namespace

MediaPlayer::MediaPlayer() : _playback(MltPlayback::create()) {}

MediaPlayer::~MediaPlayer()
{
    // Called outright because views may still share the playback, whose own destructor would then
    // run later. It clears the callback before it stops the threads.
    _playback->shutdown();
}

// Seconds, the longer of picture and sound. It is worked out anew on the main thread; other
// threads get the last value stored.
double MediaPlayer::GetLength()
{
    return _playback->length();
}

int32_t MediaPlayer::SetPlayWindow(double begin, double length)
{
    _playback->setWindow(begin, length);
    return NLE_OK;
}

// Reports are made under the lock this takes: once it returns the old callback is no longer
// running, and a callback must not call it itself.
int32_t MediaPlayer::SetCallback(PlayMsgCallbackFunction callback, void* user)
{
    _playback->setCallback(callback, user);
    return NLE_OK;
}

int32_t MediaPlayer::GetViewManager(IPlayerViewManager** manager)
{
    return handOut(makeCom<PlayerViewManager>(_playback), manager);
}

int32_t MediaPlayer::GetState()
{
    return _playback->state();
}

int32_t MediaPlayer::Stop()
{
    _playback->stop();
    return NLE_OK;
}

// NLE_OK means only that the request was taken: without streams, or when already playing, nothing
// happens. Off the main thread, the transport calls are handed over and take effect later.
int32_t MediaPlayer::Play()
{
    _playback->play();
    return NLE_OK;
}

int32_t MediaPlayer::Pause()
{
    _playback->pause();
    return NLE_OK;
}

int32_t MediaPlayer::Resume()
{
    _playback->resume();
    return NLE_OK;
}

// The flag changes nothing; a time past the window goes to its last frame.
int32_t MediaPlayer::Seek(double time, bool)
{
    _playback->seek(time);
    return NLE_OK;
}

int32_t MediaPlayer::StepForward()
{
    _playback->stepForward();
    return NLE_OK;
}

// If the moment has passed once the graph is ready, playing starts at the frame due by then, not
// at `time`.
int32_t MediaPlayer::PlayInStep(double time, int64_t momentUs)
{
    _playback->playInStep(time, monotonicMoment(momentUs));
    return NLE_OK;
}

int32_t MediaPlayer::GetPositionAt(int64_t momentUs, double* seconds)
{
    // Empty unless a run is playing and its clock has started; `seconds` is then left unwritten.
    const std::optional<double> position = _playback->positionAt(monotonicMoment(momentUs));
    if (!position || !seconds)
        return NLE_FAIL;
    *seconds = *position;
    return NLE_OK;
}

int32_t MediaPlayer::Redraw(int32_t what)
{
    if (what != kRedrawCurrentFrame)
        return NLE_INVALID_ARG;
    _playback->redraw();
    return NLE_OK;
}

int32_t MediaPlayer::Snapshot(const NLESnapshotParams* params, const wchar_t* path)
{
    if (!params || !path)
        return NLE_INVALID_ARG;
    // Saves the picture last shown, on the calling thread, and fails when there is none yet.
    return _playback->snapshot(stringWithWCharString(path)) ? NLE_OK : NLE_FAIL;
}

int32_t MediaPlayer::SaveFullPicture(const wchar_t* path, std::function<void(int32_t)> done)
{
    if (!path || !done)
        return NLE_INVALID_ARG;
    // `done` is called later on the main thread, and only if this returned NLE_OK.
    const bool started = _playback->saveFullPicture(
        stringWithWCharString(path), [done = std::move(done)](bool written) { done(written ? NLE_OK : NLE_FAIL); });
    return started ? NLE_OK : NLE_FAIL;
}

int32_t MediaPlayer::RenderStill(IMediaStream* stream, double time, const std::shared_ptr<FrameSink>& sink)
{
    if (!stream || !sink)
        return NLE_INVALID_ARG;
    // The still is made later and may not come at all, for instance while the player is playing,
    // so NLE_OK does not promise a picture.
    _playback->renderStill(stream, time, sink);
    return NLE_OK;
}

int32_t MediaPlayer::SetInput(IMediaStream* stream)
{
    _playback->setAudioStream(stream);
    return NLE_OK;
}

}  // namespace playback
