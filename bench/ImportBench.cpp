// SPDX-License-Identifier: GPL-3.0-or-later
// Importing 100 short media files onto the main track of a fresh project, as a drop of 100
// files does (movies and pictures on the main track, sound files on the music track), and its
// parts: making the media resources (probe and thumbnail, on the calling thread) and placing
// the clips of resources made beforehand (100 and 400 of them). "s_per_file" is the cost of
// one file. Runs in a private home folder; the library is read where it is installed.

#include "BenchApplication.h"
#include "BenchMedia.h"
#include "ProgramHome.h"

#include "model/project/CommonTimeline.h"
#include "model/project/CommonTimelineDelegate.h"
#include "model/import/ImportPlacement.h"
#include "model/project/TQCustomUndoManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <atomic>
#include <vector>

namespace {

class EndOfImport : public CommonTimelineDelegate {
public:
    void timelineAddingFilesComplete() override { done = true; }
    std::atomic<bool> done{false};
};

// A fresh empty project with a fresh undo manager, outside the timing.
void freshProject(benchmark::State& state)
{
    state.PauseTiming();
    CommonTimeline::defaultCommonTimeline().initService();
    delete g_CommonUndoManager;
    g_CommonUndoManager = new TQCustomUndoManager;
    state.ResumeTiming();
}

bool ready(benchmark::State& state)
{
    if (benchMediaFiles().isEmpty())
        state.SkipWithError("ffmpeg cannot make the media files");
    else if (!CommonTimeline::defaultCommonTimeline().resource())
        state.SkipWithError("the resource library did not start");
    return !benchMediaFiles().isEmpty() && CommonTimeline::defaultCommonTimeline().resource();
}

void BM_ImportFiles(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        freshProject(state);
        EndOfImport end;
        CommonTimeline::defaultCommonTimeline().setDelegate(&end);
        CommonTimeline::defaultCommonTimeline().addFilesToTrack(benchMediaFiles(), {TrackType::Video, 0}, 0);
        while (!end.done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        CommonTimeline::defaultCommonTimeline().setDelegate(nullptr);
    }
    countPerFile(state, int(benchMediaFiles().size()));
}
BENCHMARK(BM_ImportFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CreateResources(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        for (const QString& file : benchMediaFiles())
            benchmark::DoNotOptimize(CommonTimeline::defaultCommonTimeline().createMediaResourceByFile(file));
    }
    countPerFile(state, int(benchMediaFiles().size()));
}
BENCHMARK(BM_CreateResources)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlaceResources(benchmark::State& state)
{
    if (!ready(state))
        return;
    static const std::vector<std::shared_ptr<CommonResource>> made = [] {
        std::vector<std::shared_ptr<CommonResource>> resources;
        for (const QString& file : benchMediaFiles())
            resources.push_back(CommonTimeline::defaultCommonTimeline().createMediaResourceByFile(file));
        return resources;
    }();
    const int count = int(state.range(0));
    for (auto _ : state) {
        freshProject(state);
        ImportPlacement placement({TrackType::Video, 0}, 0);
        for (int i = 0; i < count; ++i)
            placement.place(made[i % made.size()]);
    }
    countPerFile(state, count);
}
BENCHMARK(BM_PlaceResources)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::useHomeInThisProcess(home.path());
    return bench::runInApplication<QGuiApplication>(argc, argv, [] {
        QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));
        CommonTimeline::defaultCommonTimeline().initNLEResourceLib();
    });
}
