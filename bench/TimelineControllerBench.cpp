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
//   build/bench/timeline_controller_bench

#include "BenchApplication.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/MediaResource.h"
#include "model/clips/AudioClip.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/VisibleArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kClipCount = 1000;
constexpr int64_t kClipLength = 3000;
constexpr int64_t kClipStep = 4000;

CommonTimeline& model()
{
    return CommonTimeline::defaultCommonTimeline();
}

QImage picture(int index)
{
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 37 % 360, 120, 200));
    return image;
}

ComPtr<IClip> engineClip(int32_t clipKind, int32_t resourceKind, int index)
{
    engine::MediaResource::Description description;
    description.kind = resourceKind;
    description.name = QStringLiteral("Clip %1").arg(index);
    description.path = QStringLiteral("/media/clip%1").arg(index);
    description.duration = kClipLength;
    auto resource = makeCom<engine::MediaResource>(description);
    resource->setThumbnail(picture(index));
    ComPtr<IClip> clip;
    model().service()->CreateClip({clipKind, resource.get()}, clip.put());
    clip->SetSourceEnd(kClipLength);
    return clip;
}

std::shared_ptr<CommonClip> makeClip(int clipType, int index)
{
    std::shared_ptr<CommonClip> clip;
    switch (clipType) {
    case ClipTypeVideo: {
        auto sound = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, NLE_RESOURCE_VIDEO, index).get());
        sound->setClipType(ClipTypeAudio);
        clip = std::make_shared<VideoClip>(engineClip(NLE_CLIP_VIDEO, NLE_RESOURCE_VIDEO, index).get(), sound);
        break;
    }
    case ClipTypeEffect:
        clip = EffectClip::clipWithPointer(engineClip(NLE_CLIP_EFFECT, NLE_RESOURCE_EFFECT, index).get());
        break;
    case ClipTypeTitle:
        clip = TitleClip::clipWithPointer(engineClip(NLE_CLIP_TITLE, NLE_RESOURCE_TITLE, index).get());
        break;
    case ClipTypePIPVideo:
        clip = PIPClip::clipWithPointer(engineClip(NLE_CLIP_PIP_VIDEO, NLE_RESOURCE_VIDEO, index).get());
        break;
    default: clip = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, NLE_RESOURCE_AUDIO, index).get()); break;
    }
    clip->setClipType(clipType);
    return clip;
}

// The clips go round the nine tracks, each a step after the last on its track; every fifth
// main-track clip has a transition and every tenth clip is selected.
void fillProject()
{
    model().initService();
    struct Lane {
        int clipType;
        int pipTrack;
    };
    const Lane lanes[] = {{ClipTypeVideo, 0},    {ClipTypeEffect, 0},   {ClipTypePIPVideo, 0},
                          {ClipTypePIPVideo, 1}, {ClipTypePIPVideo, 2}, {ClipTypeTitle, 0},
                          {ClipTypeAudio, 0},    {ClipTypeRecord, 0},   {ClipTypeMusic, 0}};
    engine::MediaResource::Description dissolve;
    dissolve.kind = NLE_RESOURCE_TRANSITION;
    dissolve.name = QStringLiteral("Dissolve");
    const auto transition = CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(dissolve).get());
    for (int i = 0; i < kClipCount; ++i) {
        const Lane& lane = lanes[i % std::size(lanes)];
        const std::shared_ptr<CommonClip> clip = makeClip(lane.clipType, i);
        const int64_t position = (i / static_cast<int>(std::size(lanes))) * kClipStep;
        model().addClip(clip, CommonTrack::trackTypeOfClipType(lane.clipType), lane.pipTrack, position);
        if (lane.clipType == ClipTypeVideo && i % 5 == 0) {
            std::static_pointer_cast<VideoClip>(clip)->setTransitionResource(transition);
            std::static_pointer_cast<VideoClip>(clip)->setTransitionDuration(400);
        }
    }
    model().sortVideoTrackClips();
    model().resetAllFocusClips();
    int index = 0;
    for (const std::shared_ptr<CommonTrack>& track : model().allTrack()) {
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

class Stage {
public:
    Stage()
    {
        static const bool filled = (fillProject(), true);
        (void)filled;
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

}  // namespace

int main(int argc, char** argv)
{
    return bench::runInApplication<QApplication>(
        argc, argv, [] { SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()); });
}
