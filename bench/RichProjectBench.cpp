// SPDX-License-Identifier: GPL-3.0-or-later
// The project users make (RichProject.h: titles, effects, picture-in-picture clips, motions,
// fades and volumes), opened, drawn and edited:
//
//   BM_OpenAndDraw          the saved project of 1,000 clips opened as the window opens it
//                           (read on a worker, taken over on the main thread), the preview pane
//                           loaded with the timeline at once (its player builds the graph on
//                           its own thread), the timeline's views rebuilt from it and painted
//                           (1280 x 400 shown) meanwhile, and the wait for the pane's first
//                           picture (target: 1.5 s). `load_ms`, `views_ms` and `picture_ms` (the
//                           wait after the views) are the three parts.
//   BM_FirstPicture         the player's part of that alone: a preview graph of the opened
//                           project built (`graph_ms`) and its first picture drawn, at 1,000
//                           and 3,000 clips; `sound:0` the graph of a player that plays no
//                           sound (the picture-in-picture inspector's), its sound left out.
//   BM_UpdateAfterEdit      one edit of that project (of 3,000 clips too) as the timeline or an
//                           inspector makes it, one undo group: `trim` moves the start of a
//                           main-track clip in the middle (every later clip moves), `title`
//                           rewrites a title's text, `overlay` gives a picture-in-picture clip
//                           another motion; every second round is the undo. The player's graph
//                           follows (`graph_ms`; target 30 ms, 60 ms at 3,000 clips) and the
//                           next preview picture of the edited place is drawn (the time of a
//                           round; target 60 ms). `graph_cpu_ms` is the processor time of the
//                           update and `picture_cpu_ms` the process's while the picture is
//                           drawn: figures that a loaded machine moves less than the times.
//                           `graph_faults` counts the page faults of the update (first touches
//                           of memory the allocator took from the system).
//
//   BM_PaneUpdateAfterEdit  those edits through the real preview pane, paused at the edited
//                           place: the time from the call the program makes after the edit to
//                           the new picture on the pane's surface; `faults` the process's page
//                           faults meanwhile.
//   BM_Save                 the opened project of 1,000 and 3,000 clips saved again into its
//                           document, as the window saves it (on the main thread).
//
//   build/bench/rich_project_bench      (media is made with ffmpeg; the sound goes to SDL's
//                                         silent driver unless SDL_AUDIODRIVER names another)

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchPane.h"
#include "RichProject.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/program/MediaStream.h"
#include "engine/render/StreamGraph.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/ProjectFile.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/resources/CommonResource.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "player/PlayerSurface.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/VisibleArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>

namespace {

int modelClips()
{
    int count = 0;
    for (const std::shared_ptr<CommonTrack>& track : CommonTimeline::defaultCommonTimeline().allTrack())
        count += int(track->getAllClips().size());
    return count;
}

// The document read on a worker thread and taken over on this one, as the window opens it.
void open(const QString& document)
{
    const QString path = ProjectFile::projectFilePath(document);
    QString error;
    QThread* reader = QThread::create([&] { error = ProjectFile(CommonTimeline::defaultCommonTimeline()).read(path); });
    reader->start();
    bench::runEventsUntil([reader] { return reader->isFinished(); });
    delete reader;
    if (error.isEmpty())
        error = ProjectFile(CommonTimeline::defaultCommonTimeline()).takeOver(path);
    if (!error.isEmpty())
        qFatal("The rich project did not open: %s", qPrintable(error));
}

void BM_OpenAndDraw(benchmark::State& state)
{
    const QString document = bench::richProjectDocument(int(state.range(0)));
    TimelineViewController controller;
    controller.show();
    const QSize outside = controller.size() - VisibleArea::of(*controller.timelineView()).size();
    controller.resize(outside + QSize(1280, 400));
    double load = 0, views = 0, picture = 0;
    for (auto _ : state) {
        CommonTimeline::defaultCommonTimeline().clearTimeline(0);
        controller.needReloadTimelineEx();
        PlayerViewController pane;
        const playback::PlayerSurface& surface = bench::showPane(pane);
        const int before = surface.picturesShown();

        QElapsedTimer clock;
        clock.start();
        open(document);
        const qint64 loaded = clock.nsecsElapsed();
        pane.loadPlayerResourceNow(PlayerViewController::getPlayResourceFromTimeline(),
                                   {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
        controller.needReloadTimelineEx();
        controller.timelineView()->parentWidget()->repaint();
        const qint64 drawn = clock.nsecsElapsed();
        bench::runEventsUntil([&] { return surface.picturesShown() > before; });
        const qint64 shown = clock.nsecsElapsed();
        state.SetIterationTime(shown / 1e9);
        load += loaded / 1e6;
        views += (drawn - loaded) / 1e6;
        picture += (shown - drawn) / 1e6;
    }
    const double rounds = double(state.iterations());
    state.counters["load_ms"] = load / rounds;
    state.counters["views_ms"] = views / rounds;
    state.counters["picture_ms"] = picture / rounds;
    state.counters["clips"] = modelClips();
}
BENCHMARK(BM_OpenAndDraw)->ArgName("clips")->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The player's part of the opening alone: a graph of the opened project built for the preview
// (`graph_ms`) and its first picture drawn; with sound or, as a player without sound has it,
// without.
void BM_FirstPicture(benchmark::State& state)
{
    open(bench::richProjectDocument(int(state.range(0))));
    const bool withSound = state.range(1) != 0;
    ComPtr<IMediaStream> stream;
    CommonTimeline::defaultCommonTimeline().program()->GetVideoStream(stream.put());
    const auto& timelineStream = *dynamic_cast<engine::MediaStream*>(stream.get());
    double graphSeconds = 0;
    for (auto _ : state) {
        auto graph =
            render::StreamGraph::separate(timelineStream, render::ResourceServices::Pictures::Preview, withSound);
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(graph->frames());
        graphSeconds += clock.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(graph->picture(0, render::StreamGraph::kPreviewSize).constBits());
    }
    state.counters["graph_ms"] = graphSeconds * 1000 / double(state.iterations());
    state.counters["clips"] = modelClips();
}
BENCHMARK(BM_FirstPicture)
    ->ArgNames({"clips", "sound"})
    ->ArgsProduct({{1000, 3000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Processor seconds of a clock (CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID).
double cpuSeconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// Page faults this thread (RUSAGE_THREAD) or process (RUSAGE_SELF) took so far that the kernel
// met without reading a file: mostly first touches of memory the allocator took from the
// system.
double pageFaults(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_minflt);
}

enum Edit { Trim, Title, Overlay };

// The clip in the middle of a track.
template <class Clip>
std::shared_ptr<Clip> middleOf(TrackType trackType)
{
    const ClipList clips = CommonTimeline::defaultCommonTimeline().allClipByTrackType({trackType, 0});
    return clips.isEmpty() ? nullptr : std::dynamic_pointer_cast<Clip>(clips[clips.size() / 2]);
}

// A time inside the clip an edit changes.
int64_t editedPlace(Edit edit)
{
    const TrackType trackType = edit == Trim ? TrackType::Video : edit == Title ? TrackType::Title : TrackType::PIP;
    return middleOf<CommonClip>(trackType)->position() + 1000;
}

// The edit of a round (even rounds) or its undo (odd ones).
void editOrUndo(Edit edit, int64_t round)
{
    if (round % 2) {
        g_CommonUndoManager->undo();
    } else {
        g_CommonUndoManager->beginUndoGrouping();
        switch (edit) {
        case Trim: middleOf<CommonClip>(TrackType::Video)->leftTrimTime(40); break;
        case Title: middleOf<TitleClip>(TrackType::Title)->setString(QStringLiteral("Edited title"), 0); break;
        case Overlay: {
            const CommonResourceList motions =
                CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Motion);
            middleOf<PIPClip>(TrackType::PIP)->setMotionResource(motions[(round / 2) % motions.size()]);
            break;
        }
        }
        g_CommonUndoManager->endUndoGrouping();
    }
}

void BM_UpdateAfterEdit(benchmark::State& state)
{
    const Edit edit = Edit(state.range(1));
    open(bench::richProjectDocument(int(state.range(0))));
    ComPtr<IMediaStream> stream;
    CommonTimeline::defaultCommonTimeline().program()->GetVideoStream(stream.put());
    auto graph = render::StreamGraph::separate(*dynamic_cast<engine::MediaStream*>(stream.get()),
                                               render::ResourceServices::Pictures::Preview);
    graph->picture(editedPlace(edit), render::StreamGraph::kPreviewSize);
    double graphSeconds = 0, graphCpu = 0, graphFaults = 0, pictureCpu = 0;
    int64_t round = 0;
    for (auto _ : state) {
        editOrUndo(edit, round++);
        const int64_t at = editedPlace(edit);
        QElapsedTimer clock;
        clock.start();
        const double threadBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double faultsBefore = pageFaults(RUSAGE_THREAD);
        benchmark::DoNotOptimize(graph->frames());
        graphSeconds += clock.nsecsElapsed() / 1e9;
        graphCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
        graphFaults += pageFaults(RUSAGE_THREAD) - faultsBefore;
        const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        benchmark::DoNotOptimize(graph->picture(at, render::StreamGraph::kPreviewSize).constBits());
        pictureCpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    }
    if (round % 2)
        g_CommonUndoManager->undo();
    state.counters["graph_ms"] = graphSeconds * 1000 / double(round);
    state.counters["graph_cpu_ms"] = graphCpu * 1000 / double(round);
    state.counters["graph_faults"] = graphFaults / double(round);
    state.counters["picture_cpu_ms"] = pictureCpu * 1000 / double(round);
    state.counters["clips"] = modelClips();
}
BENCHMARK(BM_UpdateAfterEdit)
    ->ArgNames({"clips", "edit"})
    ->ArgsProduct({{1000, 3000}, {Trim, Title, Overlay}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same edits seen through the real preview pane, paused at the edited place: the trim as
// the timeline follows a change of the timeline's length (the timeline's streams loaded again
// at the playhead, after the pane's wait for more requests), the other two as the main window
// follows an inspector's change (the paused picture redrawn). The time from that call to the
// new picture on the pane's surface, the graph's update included.
void BM_PaneUpdateAfterEdit(benchmark::State& state)
{
    const Edit edit = Edit(state.range(1));
    open(bench::richProjectDocument(int(state.range(0))));
    PlayerViewController pane;
    const playback::PlayerSurface& surface = bench::showPane(pane);
    const auto showAgain = [&](int64_t at) {
        if (edit == Trim)
            pane.loadPlayerResourceNow(PlayerViewController::getPlayResourceFromTimeline(),
                                       {.begin = 0, .length = -1, .seek = at / 1000.0, .autoPlay = false});
        else
            pane.player()->update();
    };
    const auto awaitPicture = [&](int before) {
        bench::runEventsUntil([&] { return surface.picturesShown() > before; });
    };
    int shown = surface.picturesShown();
    pane.loadPlayerResourceNow(PlayerViewController::getPlayResourceFromTimeline(),
                               {.begin = 0, .length = -1, .seek = editedPlace(edit) / 1000.0, .autoPlay = false});
    awaitPicture(shown);
    // The first picture may come from a graph of the clips at the place alone: the next, drawn
    // again, comes from the whole timeline, which the edits then change.
    shown = surface.picturesShown();
    pane.player()->update();
    awaitPicture(shown);
    int64_t round = 0;
    double faults = 0;
    for (auto _ : state) {
        editOrUndo(edit, round++);
        const int64_t at = editedPlace(edit);
        shown = surface.picturesShown();
        QElapsedTimer clock;
        clock.start();
        const double faultsBefore = pageFaults(RUSAGE_SELF);
        showAgain(at);
        awaitPicture(shown);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        faults += pageFaults(RUSAGE_SELF) - faultsBefore;
    }
    state.counters["faults"] = faults / double(round);
    if (round % 2)
        g_CommonUndoManager->undo();
    state.counters["clips"] = modelClips();
}
BENCHMARK(BM_PaneUpdateAfterEdit)
    ->ArgNames({"clips", "edit"})
    ->ArgsProduct({{1000, 3000}, {Trim, Title, Overlay}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_Save(benchmark::State& state)
{
    const QString document = bench::richProjectDocument(int(state.range(0)));
    open(document);
    for (auto _ : state) {
        if (!CommonTimeline::defaultCommonTimeline().saveToFile(document))
            state.SkipWithError("the save failed");
    }
    state.counters["clips"] = modelClips();
    state.counters["bytes"] = double(QFileInfo(ProjectFile::projectFilePath(document)).size());
}
BENCHMARK(BM_Save)->ArgName("clips")->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    static QTemporaryDir home;  // the library, the log and the preferences go here, not to the user's home
    testsupport::usePrivateHome(home.path());
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return bench::runInApplication<QApplication>(argc, argv, [] {
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        if (!bench::startRichLibrary())
            std::abort();
    });
}
