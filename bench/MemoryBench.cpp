// SPDX-License-Identifier: GPL-3.0-or-later
// Memory across edits of a 300-clip project, made as a user makes them: each round either
// trims a main-track clip (`edit` 0) or deletes one and undoes the delete (`edit` 1) through
// the project model, one undo group each; then the preview player shows the picture at the
// edited clip (its graph is rebuilt from the changed program) and plays a moment from there.
// The resident size and the heap in use after 20 rounds (the decoders' and allocator's pools
// filled), after 100 more and after 200 more: the growth per round, which stays near zero.
//
//   build/bench/memory_bench            (media is made with ffmpeg)

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchMemory.h"
#include "BenchProject.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/program/MediaResource.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "platform/UserDefaults.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

namespace {

constexpr int kClips = 300;
constexpr int kWarmRounds = 20;
constexpr int64_t kClipLength = 2000;

ComPtr<IClip> engineClip(int32_t kind, INLEResource* resource, int64_t start)
{
    ComPtr<IClip> clip;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({kind, resource}, clip.put());
    clip->SetSourceStart(start);
    clip->SetSourceEnd(start + kClipLength);
    return clip;
}

// A fresh project: kClips clips of 2 s with their sound on the main track over three
// generated files, every third with a dissolve into the next.
void fillProject()
{
    CommonTimeline::defaultCommonTimeline().initService();
    std::vector<ComPtr<INLEResource>> media;
    for (const char* pattern : {"testsrc2", "smptebars", "rgbtestsrc"}) {
        const QString path = bench::mediaFile(QString::fromLatin1(pattern), 8, {320, 180});
        media.emplace_back(makeCom<engine::MediaResource>(
            engine::MediaResource::Description{NLE_RESOURCE_VIDEO, QString::fromLatin1(pattern), path, {}, 8000}));
    }
    const std::shared_ptr<CommonTrack> main =
        CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0});
    CommonTimeline::defaultCommonTimeline().setDisabledSortVideoTracks(true);
    for (int i = 0; i < kClips; ++i) {
        INLEResource* resource = media[i % media.size()].get();
        const int64_t start = int64_t{i % 3} * 2000;
        const auto sound = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, resource, start).get());
        sound->setClipType(ClipType::Audio);
        const auto clip = std::make_shared<VideoClip>(engineClip(NLE_CLIP_VIDEO, resource, start).get(), sound);
        clip->setClipType(ClipType::Video);
        main->addClip(clip, int64_t(i) * kClipLength);
        if (i % 3 == 0)
            clip->setTransitionClip(engineClip(NLE_CLIP_TRANSITION, nullptr, 0).get());
    }
    CommonTimeline::defaultCommonTimeline().setDisabledSortVideoTracks(false);
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
}

// One round's edit on the clip at `index` of the main track, as one undo group.
void edit(int index, bool deleteAndUndo, int round)
{
    const std::shared_ptr<CommonClip> clip =
        CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0})->getAllClips().at(index);
    g_CommonUndoManager->beginUndoGrouping();
    if (deleteAndUndo) {
        CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
        clip->setFocus(true);
        CommonTimeline::defaultCommonTimeline().deleteFocusClips();
    } else {
        clip->rightTrimTime(round % 2 ? 40 : -40);
        CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    }
    g_CommonUndoManager->endUndoGrouping();
    if (deleteAndUndo)
        g_CommonUndoManager->undo();
}

void BM_MemoryAfterProjectEditRounds(benchmark::State& state)
{
    const bool deleteAndUndo = state.range(0) != 0;
    const int rounds = int(state.range(1));
    QTemporaryDir home;
    platform::UserDefaults defaults(home.filePath(QStringLiteral("defaults.plist")));
    platform::UserDefaults::setStandardUserDefaults(&defaults);
    fillProject();
    delete g_CommonUndoManager;
    g_CommonUndoManager = new TQCustomUndoManager;
    ComPtr<IMediaStream> video, audio;
    CommonTimeline::defaultCommonTimeline().program()->GetVideoStream(video.put());
    CommonTimeline::defaultCommonTimeline().program()->GetAudioStream(audio.put());
    QWidget host;
    host.resize(320, 180);
    host.show();
    double before = 0, half = 0, after = 0, heapBefore = 0, heapHalf = 0, heapAfter = 0;
    for (auto _ : state) {
        MyPlayer player;
        const uint32_t view = player.createOriginPlayer(QRect(0, 0, 320, 180), &host);
        player.setMediaStream({.video = video.get(), .audio = audio.get()});
        playback::PlayerSurface* surface = player.playerView(view);
        for (int round = 0; round < kWarmRounds + rounds; ++round) {
            if (round == kWarmRounds) {
                before = bench::residentMegabytes();
                heapBefore = bench::heapInUseMegabytes();
            }
            if (round == kWarmRounds + rounds / 2) {
                half = bench::residentMegabytes();
                heapHalf = bench::heapInUseMegabytes();
            }
            const int index = (round * 37) % (kClips - 1);
            edit(index, deleteAndUndo, round);
            const int shown = surface->picturesShown();
            player.seek(double(index * kClipLength + 500) / 1000.0);
            QElapsedTimer waited;
            waited.start();
            bench::runEventsUntil([&] { return surface->picturesShown() > shown || waited.elapsed() > 2000; });
            player.resume();
            bench::runEventsFor(80);
            player.pause();
        }
        after = bench::residentMegabytes();
        heapAfter = bench::heapInUseMegabytes();
    }
    platform::UserDefaults::setStandardUserDefaults(nullptr);
    bench::reportMemoryGrowth(state, before, after, rounds);
    // A pool that fills up grows in the first half only.
    const int lateRounds = rounds - rounds / 2;
    state.counters["late_growth_kb_per_round"] = (after - half) * 1024.0 / lateRounds;
    state.counters["heap_growth_kb_per_round"] = (heapAfter - heapBefore) * 1024.0 / rounds;
    state.counters["heap_late_growth_kb_per_round"] = (heapAfter - heapHalf) * 1024.0 / lateRounds;
}
BENCHMARK(BM_MemoryAfterProjectEditRounds)
    ->ArgNames({"delete_and_undo", "rounds"})
    ->Args({0, 200})
    ->Args({1, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return bench::runInApplication<QApplication>(argc, argv, [] {});
}
