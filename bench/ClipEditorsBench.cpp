// SPDX-License-Identifier: GPL-3.0-or-later
// The media inspector's live preview: the time from a colour change (a press on the
// brightness + button) to the paused preview's next picture of the timeline, which the main
// window redraws on "PlayerUpdateNotification". The timeline holds 20 clips of a 1280 by 720
// test pattern; the preview is shown at 544 by 306. Aim: below 100 ms, so a drag of the
// slider follows the hand. Argument 0 times the same redraw without a change.
//
//   build/bench/clip_editors_bench     (media is made with ffmpeg)

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchProject.h"

#include "editors/MedieEditWndCtrl.h"
#include "engine/program/MediaResource.h"
#include "engine/render/StreamSource.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "toolkit/ImageButton.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>

namespace {

constexpr int kClips = 20;
constexpr int64_t kClipLength = 2000;

// Twenty 2 s clips with their sound on the main track of the project.
std::shared_ptr<VideoClip> fillTimeline()
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    engine::MediaResource::Description description;
    description.kind = NLE_RESOURCE_VIDEO;
    description.path = bench::mediaFile(QStringLiteral("testsrc2"), 2);
    description.name = QStringLiteral("pattern");
    description.duration = kClipLength;
    const ComPtr<INLEResource> resource(makeCom<engine::MediaResource>(description));
    std::shared_ptr<VideoClip> first;
    for (int index = 0; index < kClips; ++index) {
        ComPtr<IClip> picture, sound;
        timeline.service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, picture.put());
        timeline.service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, sound.put());
        auto audio = AudioClip::clipWithPointer(sound.get());
        audio->setClipType(ClipType::Audio);
        auto clip = std::make_shared<VideoClip>(picture.get(), audio);
        clip->setClipType(ClipType::Video);
        timeline.addClip(clip, timeline.CommonTrackByType({TrackType::Video, 0}), index * kClipLength);
        if (!first)
            first = clip;
    }
    return first;
}

void BM_ColourChangeToRedrawnPausedFrame(benchmark::State& state)
{
    const std::shared_ptr<VideoClip> clip = fillTimeline();
    QWidget mainWindow;
    PlayerViewController pane(&mainWindow);
    pane.resize(544, 378);
    mainWindow.resize(900, 600);
    mainWindow.show();
    const auto updates = platform::NotificationCenter::defaultCenter().addObserver(
        PlayerUpdateNotification, {}, [&pane](const platform::Notification&) { pane.player()->update(); });
    bool loaded = false;
    QObject::connect(&pane, &PlayerViewController::resourceLoaded, [&loaded](bool) { loaded = true; });
    pane.setPlayerResource(PlayerViewController::getPlayResourceFromTimeline(),
                           {.begin = 0, .length = -1, .seek = 1.0, .autoPlay = false});
    bench::runEventsUntil([&] { return loaded; });
    const auto* surface = pane.findChild<playback::PlayerSurface*>();
    bench::runEventsFor(1000);

    CommonTimeline::defaultCommonTimeline().setClipFocus(clip, true, true);
    MedieEditWndCtrl inspector(&mainWindow);
    inspector.setPlayerCtrl(&pane);
    inspector.show();
    QAbstractButton* brighter = inspector.colourRow(MedieEditWndCtrl::Brightness)->increaseButton();
    for (auto _ : state) {
        const int before = surface->picturesShown();
        QElapsedTimer clock;
        clock.start();
        // Argument 1: a colour change; 0: the same redraw without a change, for comparison.
        if (state.range(0))
            brighter->click();
        else
            pane.player()->update();
        bench::runEventsUntil([&] { return surface->picturesShown() > before; });
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["picture_width"] = surface->picture().width();
    state.counters["picture_height"] = surface->picture().height();
    inspector.close();
    platform::NotificationCenter::defaultCenter().removeObserver(updates);
}
BENCHMARK(BM_ColourChangeToRedrawnPausedFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return bench::runInApplication<QApplication>(argc, argv, [] {
        InitGlobalData();
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        render::StreamSource::attach();
        CommonTimeline::defaultCommonTimeline().initService();
        g_CommonUndoManager = new TQCustomUndoManager;
    });
}
