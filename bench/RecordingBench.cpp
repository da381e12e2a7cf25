// SPDX-License-Identifier: GPL-3.0-or-later
// Recording speed: the capture path (a generated 1280x720 camera at 25 fps and a 48 kHz
// microphone, read without pacing, decoded, scaled and handed to the writer) encoding H.264 and
// AAC into a QuickTime movie, on two processor cores. The camera waits for the writer instead
// of losing pictures. `speed` is the recorded length over the time it took: above 1.5 a
// recording keeps up with a real camera with room to spare (the generated camera's own drawing
// is included in the time, which a real camera does not cost).
//
//   build/bench/recording_bench

#include "recording/CaptureInput.h"
#include "recording/DeviceClock.h"
#include "recording/MovieFileWriter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sched.h>

#include <condition_variable>
#include <mutex>

namespace {

using namespace recording;

constexpr int kSeconds = 10;
constexpr int kCores = 2;

// Keeps the process on the first two cores it may use.
bool useTwoCores()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < kCores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    return sched_setaffinity(0, sizeof two, &two) == 0;
}

// Hands both inputs to the writer and notes when each has run out.
class ToWriter : public CaptureInputSink {
public:
    explicit ToWriter(MovieFileWriter& writer) : _writer(writer) {}

    void capturedPicture(const CaptureInput&, const AVFrame& picture, int64_t clockUs) override
    {
        _writer.waitForRoom();
        _writer.pushPicture(picture, clockUs);
        _lastPictureUs = clockUs;
    }
    void capturedSound(const CaptureInput&, const AVFrame& sound, int64_t clockUs) override
    {
        _writer.pushSound(sound, clockUs);
    }
    void captureEnded(const CaptureInput&, int) override
    {
        std::lock_guard guard(_mutex);
        ++_ended;
        _changed.notify_all();
    }
    // Waits until both inputs ran out; when the last picture was taken.
    int64_t waitForBothEnds()
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _ended == 2; });
        return _lastPictureUs;
    }

private:
    MovieFileWriter& _writer;
    std::mutex _mutex;
    std::condition_variable _changed;
    int _ended = 0;
    int64_t _lastPictureUs = 0;  // read after the camera's thread ended
};

void BM_RecordHD720(benchmark::State& state)
{
    if (!useTwoCores())
        state.SkipWithError("cannot keep to two cores");
    const CaptureDevice camera = CaptureDevice::lavfi(
        CaptureMediaType::Video, QStringLiteral("testsrc2=size=1280x720:rate=25:duration=%1").arg(kSeconds),
        QStringLiteral("camera"));
    const CaptureDevice microphone = CaptureDevice::lavfi(
        CaptureMediaType::Sound, QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(kSeconds),
        QStringLiteral("microphone"));
    QTemporaryDir folder;
    int64_t written = 0;
    int64_t dropped = 0;
    for (auto _ : state) {
        auto video = CaptureInput::open(camera, CaptureInput::Timing::DeviceTime);
        auto audio = CaptureInput::open(microphone, CaptureInput::Timing::DeviceTime);
        if (!video || !audio) {
            state.SkipWithError("the generated devices cannot be opened");
            return;
        }
        MovieFormat format{true, video->pictureSize(), video->frameRate(), true};
        MovieFileWriter writer(folder.filePath(QStringLiteral("recording.mov")), format, DeviceClock::now(),
                               {[] {}, [](double) {}, [](const std::optional<RecordingError>&) {}});
        ToWriter sink(writer);
        writer.start();
        video->start(&sink);
        audio->start(&sink);
        const int64_t lastPictureUs = sink.waitForBothEnds();
        writer.finish(lastPictureUs + av_rescale_q(1, av_inv_q(format.frameRate), AV_TIME_BASE_Q));
        writer.join();
        written += writer.picturesWritten();
        dropped += writer.picturesDropped();
    }
    const double recordedSeconds = written / 25.0;
    state.counters["speed"] = benchmark::Counter(recordedSeconds, benchmark::Counter::kIsRate);
    state.counters["dropped"] = benchmark::Counter(double(dropped), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecordHD720)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
