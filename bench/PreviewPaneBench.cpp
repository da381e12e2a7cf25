// SPDX-License-Identifier: GPL-3.0-or-later
// The preview pane's loads: the time from the end of the pane's 0.3 s wait to the first
// picture of a timeline (a main track with two picture-in-picture tracks and a title), the
// same for the library's tile preview (a 10 s clip, which has no wait), and a burst of 30
// requests 10 ms apart, which must cost one load.
//
//   build/bench/preview_pane_bench     (media is made with ffmpeg; the sound goes to SDL's
//                                        silent driver unless SDL_AUDIODRIVER names another)

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchPane.h"
#include "BenchProject.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "player/ResourceListPreviewPlayerViewController.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr int kBurst = 30;
constexpr int kBurstGapMs = 10;

// Pumps events until the surface has shown a picture more than `before`; nanoseconds of `clock`.
qint64 untilNewPicture(const playback::PlayerSurface& surface, int before, const QElapsedTimer& clock)
{
    bench::runEventsUntil([&] { return surface.picturesShown() > before; });
    return clock.nsecsElapsed();
}

// A fresh pane per iteration, asked to show the timeline at 2 s: the overlaid timeline
// (argument 0) or a plain clip (1).
void BM_PaneFirstPictureAfterTheWait(benchmark::State& state)
{
    const auto project = state.range(0) == 0 ? bench::overlayProject() : bench::powerToolProject(false);
    const QVariantMap timeline = bench::streamsOf(*project, 1);
    for (auto _ : state) {
        PlayerViewController pane;
        const playback::PlayerSurface& surface = bench::showPane(pane);
        const int before = surface.picturesShown();
        QElapsedTimer clock;
        clock.start();
        pane.setPlayerResource(timeline, {.begin = 0, .length = -1, .seek = 2.0, .autoPlay = false});
        const qint64 shown = untilNewPicture(surface, before, clock);
        state.SetIterationTime((shown - PlayerViewController::kLoadDelayMs * 1'000'000LL) / 1e9);
    }
}
BENCHMARK(BM_PaneFirstPictureAfterTheWait)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The shared tile preview started as a tile list starts it.
void BM_TileFirstPicture(benchmark::State& state)
{
    const auto project = bench::powerToolProject(false);
    const QVariantMap clip = bench::streamsOf(*project, 0);
    QWidget tile;
    tile.resize(160, 120);
    tile.show();
    auto& preview = ResourceListPreviewPlayerViewController::controller();
    for (auto _ : state) {
        preview.clearPlayer();
        bench::runEventsFor(50);
        QElapsedTimer clock;
        clock.start();
        preview.stop();
        preview.setSuperview(nullptr, QRect());
        preview.setResource(clip);
        preview.play();
        preview.setSuperview(&tile, QRect());
        const auto* surface = preview.view()->findChild<playback::PlayerSurface*>();
        state.SetIterationTime(untilNewPicture(*surface, surface->picturesShown(), clock) / 1e9);
    }
    preview.clearPlayer();
}
BENCHMARK(BM_TileFirstPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// 30 requests 10 ms apart, alternating between two streams: the loads that follow, and the
// time from the last request to the end of its load.
void BM_BurstOfRequests(benchmark::State& state)
{
    const auto first = bench::overlayProject();
    const auto second = bench::powerToolProject(false);
    const QVariantMap streams[] = {bench::streamsOf(*first, 1), bench::streamsOf(*second, 0)};
    PlayerViewController pane;
    pane.resize(620, 390);
    pane.show();
    int loads = 0;
    QObject::connect(&pane, &PlayerViewController::resourceLoaded, [&] { ++loads; });
    for (auto _ : state) {
        loads = 0;
        QElapsedTimer clock;
        for (int i = 0; i < kBurst; ++i) {
            pane.setPlayerResource(streams[i % 2], {.begin = 0, .length = -1, .seek = i * 0.1, .autoPlay = false});
            clock.start();
            bench::runEventsFor(kBurstGapMs);
        }
        bench::runEventsUntil([&] { return loads != 0; });
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        bench::runEventsFor(500);
        state.counters["loads"] = loads;
    }
}
BENCHMARK(BM_BurstOfRequests)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return bench::runInApplication<QApplication>(argc, argv, [] {});
}
