// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/IMediaPlayer.h"
#include "player/PlayClock.h"
#include "player/SerialQueue.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <framework/mlt.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class IMediaStream;

namespace Mlt {
class Frame;
}

namespace playback {

class FrameSink;
class PlaybackSource;

// The playing machinery behind a media player, on MLT.
//
// While it plays, a RealTimeRun plays the play window's consumer in real time by a clock of its
// own (or one it was given, playInStep), its sound going to the program's sound output; each
// frame it shows (on the run's shower thread) becomes a picture for the sinks and a position
// report. When paused or
// stopped no consumer runs: single pictures (seek, frame step, redraw) are rendered on the
// player's own command thread. That thread also builds the graph and starts and stops the
// consumer, so the main thread never waits for MLT.
//
// Transport calls (play ... redraw, setWindow, the streams) belong to the main thread; made
// on another thread (a report handler that seeks) they are handed to it. The logical state
// changes at once; the command thread catches up in order, skipping starts and pictures that
// a later call has made pointless. Reports go to the registered function from the consumer's
// threads and the command thread, never after shutdown() has returned.
class MltPlayback : public std::enable_shared_from_this<MltPlayback> {
public:
    using State = IMediaPlayer::State;

    static std::shared_ptr<MltPlayback> create();
    ~MltPlayback();
    MltPlayback(const MltPlayback&) = delete;
    MltPlayback& operator=(const MltPlayback&) = delete;

    void setCallback(PlayMsgCallbackFunction callback, void* user);
    // The sound to play (null: none) and the stream whose pictures the sinks get (null: none).
    void setAudioStream(IMediaStream* stream);
    void setVideoStream(IMediaStream* stream);
    void addSink(const std::shared_ptr<FrameSink>& sink);
    void removeSink(const std::shared_ptr<FrameSink>& sink);

    // The longer of the two streams in seconds. Worked out on the main thread; other threads
    // get the last value worked out.
    double length();
    void setWindow(double begin, double length);

    State state() const { return _state; }
    void play();
    void pause();
    void resume();
    void stop();
    void seek(double time);
    void stepForward();
    void redraw();
    // Plays from `time` seconds of the window with that time due at `moment`, and the rest in
    // step with that clock, which never slips (PlayClock::startAt): begun after `moment`,
    // playing starts at the frame due by then, and pictures that come late are left out. A
    // seek or any other start plays by the run's own clock again.
    void playInStep(double time, PlayClock::Clock::time_point moment);
    // The position in seconds of the window that playing has due at `moment`; none unless it
    // plays and its clock has started.
    std::optional<double> positionAt(PlayClock::Clock::time_point moment) const;

    // Hands `sink` the first picture of a window that begins at `time` seconds of `stream`, at
    // the sink's size, made on the command thread by the graphs already built for this player
    // (following the model as it is now, which opens no media file): nothing when they are not
    // of `stream`, their window does not reach the time, or the player plays. Another player
    // opening on the same stream shows it until it has built graphs of its own.
    void renderStill(IMediaStream* stream, double time, const std::shared_ptr<FrameSink>& sink);

    // Writes the last shown picture as PNG (atomically); false without one or on failure.
    bool snapshot(const QString& path) const;
    // Renders the frame at the position shown again at its full size
    // (EffectGraph::fullPictureSize) and writes it as PNG (atomically), on a worker thread and
    // from a graph of its own, so that the player goes on meanwhile; `done` gets whether it was
    // written, on the main thread. False at once, and no call of `done`, without a picture
    // shown.
    bool saveFullPicture(const QString& path, std::function<void(bool)> done);

    // Stops playing, ends the command thread and forgets the report function. Safe to call
    // twice; the destructor calls it.
    void shutdown();

private:
    // The play window on the frame grid: its first frame in the streams and its length.
    struct Window {
        int64_t first = 0;
        int64_t frames = 0;
        int64_t last() const { return frames > 0 ? frames - 1 : 0; }  // the window's last frame
        friend bool operator==(const Window&, const Window&) = default;
    };
    // What to play, as the main thread set it.
    struct Setup {
        std::shared_ptr<const PlaybackSource> video;
        std::shared_ptr<const PlaybackSource> audio;
        Window window;
        uint64_t sources = 0;  // moves with every change of the streams
    };
    // What the command thread built from a setup; touched by the command thread only, and
    // read by the consumer's threads only while it runs (it does not change then).
    struct Built;

    MltPlayback();

    // Runs `work` on the main thread instead when called elsewhere; true when handed over.
    template <class Work>
    bool handedToMainThread(Work work);
    // Sets the stream of `slot`; `loss` says what is missing when the stream cannot be played.
    void setStream(IMediaStream* stream, std::shared_ptr<const PlaybackSource> Setup::*slot, const char* loss);
    Setup setup() const;
    bool hasStreams() const;
    int64_t windowFrames() const;
    void updateLength();

    // Main thread, under _transportMutex.
    void startLocked();
    void haltLocked(State state);
    void postPicture(bool force);

    // Command thread.
    // Frame `frame`, posted under the transport or picture generation `count`: the command is
    // dropped once that count has moved on.
    struct PostedFrame {
        uint64_t count = 0;
        int64_t frame = 0;
    };
    void startPlaying(PostedFrame posted, std::optional<PlayClock::Anchor> anchor);
    void renderPicture(uint64_t generation, bool force);
    void readyNextClip(PostedFrame posted);
    void renderStillOnCommandThread(const PlaybackSource& source, int64_t frame,
                                    const std::shared_ptr<FrameSink>& sink);
    // The graphs of the setup and the consumer over them, built again where the setup or the
    // model moved; false when nothing can be played. Asked for a picture at frame `pictureAt`
    // of the window, a first graph of a long timeline is built for that picture alone
    // (EffectGraph::focusFirstBuild).
    bool prepare(std::optional<int64_t> pictureAt = std::nullopt);
    // True when the consumer is made over the graphs and they follow the model as it is.
    bool isConnected() const;
    // Makes the tractor for `window` and the consumer again over the graphs built.
    bool connectGraphs(const Window& window);
    void buildTractor(const Window& window);
    void makeConsumer();
    void stopConsumer();
    // The clock that positionAt() reads: the run's, or none.
    void setPlayingClock(std::shared_ptr<const PlayClock> clock);
    QSize pictureSize() const;

    // The run's shower thread.
    void frameShown(Mlt::Frame& frame);
    bool endRun();

    // Any of the player's threads.
    void show(const QImage& picture, int64_t position);
    void report(uint32_t kind, double seconds);

    std::mutex _callbackMutex;  // held while a report runs
    PlayMsgCallbackFunction _callback = nullptr;
    void* _user = nullptr;

    mutable std::mutex _setupMutex;
    Setup _setup;
    std::atomic<double> _length{0.0};

    std::mutex _transportMutex;  // orders the state changes of the main thread and the end of a run
    std::atomic<State> _state{State::Stopped};
    std::atomic<uint64_t> _transport{0};    // moves with every start, pause and stop
    std::atomic<uint64_t> _acceptedRun{0};  // the consumer run whose frames count; 0: none
    uint64_t _runs = 0;
    bool _atEnd = false;
    std::atomic<int64_t> _position{0};         // frame in the window: shown, or where to start
    std::optional<PlayClock::Anchor> _anchor;  // the clock to play in step with (playInStep)
    std::atomic<uint64_t> _pictureGeneration{0};

    mutable std::mutex _clockMutex;
    std::shared_ptr<const PlayClock> _playingClock;

    mutable std::mutex _sinksMutex;
    std::vector<std::shared_ptr<FrameSink>> _sinks;

    mutable std::mutex _shownMutex;
    QImage _shownPicture;
    int64_t _shownPosition = -1;

    std::unique_ptr<Built> _built;
    SerialQueue _commands;  // last: it ends before the members its jobs use
};

}  // namespace playback
