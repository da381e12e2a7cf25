// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/PlayClock.h"

#include <framework/mlt_types.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Mlt {
class Consumer;
class Frame;
class Profile;
}  // namespace Mlt

namespace playback {

class SoundVoice;

// Plays an MLT consumer's frames in real time, on two threads of its own and by a PlayClock
// that starts with the first frame. A reader takes the consumer's frames in order a little
// before they are due (mlt_consumer_rt_frame: its render threads make the pictures ahead, and
// a picture not made in time is marked so) and hands each frame's sound to a voice of the
// sound output; a shower hands each frame to `show` when it is due, leaving out a late one
// that a later frame due already replaces. Nothing waits for the sound device: the voice plays
// what comes in step with the clock. A frame that comes late makes the clock wait for it,
// unless the run plays in step with another clock (an anchor): then the clock keeps to it and
// the late frames are read as fast as they come until the reader has caught up. The reader
// ends at a frame of speed 0 (a producer's end where it pauses).
class RealTimeRun {
public:
    struct Sound {
        int rate = 0;
        int channels = 0;
    };
    // Called on the shower's thread; `frame`'s "rendered" says whether its picture was made.
    using ShowFunction = std::function<void(Mlt::Frame& frame)>;

    // A consumer for runs: MLT's bare consumer, connected and set up by the caller (its
    // "real_time", "buffer", "prefill", picture format and size, "frequency" and "channels").
    static std::unique_ptr<Mlt::Consumer> makeConsumer(Mlt::Profile& profile);

    // Starts playing `consumer` (made by makeConsumer): its sound, unless `sound` is none, and
    // its frames to `show`, unless that is null; by a clock started at `anchor` when given
    // (the consumer then best starts at the frame due by the time its first frame comes).
    RealTimeRun(Mlt::Consumer& consumer, std::optional<Sound> sound, ShowFunction show,
                std::optional<PlayClock::Anchor> anchor = std::nullopt);
    ~RealTimeRun();
    RealTimeRun(const RealTimeRun&) = delete;
    RealTimeRun& operator=(const RealTimeRun&) = delete;

    // Stops the consumer and the threads and waits for them; never from `show`.
    void stop();

    // The run's clock, started once its first frame was read (or at its anchor).
    std::shared_ptr<const PlayClock> clock() const { return _clock; }

private:
    static int stopped(mlt_consumer consumer);
    static int joinThreads(mlt_consumer consumer);
    static void closeBare(mlt_consumer consumer);
    void read();
    void readSound(mlt_frame frame, int64_t position);
    void showFrames();
    bool waitUntil(std::chrono::steady_clock::time_point moment);

    Mlt::Consumer& _consumer;
    const std::optional<Sound> _sound;
    const ShowFunction _show;
    std::shared_ptr<PlayClock> _clock;
    std::shared_ptr<SoundVoice> _voice;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<mlt_frame> _frames;  // read, to be shown
    bool _stopping = false;
    bool _stopped = false;
    std::thread _reader;
    std::thread _shower;
};

}  // namespace playback
