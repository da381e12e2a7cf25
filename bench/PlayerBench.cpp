// SPDX-License-Identifier: GPL-3.0-or-later
// Playback speed: the export comparison's 20 s timeline over 1920 by 1080 media, with two
// picture-in-picture tracks (one turned) and a title over its dissolve, the dissolve alone,
// and a clip with its power tools, played in real time at 640 by 360 for 10 seconds (the
// 20 s timelines from 5 s, so that the dissolve at 9.8 s is in the middle), the way the
// preview pane plays it: the time to the first frame, then the frames the player shows per
// second, the frames it dropped, and how far the position it reports fell behind the wall
// clock ("late_ms": 0 when the clock is kept).
//
//   build/bench/player_bench            (media is made with ffmpeg; the sound goes to SDL's
//                                        silent driver unless SDL_AUDIODRIVER names another)
//   taskset -c 2,3 build/bench/player_bench     (on two processors)

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchProject.h"
#include "engine/interfaces/IMediaStream.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSeconds = 10;
constexpr double kFramesPerSecond = 25.0;
const QSize kPreviewSize(640, 360);

// Plays `project`'s timeline from `start` seconds on for kSeconds, once per iteration.
void play(benchmark::State& state, const bench::Project* project, double start = 0.0)
{
    ComPtr<IMediaStream> video, audio;
    project->program->GetVideoStream(video.put());
    project->program->GetAudioStream(audio.put());
    QWidget host;
    host.resize(kPreviewSize);
    host.show();
    for (auto _ : state) {
        MyPlayer player;
        const uint32_t view = player.createOriginPlayer(QRect(QPoint(0, 0), kPreviewSize), &host);
        player.setMediaStream({.video = video.get(), .audio = audio.get()});
        player.seek(start);  // opens the media and shows the first frame
        playback::PlayerSurface* surface = player.playerView(view);
        bench::runEventsUntil([surface] { return !surface->picture().isNull(); });
        bench::runEventsFor(200);  // the report of the paused picture, before counting starts
        QElapsedTimer timer;
        int reports = 0;
        qint64 first = -1;
        double firstPosition = 0.0;
        double lastPosition = 0.0;
        QObject::connect(&player, &MyPlayer::progressChanged, [&](double position) {
            if (reports++ == 0) {
                first = timer.nsecsElapsed();
                firstPosition = position;
            }
            lastPosition = std::max(lastPosition, position);  // the end of the clip may report a rewind
        });
        const int paintedBefore = surface->picturesShown();
        timer.start();
        player.resume();
        bench::runEventsFor(kSeconds * 1000);
        const int painted = surface->picturesShown() - paintedBefore;
        const double seconds = (timer.nsecsElapsed() - first) / 1e9;  // from the first frame on
        player.pause();
        state.SetIterationTime(seconds);
        state.counters["start_ms"] = first / 1e6;
        state.counters["fps"] = (reports - 1) / seconds;
        state.counters["dropped"] = std::max(0.0, std::round(seconds * kFramesPerSecond) + 1 - reports);
        state.counters["widget_fps"] = (painted - 1) / seconds;
        state.counters["late_ms"] = std::max(0.0, seconds - (lastPosition - firstPosition)) * 1000;
    }
}
// Where the 20 s timelines start playing.
constexpr double kTimelineStart = 5.0;

void BM_PlayTimelineAtPreviewSize(benchmark::State& state)
{
    play(state, bench::exportProject(true).get(), kTimelineStart);
}
BENCHMARK(BM_PlayTimelineAtPreviewSize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The dissolve alone: two clips of the main track and the 0.4 s between them.
void BM_PlayDissolveAtPreviewSize(benchmark::State& state)
{
    play(state, bench::exportProject(false).get(), kTimelineStart);
}
BENCHMARK(BM_PlayDissolveAtPreviewSize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A clip with tilt-shift, ten mosaic areas and face-off, which must hold 25 frames a second.
void BM_PlayPowerToolsAtPreviewSize(benchmark::State& state)
{
    play(state, bench::powerToolProject(true).get());
}
BENCHMARK(BM_PlayPowerToolsAtPreviewSize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return bench::runInApplication<QApplication>(argc, argv, [] {});
}
