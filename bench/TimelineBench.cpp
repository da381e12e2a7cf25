// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline's mouse work with 1,000 clip views on seven rows (140 to 150 per row, 40 pixels
// wide every 50 pixels) in a track area shown 1600 x 400 in a scroll area:
//
//   BM_MoveStep        one drag step of a move of 100 selected clips: the ghosts follow the
//                      pointer, snapped against the 900 clips that stay
//   BM_RubberBandStep  one drag step of the rubber band over empty space, which sets the
//                      selection of every clip view
//
// Each runs without and with a repaint of the shown part after the step (`paint:0`, `paint:1`).
// The target is 16 ms a step, a frame at 60 per second.
//
//   build/bench/timeline_bench

#include "BenchApplication.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "timeline/ClipView.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/VideoClipView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <memory>

namespace {

constexpr int kClipCount = 1000;
constexpr int kSelectedEvery = 10;  // 100 selected clips
constexpr TrackType kRowTypes[] = {TrackType::Video, TrackType::Effect, TrackType::PIP,  TrackType::PIP,
                                   TrackType::Title, TrackType::Audio,  TrackType::Music};
constexpr int kRowCount = 7;

int rowHeight(TrackType type)
{
    return type == TrackType::Video ? 69 : type == TrackType::PIP ? 58 : 26;
}

// The controller's part: answers with 10 ms per pixel and runs a move as the controller does.
class BenchController : public ClipViewDelegate, public TimelineViewDelegate {
public:
    explicit BenchController(TimelineView& view) : _view(view) {}

    void resetAllFocusClipViews() override {}
    void setViewNotResetPreFocusViews(ClipView* view, bool focus) override { view->setFocus(focus); }
    std::optional<qint64> timeOfClipView(ClipView*, int x) override { return qint64{x} * 10; }
    std::optional<int> timeToPixel(qint64 time) override { return static_cast<int>(time / 10); }
    std::optional<int> minMovingOffsetDistance() override { return 4; }
    std::optional<int> videoTrackLengthPixel() override { return 7000; }
    void clipViewsMoving() override
    {
        if (!_moving) {
            _moving = true;
            _view.clipViewMovingDidStarted();
            QList<ClipView*> staying;
            for (ClipView* view : _view.arrClipViews()) {
                if (!view->focus())
                    staying.append(view);
            }
            _view.setArrClipViews(staying);
        }
        _view.clipViewsMoving();
    }
    void clipViewsMovingDidEnded() override
    {
        _moving = false;
        _view.clipViewsMovingDidEnded();
    }

private:
    TimelineView& _view;
    bool _moving = false;
};

class Stage {
public:
    Stage() : view(new TimelineView), controller(*view)
    {
        view->setDelegate(&controller);
        view->resize(7500, 10);
        view->setMinHeight(400);
        QList<TrackView*> rows;
        for (int i = 0; i < kRowCount; ++i) {
            auto* row = new TrackView;
            row->setTrackType(kRowTypes[i]);
            row->setTrackIndex(i == 3 ? 1 : 0);
            row->resize(7500, rowHeight(kRowTypes[i]));
            rows.append(row);
        }
        view->setArrTrackViews(rows);
        view->flushViews();
        QList<ClipView*> clips;
        for (int i = 0; i < kClipCount; ++i) {
            TrackView* row = rows[i % kRowCount];
            ClipView* clip = row->trackType() == TrackType::Video ? new VideoClipView(row) : new ClipView(row);
            clip->setDelegate(&controller);
            clip->setTrackType(row->trackType());
            clip->setClipType(row->trackType() == TrackType::Video ? ClipType::Video : ClipType::Audio);
            clip->setClipIndex(i / kRowCount);
            clip->setGeometry((i / kRowCount) * 50, 0, 40, row->height());
            clip->setFocus(i % kSelectedEvery == 0);
            clip->show();
            clips.append(clip);
        }
        view->setArrClipViews(clips);
        area.setWidget(view);
        area.resize(1600, 400);
        area.show();
        QCoreApplication::processEvents();
    }
    ~Stage() { view->setDelegate(nullptr); }

    void send(QEvent::Type type, const QPoint& point)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(point), view->mapToGlobal(QPointF(point)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    // Presses at `start`, then drags back and forth between `first` and `second`; answers
    // the number of ghosts during the drag.
    qsizetype run(benchmark::State& state, const QPoint& start, const QPoint& first, const QPoint& second)
    {
        const bool paint = state.range(0) != 0;
        send(QEvent::MouseButtonPress, start);
        bool atFirst = false;
        for (auto _ : state) {
            atFirst = !atFirst;
            send(QEvent::MouseMove, atFirst ? first : second);
            if (paint)
                area.viewport()->repaint();
        }
        const qsizetype ghosts = view->dragFlagViews().size();
        send(QEvent::MouseButtonRelease, start);
        return ghosts;
    }

    QScrollArea area;
    TimelineView* view;
    BenchController controller;
};

void BM_MoveStep(benchmark::State& state)
{
    Stage stage;
    // Clip 40 is a selected clip of the audio row.
    const QPoint pressed(stage.view->arrClipViews().at(40)->geometry().center()
                         + stage.view->arrTrackViews().at(40 % kRowCount)->pos());
    const qsizetype ghosts = stage.run(state, pressed, pressed + QPoint(100, 5), pressed + QPoint(3, 5));
    state.counters["ghosts"] = static_cast<double>(ghosts);
}
BENCHMARK(BM_MoveStep)->Arg(0)->Arg(1)->ArgName("paint")->Unit(benchmark::kMillisecond);

void BM_RubberBandStep(benchmark::State& state)
{
    Stage stage;
    // From below the rows up over every row, about 200 and 220 clips wide.
    stage.run(state, QPoint(1200, 390), QPoint(100, 5), QPoint(1300, 5));
    state.counters["clips"] = kClipCount;
}
BENCHMARK(BM_RubberBandStep)->Arg(0)->Arg(1)->ArgName("paint")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runInApplication<QApplication>(
        argc, argv, [] { SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()); });
}
