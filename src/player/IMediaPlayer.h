// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

class IMediaStream;
class IPlayerViewManager;

namespace playback {
class FrameSink;
}

inline constexpr GUID IID_IMediaPlayer = {0x758eaefd, 0x43d9, 0x493c, {0xb2, 0x27, 0x3a, 0x18, 0xa0, 0x34, 0xbb, 0x26}};

// The function a media player reports to, on its own threads: (user pointer, message, first
// parameter, second parameter). It returns 0. The only message is kPlayerMessage: first
// parameter kPlayerPositionReport with the second pointing at a double (seconds from the
// play window's begin, on the 40 ms frame grid), or kPlayerEndOfStream. The function must
// not block: hand work for the main thread over with a queued call.
using PlayMsgCallbackFunction = int32_t (*)(void* user, uint32_t message, uint32_t first, intptr_t second);

inline constexpr uint32_t kPlayerMessage = 0xBD1;
inline constexpr uint32_t kPlayerPositionReport = 1;
inline constexpr uint32_t kPlayerEndOfStream = 2;

// What the snapshot call passes; the engine always writes the shown picture as PNG.
struct NLESnapshotParams {
    int32_t values[6];
};

// The engine's media player: plays the sound given to its IAudioInput and the pictures of
// the stream attached to its views in real time, inside a play window. Transport calls are
// made on the main thread (calls from another thread are handed to it); they return at once
// and the player does the work on threads of its own.
class IMediaPlayer : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMediaPlayer; }

    enum State : int32_t { Stopped = 0, Playing = 1, Paused = 2 };

    // The full length in seconds of what is loaded (the longer of pictures and sound).
    virtual double GetLength() = 0;
    // The play window in seconds; positions are reported from its begin.
    virtual int32_t SetPlayWindow(double begin, double length) = 0;
    // Registers the report function (null: none) and its user pointer. When it returns, no
    // report to a previous function is running any more.
    virtual int32_t SetCallback(PlayMsgCallbackFunction callback, void* user) = 0;
    virtual int32_t GetViewManager(IPlayerViewManager** manager) = 0;
    virtual int32_t GetState() = 0;
    // Stop goes back to the window's begin; Play starts from the position sought last (from
    // the begin after the end of the stream); Pause keeps the shown picture.
    virtual int32_t Stop() = 0;
    virtual int32_t Play() = 0;
    virtual int32_t Pause() = 0;
    virtual int32_t Resume() = 0;
    // Seeks to `time` seconds inside the window (clamped to it). Seeks are always frame-exact,
    // so `accurate` changes nothing. A paused player shows the frame and reports its position.
    virtual int32_t Seek(double time, bool accurate) = 0;
    // Pauses and shows the next frame.
    virtual int32_t StepForward() = 0;
    // Plays from `time` seconds inside the window with that time due at `momentUs` on the
    // monotonic clock (CLOCK_MONOTONIC, microseconds; a recording's capture clock), and the rest
    // in step with that clock: started after that moment, it starts at the picture due by then,
    // and a picture that comes late is left out rather than the clock held back. A seek, Play or
    // Resume plays by the player's own clock again.
    virtual int32_t PlayInStep(double time, int64_t momentUs) = 0;
    // The position in seconds inside the window that playing has due at `momentUs` on that
    // clock; NLE_FAIL while the player does not play or its first picture has not come yet.
    virtual int32_t GetPositionAt(int64_t momentUs, double* seconds) = 0;
    // kRedrawCurrentFrame: renders the shown frame again from the current model.
    virtual int32_t Redraw(int32_t what) = 0;
    // Writes the shown picture to `path` as PNG; NLE_FAIL when no picture was shown yet or
    // the file could not be written.
    virtual int32_t Snapshot(const NLESnapshotParams* params, const wchar_t* path) = 0;
    // Renders the frame at the position shown again at the picture's full size (a timeline's
    // frame, a media file's own size) on another thread and writes it to `path` as PNG; `done`
    // gets NLE_OK or NLE_FAIL on the main thread. NLE_FAIL at once, and no call of `done`, when
    // no picture was shown yet.
    virtual int32_t SaveFullPicture(const wchar_t* path, std::function<void(int32_t)> done) = 0;
    // Hands `sink`, later and on another thread, the first picture of a window beginning at
    // `time` seconds of `stream`, when the graph this player has built for its pictures is one
    // of `stream` (no graph is made for it) and the player does not play; nothing otherwise.
    virtual int32_t RenderStill(IMediaStream* stream, double time,
                                const std::shared_ptr<playback::FrameSink>& sink) = 0;

    static constexpr int32_t kRedrawCurrentFrame = 1;

protected:
    ~IMediaPlayer() = default;
};
