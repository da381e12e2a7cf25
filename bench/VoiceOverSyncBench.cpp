// SPDX-License-Identifier: GPL-3.0-or-later
// A voice-over's picture against its sound: a recording from the microphone of a PulseAudio
// server of the bench's own (fed with beeps), and the preview pane playing a timeline from 2 s
// when the recording's start is reported, as the voice-over starts it: in step with the
// recording's clock (`in_step:1`) or by the player's own clock from its first picture
// (`in_step:0`, as the play key starts it). Each picture the pane paints in the first 3 s has
// its frame number written in its pixels; set against the place where the sound taken at
// its first paint lands (2 s + the paint's moment - the recording's start, on the capture
// clock), `offset_ms` is the median of (the picture's time - that place), negative where the
// picture lags, and `worst_ms` the largest lag; `first_ms` is the time from the recording's
// start to the first new picture. `load` threads spin on the processors meanwhile.
//
//   build/bench/voice_over_sync_bench

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchPane.h"
#include "BenchProject.h"
#include "engine/interfaces/INLEResource.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "ProgramHome.h"
#include "PulseServer.h"
#include "recording/DeviceClock.h"
#include "recording/FFmpegDeviceProvider.h"
#include "recording/MediaRecord.h"
#include "recording/MediaRecordDelegate.h"
#include "TimedBeeps.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using recording::DeviceClock;

constexpr double kPlayheadSeconds = 2.0;
constexpr int kWatchedMs = 3000;
// The picture's frame number in binary: kBits columns, the lowest first, white for 1.
constexpr int kBits = 8;

// A 10 s timeline over a movie whose pictures show their frame numbers.
std::unique_ptr<bench::Project> numberedProject()
{
    const QString path = bench::scratchPath(QStringLiteral("numbered-frames.mp4"));
    if (!QFile::exists(path))
        QProcess::execute(
            QStringLiteral("ffmpeg"),
            {"-v",
             "error",
             "-y",
             "-f",
             "lavfi",
             "-i",
             QStringLiteral("color=c=black:s=320x180:r=25:d=10,geq=lum='if(bitand(N,pow(2,floor(X*%1/W))),235,16)'"
                            ":cb=128:cr=128")
                 .arg(kBits),
             "-f",
             "lavfi",
             "-i",
             "sine=frequency=440:sample_rate=48000:duration=10",
             "-ac",
             "2",
             "-c:v",
             "libx264",
             "-crf",
             "12",
             "-g",
             "25",
             "-pix_fmt",
             "yuv420p",
             "-c:a",
             "aac",
             path});
    auto project = std::make_unique<bench::Project>();
    const ComPtr<ITrack> main = project->track(true, NLE_TRACK_VIDEO, 0);
    project->clip(main.get(), NLE_CLIP_VIDEO, path, NLE_RESOURCE_VIDEO, {.position = 0, .length = 10'000});
    return project;
}

// The frame number `picture` shows.
int frameNumber(const QImage& picture)
{
    int number = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const QPoint middle((2 * bit + 1) * picture.width() / (2 * kBits), picture.height() / 2);
        if (qGray(picture.pixel(middle)) > 128)
            number |= 1 << bit;
    }
    return number;
}

// The frame numbers the surface paints first, with the moments (capture clock) of those paints.
class FirstPaints : public QObject {
public:
    struct Paint {
        int frame;
        int64_t clockUs;
    };

    explicit FirstPaints(playback::PlayerSurface& surface) : _surface(surface) { surface.installEventFilter(this); }
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || _surface.picture().isNull())
            return false;
        const int frame = frameNumber(_surface.picture());
        if (paints.empty() || paints.back().frame != frame)
            paints.push_back({frame, DeviceClock::now()});
        return false;
    }

private:
    playback::PlayerSurface& _surface;
};

// Starts the pane when the recording's start is reported, as the voice-over does.
class StartPane : public recording::MediaRecordDelegate {
public:
    StartPane(PlayerViewController& pane, const recording::MediaRecord& engine, bool inStep)
        : _pane(pane), _engine(engine), _inStep(inStep)
    {
    }
    void startRecordingVideoToOutputFile(const QUrl&) override
    {
        startUs = _engine.startedRecordingClockUs();
        if (_inStep)
            _pane.playInStep(kPlayheadSeconds, startUs);
        else
            _pane.play(nullptr);
    }
    void finishRecordingVideoForError(const std::optional<recording::RecordingError>&) override { finished = true; }

    int64_t startUs = 0;
    bool finished = false;

private:
    PlayerViewController& _pane;
    const recording::MediaRecord& _engine;
    const bool _inStep;
};

// `count` threads that keep processors busy while they live.
class Load {
public:
    explicit Load(int count)
    {
        for (int i = 0; i < count; ++i)
            _threads.emplace_back([this] {
                while (!_stopping)
                    _spins.fetch_add(1, std::memory_order_relaxed);
            });
    }
    ~Load()
    {
        _stopping = true;
        for (std::thread& thread : _threads)
            thread.join();
    }

private:
    std::atomic<bool> _stopping = false;
    std::atomic<uint64_t> _spins = 0;
    std::vector<std::thread> _threads;
};

void BM_VoiceOverPictureOffset(benchmark::State& state)
{
    static recordingtest::PulseServer server;
    if (!server.isRunning()) {
        state.SkipWithError(qPrintable(server.error()));
        return;
    }
    const recordingtest::TimedBeeps beeps(server.microphonePipe(), 5, 400);
    const auto project = numberedProject();
    const QVariantMap timeline = bench::streamsOf(*project, 1);
    recording::FFmpegDeviceProvider devices({[] { return QList<recording::CaptureDevice>(); },
                                             recording::FFmpegDeviceProvider::systemListing().soundSources},
                                            QDir::tempPath(), 60'000);
    std::vector<double> offsets;
    double worst = 0;
    double first = 0;
    for (auto _ : state) {
        PlayerViewController pane;
        auto& surface = const_cast<playback::PlayerSurface&>(bench::showPane(pane));
        const int before = surface.picturesShown();
        pane.setPlayerResource(timeline, {.begin = 0, .length = -1, .seek = kPlayheadSeconds, .autoPlay = false});
        bench::runEventsUntil([&] { return surface.picturesShown() > before; });
        bench::runEventsFor(1000);  // the paused picture's reports and the next clip readied
        recording::MediaRecord engine(&devices);
        StartPane start(pane, engine, state.range(0) == 1);
        engine.setDelegate(&start);
        engine.setIsOnlyAudio(true);
        FirstPaints paints(surface);
        {
            const Load load(int(state.range(1)));
            engine.setRecording(true);
            bench::runEventsFor(kWatchedMs);
        }
        engine.setRecording(false);
        bench::runEventsUntil([&] { return start.finished; });
        pane.play(nullptr);  // pauses
        const auto moved =
            std::find_if(paints.paints.begin(), paints.paints.end(),
                         [](const FirstPaints::Paint& paint) { return paint.frame != int(kPlayheadSeconds * 25); });
        if (start.startUs == 0 || moved == paints.paints.end()) {
            state.SkipWithError("the recording did not start or the pane did not play");
            return;
        }
        first += double(moved->clockUs - start.startUs) / 1000;
        std::vector<double> round;
        for (auto paint = moved; paint != paints.paints.end(); ++paint) {
            const double soundPlace = kPlayheadSeconds * 1000 + double(paint->clockUs - start.startUs) / 1000;
            round.push_back(paint->frame * 40.0 - soundPlace);
        }
        worst = std::min(worst, *std::min_element(round.begin(), round.end()));
        offsets.insert(offsets.end(), round.begin(), round.end());
        state.SetIterationTime(double(moved->clockUs - start.startUs) / 1e6);
    }
    std::nth_element(offsets.begin(), offsets.begin() + long(offsets.size() / 2), offsets.end());
    state.counters["offset_ms"] = offsets[offsets.size() / 2];
    state.counters["worst_ms"] = worst;
    state.counters["first_ms"] = first / double(state.iterations());
}
BENCHMARK(BM_VoiceOverPictureOffset)
    ->ArgNames({"in_step", "load"})
    ->ArgsProduct({{0, 1}, {0, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The sound server's cookie and state go to a home of the bench's own; the pane's sound to
    // SDL's silent driver.
    QTemporaryDir home;
    bench::useHomeInThisProcess(home.path());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return bench::runInApplication<QApplication>(argc, argv, [] {});
}
