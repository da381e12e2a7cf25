// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline controller over a project of 1,000 clips on every track (the main track, the
// effect track, three picture-in-picture tracks, titles, sound, voice-over and music; stand-in
// media with thumbnails), its track area shown 1280 x 400:
//
//   BM_Rebuild        every row, clip view, transition and head made anew from the model
//                     (target 100 ms)
//   BM_PaintViewport  the shown part of the track area painted; counts the clip views painted
//                     against those in the shown part (target 8 ms)
//   BM_ZoomStep       one step of the zoom slider: every view framed anew, without and with a
//                     repaint of the shown part (`paint:0`, `paint:1`; target 16 ms)
//
// and over the project users make (RichProject.h, 1,000 and 3,000 clips), the same window:
//
//   BM_EditUntilViews a split of the selected main-track clip in the middle at the playhead
//                     (`edit:0`) or its delete (`edit:1`) as the timeline's commands make them,
//                     then its undo and its redo as the main window makes them; the views follow
//                     the change notice as the main window has them follow it. Each round makes
//                     all three (and an undo after them); it times one of them (`step:0` the
//                     edit, `step:1` the undo, `step:2` the redo) from the call until the events
//                     it left have run (the views rebuilt and painted, discarded ones deleted;
//                     target 50 ms).
//
// and over a project like the first of 10,000 clips, its views built and shown:
//
//   BM_ModelEditAmongViews  one edit of a main-track clip in the middle as the timeline makes it,
//                     one undo group (`insert` a clip, `move` it three clips on, `trim` its start
//                     by a frame, `split` it, `delete` it), or its undo (`step:1`; each round
//                     makes both), from the call until the model and the views have taken it: the
//                     views follow the change notice within the call as the main window has them
//                     follow it (the preview's picture, made on the player's thread, is not
//                     waited for), then the events it left run (target 10 ms). `model_ms` is the
//                     model's and undo's part, `views_ms` the views' (the window's reaction to
//                     the notice and the events after it), `cpu_ms` the main thread's processor
//                     time for the whole, which a loaded machine moves less.
//
//   build/bench/timeline_controller_bench   (the rich project's media are made with ffmpeg)

#include "BenchApplication.h"
#include "MainTrackEdit.h"
#include "RichProject.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/MediaResource.h"
#include "model/clips/AudioClip.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipThumbnails.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/VisibleArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

constexpr int kClipCount = 1000;
constexpr int kLargeClipCount = 10'000;
constexpr int64_t kClipLength = 3000;
constexpr int64_t kClipStep = 4000;

QImage picture(int index)
{
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 37 % 360, 120, 200));
    return image;
}

// The engine's kind of a clip and of the resource under it.
struct EngineKinds {
    int32_t clip = 0;
    int32_t resource = 0;
};

ComPtr<IClip> engineClip(EngineKinds kinds, int index)
{
    engine::MediaResource::Description description;
    description.kind = kinds.resource;
    description.name = QStringLiteral("Clip %1").arg(index);
    description.path = QStringLiteral("/media/clip%1").arg(index);
    description.duration = kClipLength;
    auto resource = makeCom<engine::MediaResource>(description);
    resource->setThumbnail(picture(index));
    ComPtr<IClip> clip;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({kinds.clip, resource.get()}, clip.put());
    clip->SetSourceEnd(kClipLength);
    return clip;
}

std::shared_ptr<CommonClip> makeClip(ClipType clipType, int index)
{
    std::shared_ptr<CommonClip> clip;
    switch (clipType) {
    case ClipType::Video: {
        auto sound = AudioClip::clipWithPointer(
            engineClip({.clip = NLE_CLIP_AUDIO, .resource = NLE_RESOURCE_VIDEO}, index).get());
        sound->setClipType(ClipType::Audio);
        clip = std::make_shared<VideoClip>(
            engineClip({.clip = NLE_CLIP_VIDEO, .resource = NLE_RESOURCE_VIDEO}, index).get(), sound);
        break;
    }
    case ClipType::Effect:
        clip = EffectClip::clipWithPointer(
            engineClip({.clip = NLE_CLIP_EFFECT, .resource = NLE_RESOURCE_EFFECT}, index).get());
        break;
    case ClipType::Title:
        clip = TitleClip::clipWithPointer(
            engineClip({.clip = NLE_CLIP_TITLE, .resource = NLE_RESOURCE_TITLE}, index).get());
        break;
    case ClipType::PIPVideo:
        clip = PIPClip::clipWithPointer(
            engineClip({.clip = NLE_CLIP_PIP_VIDEO, .resource = NLE_RESOURCE_VIDEO}, index).get());
        break;
    default:
        clip = AudioClip::clipWithPointer(
            engineClip({.clip = NLE_CLIP_AUDIO, .resource = NLE_RESOURCE_AUDIO}, index).get());
        break;
    }
    clip->setClipType(clipType);
    return clip;
}

// `count` clips go round the nine tracks, each a step after the last on its track; every fifth
// main-track clip has a transition and every tenth clip is selected.
void fillProject(int count)
{
    CommonTimeline::defaultCommonTimeline().initService();
    struct Lane {
        ClipType clipType;
        int pipTrack;
    };
    const Lane lanes[] = {{ClipType::Video, 0},    {ClipType::Effect, 0},   {ClipType::PIPVideo, 0},
                          {ClipType::PIPVideo, 1}, {ClipType::PIPVideo, 2}, {ClipType::Title, 0},
                          {ClipType::Audio, 0},    {ClipType::Record, 0},   {ClipType::Music, 0}};
    engine::MediaResource::Description dissolve;
    dissolve.kind = NLE_RESOURCE_TRANSITION;
    dissolve.name = QStringLiteral("Dissolve");
    const auto transition = CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(dissolve).get());
    for (int i = 0; i < count; ++i) {
        const Lane& lane = lanes[i % std::size(lanes)];
        const std::shared_ptr<CommonClip> clip = makeClip(lane.clipType, i);
        const int64_t position = (i / static_cast<int>(std::size(lanes))) * kClipStep;
        CommonTimeline::defaultCommonTimeline().addClip(
            clip, {CommonTrack::trackTypeOfClipType(lane.clipType), lane.pipTrack}, position);
        if (lane.clipType == ClipType::Video && i % 5 == 0) {
            std::static_pointer_cast<VideoClip>(clip)->setTransitionResource(transition);
            std::static_pointer_cast<VideoClip>(clip)->setTransitionDuration(400);
        }
    }
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    int index = 0;
    for (const std::shared_ptr<CommonTrack>& track : CommonTimeline::defaultCommonTimeline().allTrack()) {
        for (const std::shared_ptr<CommonClip>& clip : track->getAllClips())
            clip->setFocus(index++ % 10 == 0);
    }
}

// Counts the paint events of clip views.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<ClipView*>(watched))
            ++painted;
        return false;
    }
    int painted = 0;
};

void fillProjectOnce()
{
    static const bool filled = (fillProject(kClipCount), true);
    (void)filled;
}

class Stage {
public:
    explicit Stage(const std::function<void()>& fill = fillProjectOnce)
    {
        fill();
        controller.show();
        // The track area's shown part is 1280 x 400 (beside the heads, below the ruler, inside
        // the scroll bars).
        const QSize outside = controller.size() - VisibleArea::of(*controller.timelineView()).size();
        controller.resize(outside + QSize(1280, 400));
        controller.setTimelineScaleValue(400);
        controller.needReloadTimelineEx();
        QCoreApplication::processEvents();
    }

    QWidget& viewport() { return *controller.timelineView()->parentWidget(); }

    TimelineViewController controller;
};

void BM_Rebuild(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state)
        stage.controller.needReloadTimelineEx();
    state.counters["clip views"] = static_cast<double>(stage.controller.timelineView()->arrClipViews().size());
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_PaintViewport(benchmark::State& state)
{
    Stage stage;
    VisibleArea::scrollTo(*stage.controller.timelineView(), QPoint(2000, 0));
    const QRect shown = VisibleArea::of(*stage.controller.timelineView());
    int inShownPart = 0;
    for (const ClipView* view : stage.controller.timelineView()->arrClipViews()) {
        const QRect frame(view->mapTo(stage.controller.timelineView(), QPoint(0, 0)), view->size());
        inShownPart += frame.intersects(shown) ? 1 : 0;
    }
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    for (auto _ : state)
        stage.viewport().repaint();
    qApp->removeEventFilter(&counter);
    state.counters["clip views shown"] = inShownPart;
    state.counters["clip views painted"] =
        static_cast<double>(counter.painted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintViewport)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state)
{
    Stage stage;
    const bool paint = state.range(0) != 0;
    bool finer = false;
    for (auto _ : state) {
        finer = !finer;
        stage.controller.setTimelineScaleValue(finer ? 410 : 400);
        if (paint)
            stage.viewport().repaint();
    }
}
BENCHMARK(BM_ZoomStep)->Arg(0)->Arg(1)->ArgName("paint")->Unit(benchmark::kMillisecond);

// The rich project of `clips` clips, made when the project holds another; every round of
// BM_EditUntilViews leaves it as it found it.
void fillRichProjectOf(int clips)
{
    static const bool started = bench::startRichLibrary();
    if (!started)
        std::abort();
    static int filled = 0;
    if (filled != clips)
        bench::fillRichProject(clips);
    filled = clips;
}

enum Edit { Split, Delete };
enum Step { EditStep, UndoStep, RedoStep };

// Runs what the edit left queued: the change notice and its rebuild, the paint of the shown
// part and the deletion of the views the rebuild discarded.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The time `work` and the events it left take, in seconds.
template <class Work>
double timed(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    settle();
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_EditUntilViews(benchmark::State& state)
{
    const Edit edit = Edit(state.range(0));
    const Step step = Step(state.range(1));
    const int clips = int(state.range(2));
    Stage stage([clips] { fillRichProjectOf(clips); });
    TimelineViewController& controller = stage.controller;
    // The main window's part: a project change rebuilds the views while the gate is open.
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {},
        [&controller](const platform::Notification&) { controller.reloadDataFromTimeline(); }, &observer);
    // The clips' thumbnails, made a batch per turn of the event loop after the first build, are
    // all there before the edits, as a while after the project opened.
    for (int turn = 0; turn <= clips / ClipThumbnails::kBatchSize; ++turn)
        QCoreApplication::processEvents();
    TQCustomUndoManager& undo = *commonUndoManager();
    const auto run = [step](Step now, auto work) { return now == step ? timed(work) : (work(), settle(), 0.0); };
    for (auto _ : state) {
        const ClipList mainTrack = CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
        const std::shared_ptr<CommonClip>& middle = mainTrack[mainTrack.size() / 2];
        CommonTimeline::defaultCommonTimeline().setClipFocus(middle, true, true);
        controller.playerSync().setCurVernierTime(middle->position() + middle->duration() / 2);
        controller.needReloadTimelineEx();
        settle();
        double seconds = run(EditStep, [&] {
            if (edit == Split)
                controller.splitClips();
            else
                controller.deleteClips();
        });
        seconds += run(UndoStep, [&] { undo.undo(); });
        seconds += run(RedoStep, [&] { undo.redo(); });
        undo.undo();
        settle();
        state.SetIterationTime(seconds);
    }
    state.counters["clip views"] = static_cast<double>(controller.timelineView()->arrClipViews().size());
}
BENCHMARK(BM_EditUntilViews)
    ->ArgNames({"edit", "step", "clips"})
    ->ArgsProduct({{Split, Delete}, {EditStep, UndoStep, RedoStep}, {1000, 3000}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The project of 10,000 clips, made once; every round of BM_ModelEditAmongViews leaves it as it
// found it.
void fillLargeProjectOnce()
{
    static const bool filled = [] {
        fillProject(kLargeClipCount);
        delete g_CommonUndoManager;  // a fresh one, as an opened project has
        g_CommonUndoManager = new TQCustomUndoManager;
        return true;
    }();
    (void)filled;
}

// A new video clip over the media of `clip`, with its sound.
std::shared_ptr<CommonClip> copyOf(const CommonClip& clip)
{
    ComPtr<IClip> picture;
    clip.clipPointerValue()->Clone(picture.put());
    ComPtr<INLEResource> resource;
    picture->GetResource(resource.put());
    ComPtr<IClip> soundClip;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, soundClip.put());
    soundClip->SetSourceEnd(kClipLength);
    auto sound = AudioClip::clipWithPointer(soundClip.get());
    sound->setClipType(ClipType::Audio);
    auto copy = std::make_shared<VideoClip>(picture.get(), sound);
    copy->setClipType(ClipType::Video);
    return copy;
}

// The processor time of the calling thread so far, in milliseconds.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The main window's part after a project change, without the preview's picture (made later on
// the player's thread): the main track laid out, the views rebuilt and the buttons' state asked.
void followAsTheWindow(TimelineViewController& controller)
{
    if (g_noteFlushTimelineInterface)
        CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    controller.reloadDataFromTimeline();
    benchmark::DoNotOptimize(CommonTimeline::defaultCommonTimeline().timelineLength());
    benchmark::DoNotOptimize(CommonTimeline::defaultCommonTimeline().selectedClip());
    benchmark::DoNotOptimize(controller.isPermitDelete());
    benchmark::DoNotOptimize(controller.isPermitSplit());
}

void BM_ModelEditAmongViews(benchmark::State& state)
{
    const auto edit = bench::MainTrackEdit(state.range(0));
    const bool undoStep = state.range(1) != 0;
    Stage stage(fillLargeProjectOnce);
    TimelineViewController& controller = stage.controller;
    // The views follow every change within the call, as the main window has them follow it.
    QElapsedTimer viewsClock;
    double viewsInStep = 0;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {},
        [&](const platform::Notification&) {
            viewsClock.start();
            followAsTheWindow(controller);
            viewsInStep += double(viewsClock.nsecsElapsed()) / 1e6;
        },
        &observer);
    // The thumbnails of the first build are all made before the edits, as a while after the
    // project opened (else a batch of them is made within every timed step).
    for (int turn = 0; turn <= kLargeClipCount / ClipThumbnails::kBatchSize; ++turn)
        QCoreApplication::processEvents();
    TQCustomUndoManager& undo = *commonUndoManager();
    double views = 0;
    double calls = 0;
    double cpu = 0;
    // The time of `work` until the events it left have run, in seconds; its views' share goes
    // to `views`, the rest to `calls` and the main thread's processor time to `cpu`, in
    // milliseconds, when it is the timed step.
    const auto step = [&](bool timedStep, auto work) {
        viewsInStep = 0;
        const double cpuBefore = threadCpuMilliseconds();
        QElapsedTimer clock;
        clock.start();
        work();
        viewsClock.start();
        settle();
        viewsInStep += double(viewsClock.nsecsElapsed()) / 1e6;
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (timedStep) {
            views += viewsInStep;
            calls += seconds * 1e3 - viewsInStep;
            cpu += threadCpuMilliseconds() - cpuBefore;
        }
        return seconds;
    };
    for (auto _ : state) {
        const ClipList mainTrack = CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
        const std::shared_ptr<CommonClip>& middle = mainTrack[mainTrack.size() / 2];
        const std::shared_ptr<CommonClip> added = edit == bench::MainTrackEdit::Insert ? copyOf(*middle) : nullptr;
        const double edited = step(!undoStep, [&] { bench::editMainTrackClip(edit, middle, added, 3 * kClipStep); });
        const double undone = step(undoStep, [&] { undo.undo(); });
        state.SetIterationTime(undoStep ? undone : edited);
    }
    state.counters["model_ms"] = calls / double(state.iterations());
    state.counters["views_ms"] = views / double(state.iterations());
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    state.counters["clips"] = [] {
        int count = 0;
        for (const std::shared_ptr<CommonTrack>& track : CommonTimeline::defaultCommonTimeline().allTrack())
            count += int(track->getAllClips().size());
        return count;
    }();
}
BENCHMARK(BM_ModelEditAmongViews)
    ->ArgNames({"edit", "step"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})  // the edits of bench::MainTrackEdit
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    static QTemporaryDir home;  // the rich project's library and preferences go here, not to the user's home
    testsupport::usePrivateHome(home.path());
    return bench::runInApplication<QApplication>(
        argc, argv, [] { SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()); });
}
