// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/MltPlayback.h"

#include "engine/com/ComPtr.h"
#include "engine/program/EngineLimits.h"
#include "engine/render/FramePicture.h"
#include "engine/render/FrameTime.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/ResourceServices.h"
#include "engine/render/StreamGraph.h"
#include "player/EffectGraph.h"
#include "platform/MainThread.h"
#include "platform/WorkerThreads.h"
#include "player/FrameSink.h"
#include "player/GraphTracks.h"
#include "player/PlaybackSource.h"
#include "player/RealTimeRun.h"
#include "player/SoundOutput.h"

#include <mlt++/Mlt.h>

#include <QBuffer>
#include <QDebug>
#include <QImageWriter>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace playback {

namespace {

// Frames of black and silence played after the window, so that its last frame is shown in
// time by the consumer instead of cut short by MLT's end-of-producer handling.
constexpr int64_t kPaddingFrames = 50;

// The consumer's render threads: one per processor, at least two and at most four. With two
// or more, MLT renders pictures on threads of their own, ahead of the frames taken, and a
// picture not made by the time it is due is dropped: the clock, and the sound with it, never
// waits for a picture. (With one, MLT makes each picture before its sound, and a timeline
// too slow to render plays slower than real time.)
int renderThreads()
{
    return std::clamp(QThread::idealThreadCount(), 2, 4);
}

// How far ahead of the sound the render threads may work, in frames: pictures that take
// longer than a frame still come in time when they are started early enough.
constexpr int kLookAheadFrames = 25;

// The pictures made before playing starts: at least two per render thread. The first pictures
// after a start cost more (decoders finding their pace, fresh memory for the look-ahead), and on
// two processors four pictures in hand let the first second drop up to eight frames, where eight
// in hand (a third of a second, 60 ms more before the first) let it drop none.
constexpr int kStartFrames = 8;

// Seconds (any double) as milliseconds inside the engine's time range.
int64_t milliseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return std::llround(std::min(seconds * 1000.0, double(engine::kMaxTime)));
}

double seconds(int64_t frame)
{
    return double(frame * render::kFrameMilliseconds) / 1000.0;
}

// Writes `picture` to `path` as PNG, atomically; false for a null picture or on failure.
bool writePng(const QImage& picture, const QString& path)
{
    if (picture.isNull() || path.isEmpty())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !QImageWriter(&buffer, "png").write(picture))
        return false;
    // Unbuffered, so that a short write (a full disk) is seen and no half picture is left.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(png) == png.size() && file.commit();
}

}  // namespace

struct MltPlayback::Built {
    uint64_t sources = 0;
    Window window;
    std::shared_ptr<const PlaybackSource> video;
    std::shared_ptr<const PlaybackSource> audio;
    // Destroyed from the bottom up: the consumer first, the graphs last.
    std::shared_ptr<EffectGraph> videoGraph;
    std::shared_ptr<EffectGraph> audioGraph;
    std::shared_ptr<Mlt::Producer> videoProducer;
    std::shared_ptr<Mlt::Producer> audioProducer;
    std::unique_ptr<Mlt::Producer> background;
    std::unique_ptr<GraphTracks> tracks;
    std::unique_ptr<Mlt::Consumer> consumer;
    std::unique_ptr<RealTimeRun> run;  // playing the consumer
    QSize pictureSize;

    // Drops what holds the graphs' producers, consumer first.
    void releaseGraph()
    {
        run.reset();
        consumer.reset();
        tracks.reset();
        background.reset();
        audioProducer.reset();
        videoProducer.reset();
    }
};

std::shared_ptr<MltPlayback> MltPlayback::create()
{
    return std::shared_ptr<MltPlayback>(new MltPlayback());
}

MltPlayback::MltPlayback() : _built(std::make_unique<Built>())
{
    // MLT starts (loading its modules) while the player waits for its first streams, not when
    // the first graph is built: a project opened at once shows its first picture sooner.
    _commands.post([] { render::MltRuntime::initialise(); });
}

MltPlayback::~MltPlayback()
{
    shutdown();
}

template <class Work>
bool MltPlayback::handedToMainThread(Work work)
{
    if (platform::isMainThread())
        return false;
    platform::runOnMainThread(
        [weak = weak_from_this(), work = std::move(work)] {
            if (const std::shared_ptr<MltPlayback> self = weak.lock())
                work(*self);
        },
        false);
    return true;
}

// --- Set-up ---------------------------------------------------------------------------

void MltPlayback::setCallback(PlayMsgCallbackFunction callback, void* user)
{
    std::lock_guard guard(_callbackMutex);
    _callback = callback;
    _user = user;
}

void MltPlayback::setAudioStream(IMediaStream* stream)
{
    setStream(stream, &Setup::audio, "plays no sound");
}

void MltPlayback::setVideoStream(IMediaStream* stream)
{
    setStream(stream, &Setup::video, "shows no picture");
}

void MltPlayback::setStream(IMediaStream* stream, std::shared_ptr<const PlaybackSource> Setup::*slot, const char* loss)
{
    if (handedToMainThread([held = ComPtr<IMediaStream>(stream), slot, loss](MltPlayback& self) {
            self.setStream(held.get(), slot, loss);
        }))
        return;
    auto source = std::make_shared<const PlaybackSource>(stream);
    if (stream && source->isEmpty())
        qWarning().nospace() << "The player cannot play a stream the engine did not make; it " << loss;
    // The sound device opens (once for the program) long before the first play: a sound
    // server may take no more samples from a new stream for a second or two.
    if (slot == &Setup::audio && !source->isEmpty())
        platform::runOnWorkerThread([] { SoundOutput::instance().open(); });
    {
        std::lock_guard guard(_setupMutex);
        _setup.*slot = source->isEmpty() ? nullptr : source;
        ++_setup.sources;
    }
    updateLength();
}

void MltPlayback::addSink(const std::shared_ptr<FrameSink>& sink)
{
    std::lock_guard guard(_sinksMutex);
    _sinks.push_back(sink);
}

void MltPlayback::removeSink(const std::shared_ptr<FrameSink>& sink)
{
    std::lock_guard guard(_sinksMutex);
    std::erase(_sinks, sink);
}

MltPlayback::Setup MltPlayback::setup() const
{
    std::lock_guard guard(_setupMutex);
    return _setup;
}

bool MltPlayback::hasStreams() const
{
    std::lock_guard guard(_setupMutex);
    return _setup.video || _setup.audio;
}

int64_t MltPlayback::windowFrames() const
{
    std::lock_guard guard(_setupMutex);
    return _setup.window.frames;
}

double MltPlayback::length()
{
    if (platform::isMainThread())
        updateLength();
    return _length;
}

void MltPlayback::updateLength()
{
    const Setup current = setup();
    const int64_t video = current.video ? current.video->duration() : 0;
    const int64_t audio = current.audio ? current.audio->duration() : 0;
    _length = double(std::max(video, audio)) / 1000.0;
}

void MltPlayback::setWindow(double begin, double length)
{
    if (handedToMainThread([begin, length](MltPlayback& self) { self.setWindow(begin, length); }))
        return;
    const int64_t start = milliseconds(begin);
    const int64_t end = std::min(start + milliseconds(length), engine::kMaxTime);
    Window window;
    window.first = render::framesFromMilliseconds(start);
    window.frames = std::max<int64_t>(0, render::framesFromMilliseconds(end) - window.first);
    {
        std::lock_guard guard(_setupMutex);
        _setup.window = window;
    }
    std::lock_guard guard(_transportMutex);
    _position = std::clamp<int64_t>(_position, 0, window.last());
    if (_state == State::Playing)
        startLocked();
}

// --- Transport (main thread) -------------------------------------------------------------

void MltPlayback::play()
{
    if (handedToMainThread([](MltPlayback& self) { self.play(); }))
        return;
    std::lock_guard guard(_transportMutex);
    if (_state == State::Playing || !hasStreams())
        return;
    if (_state == State::Stopped && _atEnd)
        _position = 0;
    startLocked();
}

void MltPlayback::pause()
{
    if (handedToMainThread([](MltPlayback& self) { self.pause(); }))
        return;
    std::lock_guard guard(_transportMutex);
    if (_state != State::Playing)
        return;
    haltLocked(State::Paused);
    postPicture(false);
}

void MltPlayback::resume()
{
    if (handedToMainThread([](MltPlayback& self) { self.resume(); }))
        return;
    std::lock_guard guard(_transportMutex);
    if (_state == State::Paused)
        startLocked();
}

void MltPlayback::stop()
{
    if (handedToMainThread([](MltPlayback& self) { self.stop(); }))
        return;
    std::lock_guard guard(_transportMutex);
    haltLocked(State::Stopped);
    _position = 0;
    _commands.post([this] { stopConsumer(); });
}

void MltPlayback::seek(double time)
{
    if (handedToMainThread([time](MltPlayback& self) { self.seek(time); }))
        return;
    const int64_t last = std::max<int64_t>(windowFrames() - 1, 0);
    std::lock_guard guard(_transportMutex);
    _position = std::min(render::frameAtTime(milliseconds(time)), last);
    _atEnd = false;
    _anchor.reset();
    if (_state == State::Playing)
        startLocked();
    else if (_state == State::Paused)
        postPicture(true);
}

void MltPlayback::stepForward()
{
    if (handedToMainThread([](MltPlayback& self) { self.stepForward(); }))
        return;
    if (!hasStreams())
        return;
    const int64_t last = std::max<int64_t>(windowFrames() - 1, 0);
    std::lock_guard guard(_transportMutex);
    haltLocked(State::Paused);
    _position = std::min<int64_t>(_position + 1, last);
    postPicture(true);
}

void MltPlayback::redraw()
{
    if (handedToMainThread([](MltPlayback& self) { self.redraw(); }))
        return;
    std::lock_guard guard(_transportMutex);
    if (_state != State::Playing && hasStreams())
        postPicture(true);
}

void MltPlayback::playInStep(double time, PlayClock::Clock::time_point moment)
{
    if (handedToMainThread([time, moment](MltPlayback& self) { self.playInStep(time, moment); }))
        return;
    if (!hasStreams())
        return;
    const int64_t last = std::max<int64_t>(windowFrames() - 1, 0);
    const int64_t at = milliseconds(time);
    const int64_t frame = render::frameAtTime(at);
    std::lock_guard guard(_transportMutex);
    _position = std::min(frame, last);
    // The frame's own start is due before `moment` by as much as `time` lies inside the frame.
    _anchor = PlayClock::Anchor{frame, moment - std::chrono::milliseconds(at - frame * render::kFrameMilliseconds)};
    startLocked();
}

std::optional<double> MltPlayback::positionAt(PlayClock::Clock::time_point moment) const
{
    std::lock_guard guard(_clockMutex);
    if (!_playingClock || !_playingClock->started())
        return std::nullopt;
    return _playingClock->positionAt(moment) * double(render::kFrameMilliseconds) / 1000.0;
}

void MltPlayback::renderStill(IMediaStream* stream, double time, const std::shared_ptr<FrameSink>& sink)
{
    if (handedToMainThread([held = ComPtr<IMediaStream>(stream), time, sink](MltPlayback& self) {
            self.renderStill(held.get(), time, sink);
        }))
        return;
    auto source = std::make_shared<const PlaybackSource>(stream);
    if (source->isEmpty() || !sink || _state == State::Playing)
        return;
    // The frame a window that begins at `time` starts with.
    const int64_t frame = render::framesFromMilliseconds(milliseconds(time));
    _commands.post([this, source, frame, sink] { renderStillOnCommandThread(*source, frame, sink); });
}

void MltPlayback::startLocked()
{
    _state = State::Playing;
    _atEnd = false;
    _acceptedRun = 0;
    const uint64_t transport = ++_transport;
    const int64_t frame = _position;
    _commands.post([this, transport, frame, anchor = _anchor] { startPlaying({transport, frame}, anchor); });
}

void MltPlayback::haltLocked(State state)
{
    _state = state;
    _atEnd = false;
    _acceptedRun = 0;
    _anchor.reset();
    ++_transport;
    ++_pictureGeneration;  // a picture asked for before is pointless now
    setPlayingClock(nullptr);
}

void MltPlayback::postPicture(bool force)
{
    const uint64_t generation = ++_pictureGeneration;
    _commands.post([this, generation, force] { renderPicture(generation, force); });
}

void MltPlayback::shutdown()
{
    setCallback(nullptr, nullptr);
    {
        std::lock_guard guard(_transportMutex);
        haltLocked(State::Stopped);
    }
    _commands.post([this] { stopConsumer(); });
    _commands.finish();
}

// --- Command thread --------------------------------------------------------------------

void MltPlayback::startPlaying(PostedFrame posted, std::optional<PlayClock::Anchor> anchor)
{
    const uint64_t transport = posted.count;
    int64_t frame = posted.frame;
    if (transport != _transport)
        return;  // paused, stopped or restarted since
    stopConsumer();
    if (!prepare()) {
        std::lock_guard guard(_transportMutex);
        if (transport == _transport)
            haltLocked(State::Stopped);
        return;
    }
    Built& built = *_built;
    built.pictureSize = pictureSize();
    Mlt::Consumer& consumer = *built.consumer;
    consumer.set("width", built.pictureSize.width());
    consumer.set("height", built.pictureSize.height());
    const int rate = built.audio ? built.audio->sampleRate() : render::kSampleRate;
    const int channels = built.audio ? built.audio->channels() : render::kChannels;
    consumer.set("frequency", rate);
    consumer.set("channels", channels);
    // In step with a clock: the first frame is the one due now, the graph's build and all
    // that came before it measured rather than guessed.
    if (anchor && PlayClock::Clock::now() > anchor->moment) {
        const std::chrono::duration<double, std::milli> since = PlayClock::Clock::now() - anchor->moment;
        const auto passed = static_cast<int64_t>(std::ceil(since.count() / double(render::kFrameMilliseconds)));
        frame = std::clamp<int64_t>(anchor->position + passed, 0, built.window.last());
    }
    built.tracks->tractor().set_speed(1);
    built.tracks->tractor().seek(static_cast<int>(frame));
    {
        std::lock_guard guard(_transportMutex);
        if (transport != _transport)
            return;
        _acceptedRun = ++_runs;
    }
    std::optional<RealTimeRun::Sound> sound;
    if (built.audio)
        sound = RealTimeRun::Sound{rate, channels};
    built.run = std::make_unique<RealTimeRun>(
        consumer, sound, [this](Mlt::Frame& shown) { frameShown(shown); }, anchor);
    std::lock_guard guard(_transportMutex);
    if (transport == _transport)
        setPlayingClock(built.run->clock());
}

void MltPlayback::renderPicture(uint64_t generation, bool force)
{
    if (generation != _pictureGeneration || _state == State::Playing)
        return;  // a later picture or playing makes this one pointless
    stopConsumer();
    // Read once: a graph built for this picture alone must show the frame it was built for.
    const int64_t position = _position;
    if (!prepare(position))
        return;
    const bool focused = !isConnected();  // built for this picture alone (prepare)
    const Built& built = *_built;
    const int64_t frame = std::clamp<int64_t>(position, 0, built.window.last());
    {
        std::lock_guard guard(_shownMutex);
        if (!force && _shownPosition == frame && !_shownPicture.isNull())
            return;
    }
    if (built.videoGraph && built.window.frames > 0) {
        built.videoGraph->readyMedia(built.window.first + frame);
        built.tracks->tractor().set_speed(0);
        built.tracks->tractor().seek(static_cast<int>(frame));
        const std::unique_ptr<Mlt::Frame> picture(built.tracks->tractor().get_frame());
        show(render::framePicture(picture.get(), pictureSize()), frame);
        // A graph built for this picture alone is built whole next, and the picture made again
        // from it; a whole one readies the next clip.
        if (focused)
            _commands.post([this, generation] { renderPicture(generation, false); });
        else
            _commands.post([this, generation, frame] { readyNextClip({generation, frame}); });
    }
    // The graphs an edit replaced are closed once the new picture is on its way, not before
    // the next edit's graph is built.
    for (const std::shared_ptr<EffectGraph>& graph : {built.videoGraph, built.audioGraph}) {
        if (graph)
            graph->releaseRetired();
    }
    // A seek, play or pause asked for while the picture was made leaves its position stale:
    // shown (a drag still sees pictures go by) but not reported, so a slow picture never moves
    // the position back behind a later seek.
    std::lock_guard guard(_transportMutex);
    if (generation == _pictureGeneration && _state != State::Playing)
        report(kPlayerPositionReport, seconds(frame));
}

// Once nothing else was asked for a moment after the picture of `generation` at `frame`, makes
// the main track's picture where its next clip starts and drops it: that clip's media files are
// then open and decoding there when an edit at the playhead (a delete) brings it to the
// playhead, where opening them would hold the edit's picture up for a few hundred milliseconds.
// The main track alone: the other tracks at the playhead stay as they are after such an edit,
// and a picture without them is over sooner should the user act meanwhile.
void MltPlayback::readyNextClip(PostedFrame posted)
{
    const uint64_t generation = posted.count;
    const int64_t frame = posted.frame;
    constexpr std::chrono::milliseconds kQuiet{200};
    if (!_commands.staysIdle(kQuiet) || generation != _pictureGeneration || _state == State::Playing)
        return;
    const Built& built = *_built;
    if (!built.videoGraph || !isConnected())
        return;  // an edit is on its way: its own picture comes first
    const int64_t next = built.videoGraph->nextClipStart(built.window.first + frame);
    if (next > built.window.first + frame && next < built.window.first + built.window.frames)
        built.videoGraph->readyMainTrack(next, built.window.first + frame, pictureSize());
}

void MltPlayback::renderStillOnCommandThread(const PlaybackSource& source, int64_t frame,
                                             const std::shared_ptr<FrameSink>& sink)
{
    if (_state == State::Playing)
        return;  // the consumer renders from the graph
    stopConsumer();
    Built& built = *_built;
    // The graphs built for another setup serve as they are: only the tractor over them is made
    // again when the model moved, which opens no media file.
    if (!built.videoGraph || !render::StreamGraph::sameGraph(*built.video->base(), *source.base())
        || built.video->stages() != source.stages())
        return;
    if (!isConnected() && !connectGraphs(built.window))
        return;
    const int64_t inWindow = frame - built.window.first;
    if (inWindow < 0 || inWindow >= built.window.frames)
        return;
    built.tracks->tractor().set_speed(0);
    built.tracks->tractor().seek(static_cast<int>(inWindow));
    const std::unique_ptr<Mlt::Frame> picture(built.tracks->tractor().get_frame());
    const QSize size = sink->pictureSize();
    sink->present(render::framePicture(picture.get(), size.isEmpty() ? pictureSize() : size));
}

bool MltPlayback::isConnected() const
{
    const Built& built = *_built;
    const auto isCurrent = [](const std::shared_ptr<EffectGraph>& graph) { return !graph || graph->isCurrent(); };
    return built.consumer && isCurrent(built.videoGraph) && isCurrent(built.audioGraph);
}

bool MltPlayback::connectGraphs(const Window& window)
{
    Built& built = *_built;
    // Nothing of ours may hold a graph's producer while the graph is asked again: a graph
    // that rebuilds replaces its producers, and its profile when the project's shape changed.
    built.releaseGraph();
    {
        // The picture shown came from what is built again now: no position shows it any more.
        std::lock_guard guard(_shownMutex);
        _shownPosition = -1;
    }
    if (!built.videoGraph && !built.audioGraph)
        return false;
    built.videoProducer = built.videoGraph ? built.videoGraph->producer() : nullptr;
    built.audioProducer =
        built.audioGraph && built.audioGraph != built.videoGraph ? built.audioGraph->producer() : nullptr;
    built.window = window;
    buildTractor(window);
    makeConsumer();
    return built.consumer != nullptr;
}

bool MltPlayback::prepare(std::optional<int64_t> pictureAt)
{
    const Setup wanted = setup();
    Built& built = *_built;
    if (built.sources == wanted.sources && built.window == wanted.window && isConnected())
        return true;
    if (built.sources != wanted.sources) {
        built.releaseGraph();
        built.video = wanted.video;
        built.audio = wanted.audio;
        // One graph for both when it can give both: the engine graph decodes once. Media
        // pictures are made for the preview.
        constexpr auto kPictures = render::ResourceServices::Pictures::Preview;
        const bool shared = wanted.video && wanted.audio && EffectGraph::canShare(*wanted.video, *wanted.audio);
        built.videoGraph = wanted.video
                               ? std::make_shared<EffectGraph>(wanted.video, shared ? wanted.audio : nullptr, kPictures)
                               : nullptr;
        if (!wanted.audio)
            built.audioGraph = nullptr;
        else if (shared)
            built.audioGraph = built.videoGraph;
        else
            built.audioGraph = std::make_shared<EffectGraph>(nullptr, wanted.audio, kPictures);
        built.sources = wanted.sources;
    }
    if (pictureAt && built.videoGraph)
        built.videoGraph->focusFirstBuild(wanted.window.first
                                          + std::clamp<int64_t>(*pictureAt, 0, wanted.window.last()));
    return connectGraphs(wanted.window);
}

void MltPlayback::buildTractor(const Window& window)
{
    Built& built = *_built;
    // The profile of the graph that shows the pictures (or plays the sound); it lives as long
    // as the graph is not asked again, which connectGraphs() does only after releaseGraph().
    Mlt::Profile& profile = (built.videoGraph ? built.videoGraph : built.audioGraph)->profile();
    const int64_t total = window.frames + kPaddingFrames;
    // Black under everything, so that a window longer than its streams shows black.
    built.background = render::ResourceServices::normalised(profile, "color", QStringLiteral("black"));
    built.background->set("length", static_cast<int>(total));
    built.background->set_in_and_out(0, static_cast<int>(total - 1));
    built.tracks =
        std::make_unique<GraphTracks>(profile, GraphTracks::Span{window.first, window.frames, total},
                                      GraphTracks::Producers{.pictures = built.videoProducer.get(),
                                                             .picturesGiveSound = built.audioGraph == built.videoGraph,
                                                             .sound = built.audioProducer.get(),
                                                             .background = built.background.get()});
}

void MltPlayback::makeConsumer()
{
    Built& built = *_built;
    // The tractor's own profile, the graph's (the tractor's profile() would hand out a new
    // wrapper object each time).
    Mlt::Profile& profile = (built.videoGraph ? built.videoGraph : built.audioGraph)->profile();
    std::unique_ptr<Mlt::Consumer> consumer = RealTimeRun::makeConsumer(profile);
    if (!consumer || !consumer->is_valid()) {
        qWarning() << "MLT could not make a consumer; the player cannot play";
        return;
    }
    const int threads = renderThreads();
    consumer->set("real_time", threads);
    consumer->set("buffer", kLookAheadFrames);
    // Start once kStartFrames pictures are made (so that the first picture is there when its
    // sound plays), instead of once the whole look-ahead is made.
    consumer->set("prefill", kStartFrames);
    // Never make a late picture anyway after a run of dropped ones: that would make it on the
    // thread that shows pictures, while its render thread may still be making it.
    consumer->set("drop_max", std::numeric_limits<int>::max());
    consumer->set("mlt_image_format", "rgba");
    consumer->set("rescale", "bilinear");
    consumer->connect(built.tracks->tractor());
    built.consumer = std::move(consumer);
}

void MltPlayback::stopConsumer()
{
    setPlayingClock(nullptr);
    _built->run.reset();
}

void MltPlayback::setPlayingClock(std::shared_ptr<const PlayClock> clock)
{
    std::lock_guard guard(_clockMutex);
    _playingClock = std::move(clock);
}

QSize MltPlayback::pictureSize() const
{
    QSize size;
    {
        std::lock_guard guard(_sinksMutex);
        for (const std::shared_ptr<FrameSink>& sink : _sinks) {
            const QSize wanted = sink->pictureSize();
            if (engine::isValidPictureSize(wanted.width(), wanted.height())
                && int64_t(wanted.width()) * wanted.height() > int64_t(size.width()) * size.height())
                size = wanted;
        }
    }
    // While no surface has a size: the preview's reference size.
    return size.isEmpty() ? render::StreamGraph::kPreviewSize : size;
}

// --- The run's shower thread ----------------------------------------------------------

void MltPlayback::frameShown(Mlt::Frame& frame)
{
    if (_acceptedRun == 0)
        return;  // paused or stopped: a frame shown before the run is stopped
    const Built& built = *_built;
    // Effects changed while playing reach the frames rendered from now on.
    for (const std::shared_ptr<EffectGraph>& graph : {built.videoGraph, built.audioGraph}) {
        if (graph)
            graph->follow();
    }
    const int64_t last = built.window.frames - 1;
    const int64_t position = frame.get_position();
    // A frame whose picture was not made in time is not made here: it is dropped.
    const bool pictured = built.videoGraph && frame.get_int("rendered") == 1;
    if (position < last) {
        if (built.videoGraph && !pictured)
            return;
        const QImage picture = pictured ? render::framePicture(&frame, built.pictureSize) : QImage();
        // Checked again under the transport lock: a pause or stop either comes after this
        // report or drops it, so the position it holds is the last one reported.
        std::lock_guard guard(_transportMutex);
        if (_acceptedRun == 0)
            return;
        _position = position;
        if (built.videoGraph)
            show(picture, position);
        report(kPlayerPositionReport, seconds(position));
        return;
    }
    // The window's last frame, or a padding frame when the last one was dropped.
    if (!endRun())
        return;
    const int64_t end = std::max<int64_t>(last, 0);
    if (position == last && pictured)
        show(render::framePicture(&frame, built.pictureSize), end);
    _position = end;
    report(kPlayerPositionReport, seconds(end));
    report(kPlayerEndOfStream, 0.0);
}

bool MltPlayback::endRun()
{
    std::lock_guard guard(_transportMutex);
    if (_acceptedRun == 0 || _state != State::Playing)
        return false;
    haltLocked(State::Stopped);
    _atEnd = true;
    const uint64_t transport = _transport;
    _commands.post([this, transport] {
        if (transport == _transport)
            stopConsumer();
    });
    return true;
}

// --- Any thread -------------------------------------------------------------------------

void MltPlayback::show(const QImage& picture, int64_t position)
{
    {
        std::lock_guard guard(_shownMutex);
        _shownPicture = picture;
        _shownPosition = position;
    }
    std::lock_guard guard(_sinksMutex);
    for (const std::shared_ptr<FrameSink>& sink : _sinks)
        sink->present(picture);
}

void MltPlayback::report(uint32_t kind, double seconds)
{
    std::lock_guard guard(_callbackMutex);
    if (_callback)
        _callback(_user, kPlayerMessage, kind, reinterpret_cast<intptr_t>(&seconds));
}

bool MltPlayback::snapshot(const QString& path) const
{
    QImage picture;
    {
        std::lock_guard guard(_shownMutex);
        picture = _shownPicture;
    }
    return writePng(picture, path);
}

bool MltPlayback::saveFullPicture(const QString& path, std::function<void(bool)> done)
{
    {
        std::lock_guard guard(_shownMutex);
        if (_shownPicture.isNull())
            return false;
    }
    const Setup current = setup();
    if (!current.video || path.isEmpty())
        return false;
    const int64_t time = (current.window.first + _position) * render::kFrameMilliseconds;
    // `done` (which may guard an object of the main thread) is only moved on the worker.
    platform::runOnWorkerThread([video = current.video, time, path, done = std::move(done)]() mutable {
        EffectGraph graph(video, nullptr);
        const bool written = writePng(graph.picture(time, graph.fullPictureSize()), path);
        platform::postToMainThread([done = std::move(done), written] { done(written); });
    });
    return true;
}

}  // namespace playback
