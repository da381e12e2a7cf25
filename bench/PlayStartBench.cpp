// SPDX-License-Identifier: GPL-3.0-or-later
// Play from a paused picture in the preview pane, as its play key starts it, with SDL's silent
// sound driver (sound:0) and with a PulseAudio server of the bench's own whose only sink is a
// null sink (sound:1; needs pulseaudio): the time from the key to the first new picture on the
// pane's surface ("first_ms"), the longest a picture stayed on it from then to 3 s after the
// key ("held_ms"), and the pictures shown meanwhile ("pictures"). `project:0` is one plain
// 10 s clip, `project:1` a main track with two picture-in-picture tracks and a title.
//
//   build/bench/play_start_bench

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchPane.h"
#include "BenchProject.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "player/SoundOutput.h"
#include "ProgramHome.h"
#include "PulseServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kWatchedNs = 3'000'000'000;

// The moments (nanoseconds of `clock`) at which a widget is painted.
class PaintTimes : public QObject {
public:
    PaintTimes(QWidget& widget, const QElapsedTimer& clock) : _clock(clock) { widget.installEventFilter(this); }
    std::vector<qint64> times;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            times.push_back(_clock.nsecsElapsed());
        return false;
    }

private:
    const QElapsedTimer& _clock;
};

// The sound goes to SDL's silent driver or to a PulseAudio server of our own with a null sink.
void useSound(bool server)
{
    static std::unique_ptr<recordingtest::PulseServer> pulse;
    if (server && !pulse) {
        pulse = std::make_unique<recordingtest::PulseServer>();
        if (!pulse->isRunning())
            qFatal("%s", qPrintable(pulse->error()));
    }
    setenv("SDL_AUDIODRIVER", server ? "pulseaudio" : "dummy", 1);
    playback::SoundOutput::instance().close();  // opened again with that driver
}

void BM_PlayFromPause(benchmark::State& state)
{
    const auto project = state.range(0) == 0 ? bench::powerToolProject(false) : bench::overlayProject();
    useSound(state.range(1) == 1);
    const QVariantMap timeline = bench::streamsOf(*project, 1);
    double first = 0;
    double held = 0;
    double pictures = 0;
    for (auto _ : state) {
        PlayerViewController pane;
        const playback::PlayerSurface& surface = bench::showPane(pane);
        const int before = surface.picturesShown();
        pane.setPlayerResource(timeline, {.begin = 0, .length = -1, .seek = 2.0, .autoPlay = false});
        bench::runEventsUntil([&] { return surface.picturesShown() > before; });
        bench::runEventsFor(1000);  // the paused picture's reports and the next clip readied
        QElapsedTimer clock;
        PaintTimes paints(const_cast<playback::PlayerSurface&>(surface), clock);
        clock.start();
        pane.play(nullptr);
        bench::runEventsFor(int(kWatchedNs / 1'000'000) + 100);
        pane.play(nullptr);  // pauses
        std::vector<qint64> shown = paints.times;
        std::erase_if(shown, [](qint64 time) { return time > kWatchedNs; });
        if (shown.empty()) {
            state.SkipWithError("no picture was shown");
            return;
        }
        shown.push_back(kWatchedNs);
        for (size_t i = 1; i < shown.size(); ++i)
            held = std::max(held, (shown[i] - shown[i - 1]) / 1e6);
        state.SetIterationTime(shown.front() / 1e9);
        first += shown.front() / 1e6;
        pictures += double(shown.size() - 1);
    }
    // The means of the iterations, and the longest hold of them all.
    state.counters["first_ms"] = first / double(state.iterations());
    state.counters["held_ms"] = held;
    state.counters["pictures"] = pictures / double(state.iterations());
}
BENCHMARK(BM_PlayFromPause)
    ->ArgNames({"project", "sound"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The sound server's cookie and state go to a home of the bench's own.
    QTemporaryDir home;
    bench::useHomeInThisProcess(home.path());
    return bench::runInApplication<QApplication>(argc, argv, [] {});
}
