// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline controller's views from the real model: rows, clip views, transitions and
// heads after a rebuild, the time and pixel rules, zoom and scrolling, the selection queries
// and the guards of the rebuild.

#include "ControllerFixture.h"
#include "TimelineTestSupport.h"

#include "model/core/StreamKind.h"
#include "model/clips/PIPClip.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/TimelineRuler.h"
#include "model/project/TrackType.h"
#include "model/skins/SlicesManager.h"
#include "platform/NotificationCenter.h"
#include "timeline/ClipView.h"
#include "timeline/MarkTimelineView.h"
#include "timeline/MarkTrackView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewBuilder.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/VideoClipView.h"
#include "timeline/VisibleArea.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <functional>

using namespace timelinetest;

namespace {

// Reads the shared ruler, so the answer follows the zoom in force at the moment of the call. A
// pixel worked out before setTimelineScaleValue can't be compared with one worked out after it.
int px(qint64 time)
{
    return TimelineRuler::timelineRuler().timeToPixel(time);
}

// Gives the rows' types as stored numbers in row order, so one list comparison checks count, kind
// and order together.
QList<int> typesOf(const QList<TrackView*>& rows, bool shownOnly)
{
    QList<int> types;
    for (const TrackView* row : rows) {
        // isHidden reports the row's own hide flag. isVisible would also depend on whether the
        // window around the row is shown.
        if (!shownOnly || !row->isHidden())
            types.append(toStored(row->trackType()));
    }
    return types;
}

// Everything the controller sets on a clip view and its transition that depends on the zoom.
QStringList framesOf(const QList<ClipView*>& views)
{
    // Each view becomes one line of text, so two states compare as plain lists and a failed check
    // prints the numbers that differ.
    QStringList frames;
    for (const ClipView* view : views) {
        QString line = QStringLiteral("%1 %2,%3 %4x%5 trims %6 %7")
                           .arg(view->clipIndex())
                           .arg(view->x())
                           .arg(view->y())
                           .arg(view->width())
                           .arg(view->height())
                           .arg(view->minLeftTrimPixel())
                           .arg(view->maxRigthTrimPixel());
        // Only the views of main-track clips carry the width of the transition reaching in from
        // the clip before; for other views the cast gives null and the part is left out.
        if (const auto* video = qobject_cast<const VideoClipView*>(view))
            line += QStringLiteral(" previous %1").arg(video->preTransitionWidth());
        if (const TransitionView* transition = view->transitionView())
            line += QStringLiteral(" transition %1 %2x%3 grows %4")
                        .arg(transition->x())
                        .arg(transition->width())
                        .arg(transition->height())
                        .arg(transition->maxRigthTrimPixel());
        frames.append(line);
    }
    return frames;
}

// Everything a rebuild sets on the rows and clip views of `controller` and how the views lie
// on their rows, a line per row and per view, and the number of heads.
QStringList drawnViews(const TimelineViewController& controller)
{
    QStringList lines;
    for (const TrackView* row : controller.timelineView()->arrTrackViews())
        lines.append(QStringLiteral("row %1/%2 hidden %3 at %4,%5 %6x%7")
                         .arg(toStored(row->trackType()))
                         .arg(row->trackIndex())
                         .arg(row->isHidden())
                         .arg(row->x())
                         .arg(row->y())
                         .arg(row->width())
                         .arg(row->height()));
    // framesOf makes exactly one line per view in list order, so index i below means the same view
    // in both lists.
    const QStringList frames = framesOf(controller.timelineView()->arrClipViews());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const ClipView* view = controller.timelineView()->arrClipViews().at(i);
        // A view whose parent is not a track row gives null here. The line then shows -1 for the
        // row's type, its index and the stacking place instead of failing.
        const auto* row = qobject_cast<const TrackView*>(view->parentWidget());
        // The stacking number is the view's place among its row's children. Qt draws later
        // children over earlier ones, so two builds that lay the same views in another order give
        // different lines. The const_cast is there only because indexOf wants the list's non-const
        // pointer type.
        QString line =
            frames.at(i)
            + QStringLiteral(" %1 on %2/%3 stacked %4 shown %5 type %6/%7/%8 %9 focus %10 motion %11 drag %12")
                  .arg(QString::fromLatin1(view->metaObject()->className()))
                  .arg(row ? toStored(row->trackType()) : -1)
                  .arg(row ? row->trackIndex() : -1)
                  .arg(row ? row->children().indexOf(const_cast<ClipView*>(view)) : -1)
                  .arg(view->isVisible())
                  .arg(toStored(view->clipType()))
                  .arg(toStored(view->trackType()))
                  .arg(view->piptrackIndex())
                  .arg(view->strName())
                  .arg(view->focus())
                  .arg(view->motionFlag())
                  .arg(view->dragType());
        line += QStringLiteral(" sound %1 thumbnail %2").arg(view->canDetachAudio()).arg(!view->imgThumb().isNull());
        if (const TransitionView* transition = view->transitionView())
            line +=
                QStringLiteral(" transition focus %1 shown %2").arg(transition->focus()).arg(transition->isVisible());
        lines.append(line);
    }
    // Only the number of heads goes into the text; their pictures are not compared by this
    // function.
    lines.append(QStringLiteral("heads %1").arg(controller.headView()->arrMarkTrackViews().size()));
    return lines;
}

bool isDark(QRgb colour)
{
    // All three channels must lie below 0x50, which is 80 of 255, so a strong single colour such
    // as pure blue does not count as dark.
    return qRed(colour) < 0x50 && qGreen(colour) < 0x50 && qBlue(colour) < 0x50;
}

// Adds a filled sample project and a comparison with a second controller to the shared fixture.
// The clip members stay null until fillEveryTrack or the test itself assigns them.
class ControllerTest : public ControllerFixture {
protected:
    // Two main-track clips joined by a transition, an image, and a clip on every other track.
    void fillEveryTrack()
    {
        // 3010 ms is not a multiple of the 40 ms frame, so the clip edges lie between frames and a
        // rule that wrongly rounds to frames would show.
        first = videoClip(3010);
        ASSERT_TRUE(track(TrackType::Video)->addClip(first, 0));
        second = place(ClipType::Video, 2000, 3010);
        image = place(ClipType::Image, 1500, 5010);
        // The transition has to be set before the sort, because the sort lays out the overlap.
        // With 600 ms the second clip moves from 3010 to 2410 and the image from 5010 to 4410.
        first->setTransitionResource(transitionResource(QStringLiteral("Wipe")));
        first->setTransitionDuration(600);
        timeline().sortVideoTrackClips();
        effect = place(ClipType::Effect, 2000, 1000);
        pip = place(ClipType::PIPVideo, 2500, 500);
        title = place(ClipType::Title, 1000, 200);
        audio = place(ClipType::Audio, 1200, 0);
        record = place(ClipType::Record, 800, 100);
        music = place(ClipType::Music, 4000, 0);
    }

    // The views and the pixels of every row are those of a controller built afresh from the
    // model in a window of the same size.
    void expectDrawnAsAFreshBuild(const char* step)
    {
        SCOPED_TRACE(step);
        QWidget otherWindow;
        // The size must match because the track area's width includes the width of its shown part;
        // a window of another size would give other rows even for the same model.
        otherWindow.resize(window.size());
        auto* fresh = new TimelineViewController(&otherWindow);
        fresh->setGeometry(otherWindow.rect());
        // The compared lines contain isVisible, which is true only when every ancestor is shown.
        // Without this the fresh views would all read as not shown.
        otherWindow.show();
        fresh->needReloadTimelineEx();
        settle();
        // Joined into a single text with line breaks, so a failure prints as a difference line by
        // line rather than as two long lists.
        EXPECT_EQ(drawnViews(controller()).join(QLatin1Char('\n')).toStdString(),
                  drawnViews(*fresh).join(QLatin1Char('\n')).toStdString());
        const QList<TrackView*> freshRows = fresh->timelineView()->arrTrackViews();
        // A fatal check, since the loop below indexes both lists by the same i. It leaves only
        // this helper; the window on the stack then deletes the fresh controller as its child.
        ASSERT_EQ(rows().size(), freshRows.size());
        // The pixels catch what the text lines can't hold, such as a kept view that has the right
        // values but was not painted again.
        for (qsizetype i = 0; i < rows().size(); ++i)
            EXPECT_EQ(grabImage(*rows().at(i)), grabImage(*freshRows.at(i))) << "row " << i;
        // Deleted before the window, which removes it from the window's children and so rules out
        // a second delete. Settling afterwards lets work it had queued run out before the next
        // step.
        delete fresh;
        settle();
    }

    // A 3 s clip at 0 on picture-in-picture track `index` (the list grows as tracks fill).
    void placeOnPIP(int index)
    {
        // Indexes must be used in rising order from 0, as each new picture-in-picture track only
        // comes into being once the one before it is filled.
        ASSERT_TRUE(timeline().addClip(makeClip(ClipType::PIPVideo, 3000), {TrackType::PIP, index}, 0));
    }

    // Kept as VideoClip because the tests set and read its transition; the others are needed only
    // through the common clip type.
    std::shared_ptr<VideoClip> first;
    std::shared_ptr<CommonClip> second, image, effect, pip, title, audio, record, music;
};

}  // namespace

TEST_F(ControllerTest, AnEmptyProjectGivesSevenRowsOfWhichTheVideoPictureInPictureAndMusicShow)
{
    // A rebuild returns the view of the leftmost selected clip, so with nothing selected it
    // returns null.
    EXPECT_EQ(rebuild(), nullptr);
    // All seven rows exist from the start. A row without clips of its kind is hidden rather than
    // left out, apart from the three checked next, which show even when empty.
    EXPECT_EQ(typesOf(rows(), false), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(typesOf(rows(), true), (QList<int>{0, 2, 6}));
    EXPECT_TRUE(clipViews().isEmpty());
    const QList<MarkTrackView*> heads = controller().headView()->arrMarkTrackViews();
    // Heads are made for shown rows only, so there are three here and seven once every track holds
    // a clip.
    ASSERT_EQ(heads.size(), 3);
    for (const MarkTrackView* head : heads) {
        EXPECT_EQ(head->width(), 48);
        EXPECT_FALSE(head->image().isNull());
    }
    EXPECT_EQ(heads[1]->height(), 58);
    // Nothing to scroll to: the track area is exactly as wide as its shown part.
    EXPECT_EQ(trackArea().width(), VisibleArea::of(trackArea()).width());
}

TEST_F(ControllerTest, ARebuildMakesAViewOfEveryClipFromTheModel)
{
    fillEveryTrack();
    select(second);
    ClipView* leftmost = rebuild();
    EXPECT_EQ(leftmost, viewOf(second));
    EXPECT_EQ(typesOf(rows(), true), (QList<int>{0, 1, 2, 3, 4, 5, 6}));

    // The views come in the order of the rows and, within the main track, of the clips. The loop
    // relies on this to match view i with clip i.
    const QList<std::shared_ptr<CommonClip>> inTrackOrder = {first, second, image,  effect, pip,
                                                             title, audio,  record, music};
    ASSERT_EQ(clipViews().size(), inTrackOrder.size());
    for (int i = 0; i < inTrackOrder.size(); ++i) {
        const CommonClip& clip = *inTrackOrder[i];
        ClipView* view = clipViews()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(view, viewOf(inTrackOrder[i]));
        const TrackType trackType = CommonTrack::trackTypeOfClipType(clip.clipType());
        const int height = trackType == TrackType::Video ? 69 : trackType == TrackType::PIP ? 58 : 26;
        // The width is the difference of the two rounded edges, not the rounded duration, so
        // neighbours meet without a gap or an overlap. At 0.75 pixels per millisecond a clip of
        // 1010 ms at 1010 runs from 758 to 1515 and is 757 wide, although 1010 ms alone rounds to
        // 758.
        EXPECT_EQ(view->geometry(),
                  QRect(px(clip.position()), 0, px(clip.position() + clip.duration()) - px(clip.position()), height));
        EXPECT_EQ(view->clipType(), clip.clipType());
        EXPECT_EQ(view->trackType(), trackType);
        EXPECT_EQ(static_cast<TrackView*>(view->parentWidget())->trackType(), trackType);
        EXPECT_EQ(view->strName(), clip.name());
        EXPECT_EQ(view->minLeftTrimPixel(), px(clip.minLeftTrim()));
        EXPECT_EQ(view->maxRigthTrimPixel(), px(clip.maxRightTrim()));
        // The view class follows the track, not the clip type: the image lies on the main track
        // and so gets a VideoClipView as well.
        EXPECT_EQ(qobject_cast<VideoClipView*>(view) != nullptr, trackType == TrackType::Video);
        EXPECT_FALSE(view->motionFlag());
        EXPECT_EQ(view->focus(), inTrackOrder[i] == second);
    }
    EXPECT_EQ(viewOf(second)->clipIndex(), 1);

    auto* firstView = qobject_cast<VideoClipView*>(viewOf(first));
    EXPECT_TRUE(firstView->canDetachAudio());
    EXPECT_FALSE(viewOf(image)->canDetachAudio());
    const TransitionView* transition = firstView->transitionView();
    ASSERT_NE(transition, nullptr);
    // The transition sits inside the right end of the first clip's view, over the last 600 ms,
    // which is the stretch the second clip overlaps.
    EXPECT_EQ(transition->geometry(), QRect(firstView->width() - px(600), 0, px(600), 69));
    // The trim limit is what the transition can still grow by: the longest duration the clip
    // allows less the 600 ms it already has.
    EXPECT_EQ(transition->maxRigthTrimPixel(), px(first->maxTransitionDuration() - 600));
    EXPECT_FALSE(transition->focus());
    // The same 600 ms is seen from the other side here: the second clip knows how much of its
    // start is covered. The image follows a clip without a transition and gets 0.
    EXPECT_EQ(qobject_cast<VideoClipView*>(viewOf(second))->preTransitionWidth(), px(600));
    EXPECT_EQ(qobject_cast<VideoClipView*>(viewOf(image))->preTransitionWidth(), 0);
    EXPECT_EQ(viewOf(second)->transitionView(), nullptr);
    // Built from the last clip to the first: where two clips meet, the earlier lies on top.
    const QObjectList siblings = viewOf(first)->parentWidget()->children();
    EXPECT_GT(siblings.indexOf(viewOf(first)), siblings.indexOf(viewOf(second)));

    const QList<MarkTrackView*> heads = controller().headView()->arrMarkTrackViews();
    ASSERT_EQ(heads.size(), 7);
    for (int i = 0; i < heads.size(); ++i) {
        const QString slice = TimelineViewBuilder::headSliceName(rows()[i]->trackType());
        // Compared as images because QPixmap has no comparison of its contents.
        EXPECT_EQ(heads[i]->image().toImage(),
                  SlicesManager::defaultManager().sliceNamed(slice, QStringLiteral("mainform")).toImage())
            << slice.toStdString();
    }
    EXPECT_EQ(TimelineViewBuilder::headSliceName(TrackType::Record), QStringLiteral("timeline-recordtrack"));
    // The track types end at 6, so 7 stands for an unknown value and must give an empty name.
    EXPECT_TRUE(TimelineViewBuilder::headSliceName(static_cast<TrackType>(7)).isEmpty());
}

TEST_F(ControllerTest, ASelectedTransitionIsShownAndCountsByItsLeftEdge)
{
    fillEveryTrack();
    timeline().setTransFocusOfIndexClip(0);
    // Selects the music clip in addition: the transition's selection survives the call, as the
    // checks after the rebuild show.
    timeline().setClipFocus(music, true, false);
    ClipView* leftmost = rebuild();
    const TransitionView* transition = viewOf(first)->transitionView();
    EXPECT_TRUE(transition->focus());
    // isVisibleTo asks whether the transition would show if the window did, so the result does not
    // depend on the window itself.
    EXPECT_TRUE(transition->isVisibleTo(&window));
    // The music clip starts at 0, left of the transition.
    EXPECT_EQ(leftmost, viewOf(music));
    timeline().setClipFocus(music, false, false);
    leftmost = rebuild();
    // With only the transition selected the rebuild still returns a clip view, namely that of the
    // clip owning the transition; the transition's own view comes from the focus query.
    EXPECT_EQ(leftmost, viewOf(first));
    EXPECT_EQ(controller().focus().foucsTransView(), viewOf(first)->transitionView());
}

// A rebuild reads the model and leaves it as it is: the edit laid the main track out itself, so
// the rebuild moves no clip, cuts no transition and leaves nothing to undo.
TEST_F(ControllerTest, ARebuildChangesNothingAndRecordsNoUndo)
{
    first = videoClip(3000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(first, 0));
    second = place(ClipType::Video, 2000, 3000);
    first->setTransitionResource(transitionResource(QStringLiteral("Wipe")));
    timeline().sortVideoTrackClips();
    rebuild();
    const struct {
        const char* name;
        qint64 transition;  // asked of the first clip's transition
    } edits[] = {{"a transition longer than its clips allow", 2500}, {"a shorter transition", 200}};
    for (const auto& edit : edits) {
        first->setTransitionDuration(edit.transition);
        // Read back from the model after the edit and not taken from the table, since the model
        // may settle on another transition than the one asked for. What counts is that the rebuild
        // leaves these values alone.
        const qint64 secondAt = second->position();
        const qint64 transition = first->transitionDuration();
        // Empties the undo list of the edit's own entries, so that canUndo afterwards can only be
        // true through something the rebuild recorded.
        undoManager().removeAllActions();

        rebuild();
        EXPECT_FALSE(undoManager().canUndo()) << edit.name;
        EXPECT_EQ(second->position(), secondAt) << edit.name;
        EXPECT_EQ(first->transitionDuration(), transition) << edit.name;
        expectConsistent();
    }
}

TEST_F(ControllerTest, EdgePixelsGiveTheEdgesTimesAndOtherPixelsWholeFrames)
{
    // At this scale a 40 ms frame is 30 pixels wide, so many pixels fall inside one frame and the
    // rounding becomes visible.
    controller().setTimelineScaleValue(780);  // 0.75 pixels per millisecond
    first = videoClip(1010);
    ASSERT_TRUE(track(TrackType::Video)->addClip(first, 0));
    second = place(ClipType::Video, 2000, 1010);
    first->setTransitionResource(transitionResource(QStringLiteral("Wipe")));
    first->setTransitionDuration(400);
    timeline().sortVideoTrackClips();
    rebuild();
    // The second clip starts where the transition does: 1010 - 400 = 610. Like 1010 and 2610 this
    // leaves 10 when divided by 40, so no clip edge but the one at 0 is a whole frame.
    ASSERT_EQ(second->position(), 610);

    const TimelineGeometry& geometry = controller().geometry();
    // Start of the timeline, start of the second clip, end of the first and end of the second. 610
    // ms is 457.5 pixels and rounds to 458; turning 458 back gives about 610.7, so the exact 610
    // has to come from the clip's edge, not from the division.
    const std::pair<int, qint64> edges[] = {{0, 0}, {458, 610}, {758, 1010}, {1958, 2610}};
    for (const auto& [pixel, time] : edges)
        EXPECT_EQ(geometry.findTimeByPositionPixel(pixel), time) << pixel;
    // Runs past the last clip edge at 1958, so the whole-frame rule is also checked behind the end
    // of the clips.
    for (int pixel = 1; pixel < 2100; ++pixel) {
        if (pixel != 458 && pixel != 758 && pixel != 1958) {
            ASSERT_EQ(geometry.findTimeByPositionPixel(pixel) % 40, 0) << pixel;
        }
    }

    ClipView* secondView = viewOf(second);
    // Within a view, frames count from the clip's own start. Pixel 461 is 3 pixels or 4 ms in,
    // less than a frame, and stays at 610. Pixel 558 is 100 pixels or about 133 ms in, which gives
    // three frames: 610 + 120 = 730.
    const std::pair<int, qint64> onSecond[] = {{458, 610}, {1958, 2610}, {461, 610}, {558, 730}};
    for (const auto& [pixel, time] : onSecond)
        EXPECT_EQ(geometry.timeOfClipView(secondView, pixel), time) << pixel;
    // Without a view the general rule for the timeline applies, and pixel 758 is the end edge of
    // the first clip.
    EXPECT_EQ(geometry.timeOfClipView(nullptr, 758), 1010);
    EXPECT_EQ(geometry.videoTrackLengthPixel(), 1958);
    EXPECT_EQ(geometry.timelineLengthToPixel(), 1958);
}

TEST_F(ControllerTest, AMoveStepIsAtLeastOnePixelAndATrimStepMayBeNone)
{
    // The step is the width of one 40 ms frame: 40 * 0.75 = 30 pixels at 780. When zoomed out so
    // far that a frame is narrower than a pixel, moving still needs one whole pixel while trimming
    // gets 0.
    const std::tuple<double, int, int> cases[] = {{780, 30, 30}, {390, 1, 0}, {0, 1, 0}};
    for (const auto& [scale, moving, trimming] : cases) {
        controller().setTimelineScaleValue(scale);
        EXPECT_EQ(controller().geometry().minMovingOffsetDistance(), moving) << scale;
        EXPECT_EQ(controller().geometry().minTrimmingOffsetDistance(), trimming) << scale;
        EXPECT_EQ(controller().minOffSetDistOfVernierMoving(), moving) << scale;
    }
}

TEST_F(ControllerTest, ZoomReframesEveryViewAsAFreshRebuildWould)
{
    fillEveryTrack();
    // Selected before the rebuild, so the zoom also has to handle a transition view that is shown.
    timeline().setTransFocusOfIndexClip(0);
    rebuild();
    for (double scale : {780.0, 600.0, 455.5, 300.0, 120.0, 0.0}) {
        SCOPED_TRACE(scale);
        controller().setTimelineScaleValue(scale);
        EXPECT_DOUBLE_EQ(controller().timelineScaleValue(), scale);
        // Taken right after the zoom and before the rebuild: the zoom alone must already have put
        // every view in its final place. Were it read later, the test would compare a rebuild with
        // itself.
        const QStringList zoomed = framesOf(clipViews());
        const int width = trackArea().width();
        rebuild();
        EXPECT_EQ(zoomed, framesOf(clipViews()));
        EXPECT_EQ(width, trackArea().width());
    }
    // One notice for each of the six scales; the rebuilds in between add none.
    EXPECT_EQ(delegate.scaleChanges, 6);
}

TEST_F(ControllerTest, ZoomKeepsThePlayheadWhereItStoodInTheShownPart)
{
    // Ten minutes of music make the track area far wider than its shown part, so there is room to
    // scroll and the playhead can be held in place.
    place(ClipType::Music, 600000, 0);
    rebuild();
    previewShowsTimelineAt(120000);
    const int before = playheadPixel();
    ASSERT_EQ(before, px(120000));
    const int fromLeft = before - VisibleArea::of(trackArea()).x();
    // The playhead has to stand clear of the left edge, or keeping its distance from that edge
    // would prove little.
    ASSERT_GT(fromLeft, 0);

    controller().setTimelineScaleValue(500);
    EXPECT_EQ(playheadPixel(), px(120000));
    // The playhead's pixel changes with the scale, so its distance from the left edge stays the
    // same only if the zoom scrolls the area by as much as the playhead moved.
    EXPECT_EQ(playheadPixel() - VisibleArea::of(trackArea()).x(), fromLeft);
    // The area extends one shown width past the end of the last clip, which lets even the very end
    // be scrolled to the left edge.
    EXPECT_EQ(trackArea().width(), px(600000) + VisibleArea::of(trackArea()).width());
    EXPECT_EQ(controller().scaleAndVernierView()->width(), trackArea().width());
}

TEST_F(ControllerTest, TheHeadsAndTheRulerScrollWithTheTrackArea)
{
    for (int i = 0; i < 4; ++i)
        placeOnPIP(i);
    place(ClipType::Music, 600000, 0);
    rebuild();
    // The four picture-in-picture rows must be taller together than the shown part, otherwise
    // scrolling down by 90 would be cut short.
    ASSERT_GT(trackArea().height(), VisibleArea::of(trackArea()).height());

    VisibleArea::scrollTo(trackArea(), QPoint(700, 90));
    QRect shown = VisibleArea::of(trackArea());
    ASSERT_EQ(shown.topLeft(), QPoint(700, 90));
    // Each follower takes over one direction: the heads go up and down with the rows, the ruler
    // goes sideways with the time.
    EXPECT_EQ(VisibleArea::of(*controller().headView()).y(), 90);
    EXPECT_EQ(VisibleArea::of(*controller().scaleAndVernierView()).x(), 700);

    // While scrolling is disabled the followers stay at 90 and 700, although the track area is
    // asked to go to 300 and 20.
    controller().setDisableScroll(true);
    VisibleArea::scrollTo(trackArea(), QPoint(300, 20));
    EXPECT_EQ(VisibleArea::of(*controller().headView()).y(), 90);
    EXPECT_EQ(VisibleArea::of(*controller().scaleAndVernierView()).x(), 700);
}

TEST_F(ControllerTest, ARebuildKeepsTheShownPartsDistanceFromTheTop)
{
    for (int i = 0; i < 4; ++i)
        placeOnPIP(i);
    rebuild();
    VisibleArea::scrollTo(trackArea(), QPoint(0, 40));
    ASSERT_EQ(VisibleArea::of(trackArea()).y(), 40);
    const int before = trackArea().height();

    // Placed at time 0 on a track that was empty, so a hidden row appears and the content grows in
    // height.
    place(ClipType::Title, 1000, 0);  // the title row shows: the rows grow
    rebuild();
    EXPECT_GT(trackArea().height(), before);
    EXPECT_EQ(VisibleArea::of(trackArea()).y(), 40);
}

TEST_F(ControllerTest, TheReloadNoticeRebuildsOnALaterTurnAndTheGateHoldsOnlyTheMainWindowsReload)
{
    const auto clip = place(ClipType::Music, 4000, 0);
    // The flag holds back only reloadDataFromTimeline, which then returns null and builds nothing.
    // The notice posted below rebuilds although the flag is still false.
    g_noteFlushTimelineInterface = false;
    EXPECT_EQ(controller().reloadDataFromTimeline(), nullptr);
    EXPECT_EQ(viewOf(clip), nullptr);

    platform::NotificationCenter::defaultCenter().postNotificationName(NeedReloadTimelineNotification);
    // Still no view directly after posting: the notice only queues the rebuild, which runs when
    // settle lets the events through.
    EXPECT_EQ(viewOf(clip), nullptr);
    settle();
    EXPECT_NE(viewOf(clip), nullptr);

    const auto later = place(ClipType::Music, 1000, 5000);
    g_noteFlushTimelineInterface = true;
    controller().reloadDataFromTimeline();
    EXPECT_NE(viewOf(later), nullptr);
}

TEST_F(ControllerTest, ARebuildAskedForWhileOneRunsIsIgnored)
{
    const auto clip = place(ClipType::Music, 4000, 0);
    previewShowsTimelineAt(0);
    // The preview's length does not fit the 4 s timeline, which makes the rebuild reload it. On
    // that way the delegate is called, and this gives the test a point inside the running rebuild.
    preview.streamLength = 1.0;  // the preview shows an older timeline: the rebuild reloads it
    int nested = 0;
    // Starts as a non-null value that is never dereferenced, so finding null afterwards proves
    // that the inner call returned it.
    ClipView* nestedResult = reinterpret_cast<ClipView*>(1);
    delegate.onResourceSelectionCleared = [&] {
        ++nested;
        // Asks for a rebuild from within a rebuild. If it ran, it would replace the views the
        // outer one is still setting up.
        nestedResult = controller().needReloadTimelineEx();
    };
    rebuild();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(nestedResult, nullptr);
    // A single view for the single clip: the inner request neither doubled the views nor took away
    // the one that was made.
    ASSERT_EQ(clipViews().size(), 1);
    EXPECT_EQ(clipViews().first(), viewOf(clip));
    EXPECT_TRUE(clipViews().first()->isVisibleTo(&window));
}

TEST_F(ControllerTest, QueuedWorkOutlivingItsControllerDoesNothing)
{
    place(ClipType::PIPVideo, 2000, 0);
    // A second controller on the same window, so the test can delete it while the fixture's own
    // stays in place.
    auto* doomed = new TimelineViewController(&window);
    doomed->setDelegate(&delegate);
    doomed->setPlayerCtrl(&preview);
    doomed->needReloadTimelineEx();
    // Leaves an undo entry that refers to this controller's player and is called only after the
    // controller is gone.
    undoManager().beginUndoGrouping();
    doomed->playerSync().seekPlayerToPositionWithUndoRedoAction(1000);
    undoManager().endUndoGrouping();
    // Leaves further work waiting: a rebuild, a change of the player's position and an update of
    // the picture-in-picture editor.
    platform::NotificationCenter::defaultCenter().postNotificationName(NeedReloadTimelineNotification);
    notice::PlayerPosDidChanged.post({}, {400, 0, StreamKind::Timeline});
    doomed->playerSync().updatePIPEditorViewOnMainPlayer();
    // Counted before the delete, so only loads caused by leftover work can change the number.
    const int loads = preview.loads.size();
    // Must come before settle and undo. These let the queued work and the undo entry run, and both
    // would then find their controller gone.
    delete doomed;
    settle();
    undoManager().undo();
    EXPECT_EQ(preview.loads.size(), loads);
}

TEST_F(ControllerTest, SelectionQueries)
{
    fillEveryTrack();
    const auto secondPip = place(ClipType::PIPImage, 1000, 4000);
    timeline().resetAllFocusClips();
    rebuild();
    const TimelineFocus& focus = controller().focus();
    EXPECT_EQ(focus.focusPIPClipView(), nullptr);
    EXPECT_EQ(focus.MinPositionfocusClipRect(), nullptr);

    select(pip);
    EXPECT_EQ(focus.focusPIPClipView(), viewOf(pip));
    const QWidget* pipRow = viewOf(pip)->parentWidget();
    // The horizontal place comes from the view and the vertical one from its row, since a view
    // always sits at 0 inside the row. The result is a rectangle in the track area.
    EXPECT_EQ(focus.focusRectByClipView(viewOf(pip)), QRect(viewOf(pip)->x(), pipRow->y(), viewOf(pip)->width(), 58));
    // Sets the selection on the view and not on the model, and the query reacts at once: it goes
    // by the views. It answers only for a single selected picture-in-picture clip, so a second one
    // gives null, as does a selected title next to it.
    viewOf(secondPip)->setFocus(true);
    EXPECT_EQ(focus.focusPIPClipView(), nullptr);
    viewOf(secondPip)->setFocus(false);
    viewOf(title)->setFocus(true);
    EXPECT_EQ(focus.focusPIPClipView(), nullptr);
    EXPECT_EQ(focus.focusRectByClipView(nullptr), QRect());
    // The effect's view is not selected, so the rectangle is empty, just as for null.
    EXPECT_EQ(focus.focusRectByClipView(viewOf(effect)), QRect());

    using Span = TimelineFocus::Span;
    // The span, unlike the rectangle, does not ask for a selection: it reads start and duration of
    // the effect clip as it lies.
    EXPECT_EQ(TimelineFocus::focusClipStartTimePositionAndDurationByClipView(viewOf(effect)), (Span{1000, 2000}));
    EXPECT_EQ(TimelineFocus::focusClipStartTimePositionAndDurationByClipView(nullptr), Span{});
    // From here on the query for the first clip means its transition: 0 + 3010 - 600 = 2410 with a
    // length of 600, not the whole clip.
    timeline().setTransFocusOfIndexClip(0);
    EXPECT_EQ(TimelineFocus::focusClipStartTimePositionAndDurationByClipView(viewOf(first)),
              (Span{first->position() + first->duration() - 600, 600}));
    ClipView* stale = viewOf(music);
    // A view finds its clip by its index. No clip has index 99, so the lookup must end in null and
    // an empty span.
    stale->setClipIndex(99);
    EXPECT_EQ(TimelineFocus::focusClipStartTimePositionAndDurationByClipView(stale), Span{});
    EXPECT_EQ(TimelineGeometry::clipOfView(*stale), nullptr);
}

TEST_F(ControllerTest, TheMainTrackClipUnderAPixel)
{
    // With an empty main track there is no clip to name, so the result holds no value.
    EXPECT_FALSE(controller().geometry().curVideoClipIndexByPosition(10).has_value());
    controller().setTimelineScaleValue(780);
    const auto a = place(ClipType::Video, 1000, 0);
    const auto b = place(ClipType::Video, 1000, 1000);
    rebuild();
    // The clips meet at 1000 ms, which is pixel 750. The shared pixel still belongs to the earlier
    // clip and 751 to the later one; a pixel behind the end at 1500 gives the last clip.
    const std::pair<int, std::shared_ptr<CommonClip>> cases[] = {{0, a},   {600, a},  {750, a},
                                                                 {751, b}, {1500, b}, {5000, b}};
    for (const auto& [pixel, clip] : cases) {
        const auto found = controller().geometry().curVideoClipIndexByPosition(pixel);
        ASSERT_TRUE(found.has_value()) << pixel;
        EXPECT_TRUE(found->clip->isSameClip(clip.get())) << pixel;
        EXPECT_EQ(found->clipIndex, clip == a ? 0 : 1) << pixel;
    }
}

TEST_F(ControllerTest, HoverOverASelectedClipReachesTheTrackArea)
{
    // 40 s long, so that the middle of the view is far from the trim zones at both ends.
    const auto clip = place(ClipType::Music, 40000, 0);
    timeline().setClipFocus(clip, true, true);
    rebuild();
    ClipView* view = viewOf(clip);
    // Three pixels inside the right end is close enough to offer trimming; the middle offers
    // moving.
    sendMouse(*view, QEvent::MouseMove, QPoint(view->width() - 3, 10), true);
    EXPECT_EQ(view->dragType(), ClipView::RightTrim);
    sendMouse(*view, QEvent::MouseMove, QPoint(view->width() / 2, 10), true);
    EXPECT_EQ(view->dragType(), ClipView::MoveDrag);
}

TEST_F(ControllerTest, TheTimelineTakesWorkOnlyWhileTheMainWindowAllowsIt)
{
    EXPECT_TRUE(trackArea().canOperation());
    delegate.canOperate = false;
    EXPECT_FALSE(trackArea().canOperation());
    // With no delegate there is nobody to refuse, so work is allowed.
    controller().setDelegate(nullptr);
    EXPECT_TRUE(trackArea().canOperation());
}

TEST_F(ControllerTest, TheHeadsColumnAndTheRulerShowTheirBackgrounds)
{
    place(ClipType::Music, 4000, 0);
    rebuild();
    const QImage picture = grabImage(controller());
    // Below the last head, and on the ruler right of the ticks' labels.
    EXPECT_TRUE(isDark(picture.pixel(20, picture.height() - 30)));
    EXPECT_TRUE(isDark(picture.pixel(900, 1)));
    EXPECT_TRUE(isDark(picture.pixel(600, 200)));
}

// A rebuild after an edit sets up again the views of the clips that are still there; after a
// split, its undo and its redo and a delete with its undo and redo the views show the model
// as the views of a controller built afresh show it, and the rows draw the same pixels.
TEST_F(ControllerTest, EditsUndoneAndRedoneDrawWhatAFreshBuildDraws)
{
    fillEveryTrack();
    // The steps below never ask for a rebuild themselves; the model's change notices bring it
    // about while settle runs.
    rebuildOnChangeNotices();
    select(first);
    rebuild();
    // A QPointer turns null when its object is destroyed, so it tells a kept view from a new one,
    // even one that happened to get the same address.
    QPointer<ClipView> musicView = viewOf(music);
    const struct {
        const char* name;
        std::function<void()> step;
        int mainTrackClips;
    } steps[] = {
        {"split",
         [this] {
             // The cut is made at the playhead, one second into the selected first clip, which
             // turns three main-track clips into four.
             controller().playerSync().setCurVernierTime(first->position() + 1000);
             controller().splitClips();
         },
         4},
        {"split undone", [] { undoManager().undo(); }, 3},
        {"split redone", [] { undoManager().redo(); }, 4},
        {"split undone again", [] { undoManager().undo(); }, 3},
        {"pictures deleted",
         [this] {
             select(image);
             // Adds the overlay to the selection, so one delete spans two tracks. Only the image
             // leaves the main track, hence 2 clips there.
             timeline().setClipFocus(pip, true, false);
             controller().deleteClips();
         },
         2},
        {"delete undone", [] { undoManager().undo(); }, 3},
        {"delete redone", [] { undoManager().redo(); }, 2},
    };
    for (const auto& step : steps) {
        step.step();
        settle();
        // Objects handed to deleteLater go away only when their delete event is delivered. Sending
        // it here makes sure that replaced views are really gone before rows are compared and the
        // QPointer is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checks the model first: if a step had no effect, both controllers would draw the same
        // unchanged picture and the comparison would pass without testing anything.
        EXPECT_EQ(track(TrackType::Video)->getAllClips().size(), step.mainTrackClips) << step.name;
        expectDrawnAsAFreshBuild(step.name);
    }
    EXPECT_FALSE(musicView.isNull()) << "the untouched clip keeps its view";
    EXPECT_EQ(musicView, viewOf(music));
}

// Edits in the middle of busy rows and their undos: the clips after the edited one shift,
// their neighbours' trim limits and the next clip's room for a transition change, the clip
// indexes move and the selection moves with the edit, a clip between unchanged ones changes
// its length or its sound, yet the views of the clips that are still there are kept; each
// time every view is as a fresh build makes it.
TEST_F(ControllerTest, KeptViewsFollowEditsInTheMiddleOfBusyRows)
{
    QList<std::shared_ptr<CommonClip>> mainTrack, overlays, titles;
    qint64 end = 0;
    // Main-track clips are laid end to end with durations from 2000 to 3000. Overlays start every
    // 2000 ms and last 1500, titles every 1800 and last 1000, so there are gaps of 500 and 800 ms
    // for the small moves further down.
    for (int i = 0; i < 6; ++i) {
        mainTrack.append(place(i == 3 ? ClipType::Image : ClipType::Video, 2000 + 200 * i, end));
        end += mainTrack.last()->duration();
        overlays.append(place(ClipType::PIPVideo, 1500, qint64{2000} * i));
        titles.append(place(ClipType::Title, 1000, 500 + 1800 * i));
    }
    giveTransition(static_cast<VideoClip&>(*mainTrack[0]), 600);
    giveTransition(static_cast<VideoClip&>(*mainTrack[4]), 400);
    place(ClipType::Effect, 3000, 1000);
    place(ClipType::Audio, 1200, 0);
    place(ClipType::Record, 800, 100);
    place(ClipType::Music, 9000, 0);
    rebuildOnChangeNotices();
    rebuild();
    // Nearly every step shifts or renumbers this last clip, and one takes it to the front and
    // back, so its view survives only if the rebuild matches views to clips and not to positions.
    QPointer<ClipView> lastView = viewOf(mainTrack[5]);
    QPointer<ClipView> overlayView = viewOf(overlays[5]);

    // Puts all changes of an edit into one undo group, so that the single undo in the step after
    // it takes the whole edit back.
    const auto grouped = [](const std::function<void()>& edit) {
        undoManager().beginUndoGrouping();
        edit();
        undoManager().endUndoGrouping();
    };
    const auto moveSelected = [grouped](const std::shared_ptr<CommonClip>& clip, qint64 by) {
        // The offset goes into a different argument for each kind of track, the second one for the
        // main track and the first one for the others; the unused one stays 0.
        const bool onMainTrack = CommonTrack::trackTypeOfClipType(clip->clipType()) == TrackType::Video;
        grouped([&] {
            // Clears any selection left by earlier steps, because the two calls after it work on
            // every selected clip.
            timeline().resetAllFocusClips();
            clip->setFocus(true);
            timeline().removeFocusClipsFromTimeline();
            timeline().moveFocusClipsOffSetTime(onMainTrack ? 0 : by, onMainTrack ? by : 0);
        });
    };
    // Takes back the latest edit still standing, so the order of the table matters: the overlay's
    // move is undone last because the title and transition edits made after it have to be undone
    // first.
    const auto undo = [] { undoManager().undo(); };
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"selection moved",
         [&] {
             select(mainTrack[1]);
             rebuild();
         }},
        {"delete in the middle",
         [&] {
             select(mainTrack[2]);
             controller().deleteClips();
         }},
        {"delete undone", undo},
        {"main-track clip moved three clips on", [&] { moveSelected(mainTrack[1], 7000); }},
        {"move undone", undo},
        {"last main-track clip moved to the front", [&] { moveSelected(mainTrack[5], -mainTrack[5]->position()); }},
        {"move to the front undone", undo},
        {"start trimmed", [&] { grouped([&] { mainTrack[4]->leftTrimTime(400); }); }},
        {"trim undone", undo},
        {"split",
         [&] {
             select(mainTrack[4]);
             controller().playerSync().setCurVernierTime(mainTrack[4]->position() + 1000);
             controller().splitClips();
         }},
        {"split undone", undo},
        {"clip inserted in the middle",
         [&] {
             grouped([&] { timeline().addClip(videoClip(1700), {TrackType::Video, 0}, mainTrack[2]->position()); });
         }},
        {"insert undone", undo},
        {"speed of a clip in the middle doubled",
         [&] { grouped([&] { static_cast<VideoClip&>(*mainTrack[2]).setSpeedValue(2.0); }); }},
        {"speed undone", undo},
        {"source of a clip in the middle slipped",
         [&] {
             // Start and end in the source shift by the same 300 ms, so the length and the place
             // on the timeline stay while the shown part of the source changes.
             grouped([&] {
                 ClipTimes times = mainTrack[2]->clipTimes();
                 times.sourceStart += 300;
                 times.sourceEnd += 300;
                 mainTrack[2]->setClipTimes(times);
             });
         }},
        {"slip undone", undo},
        {"sound of a clip in the middle detached",
         [&] {
             select(mainTrack[2]);
             grouped([] { timeline().detachAudioFromSelectedVideoClip(); });
         }},
        {"detach undone", undo},
        {"sound of a clip in the middle muted",
         [&] { grouped([&] { static_cast<VideoClip&>(*mainTrack[2]).setAudioVolume(0); }); }},
        {"mute undone", undo},
        {"overlay moved between its neighbours", [&] { moveSelected(overlays[2], 300); }},
        {"title moved", [&] { moveSelected(titles[3], -200); }},
        {"title move undone", undo},
        {"transition lengthened",
         [&] { grouped([&] { static_cast<VideoClip&>(*mainTrack[0]).setTransitionDuration(800); }); }},
        {"transition undone", undo},
        {"overlay move undone", undo},
    };
    for (const auto& step : steps) {
        step.step();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Run after every step and not just at the end, as a later undo could hide a view that was
        // left wrong in between.
        expectDrawnAsAFreshBuild(step.name);
    }
    EXPECT_FALSE(lastView.isNull()) << "the views of clips still there are kept";
    // Not null and still the view of the same clip: it was reused through all the steps.
    EXPECT_EQ(lastView, viewOf(mainTrack[5]));
    EXPECT_EQ(overlayView, viewOf(overlays[5]));
}

// ---- motions -------------------------------------------------------------------------------

namespace {

// These tests ask the view builder's static function about clips directly, so they need no
// controller.
class ClipMotionTest : public LibraryFixture {};

}  // namespace

TEST_F(ClipMotionTest, OnlyAMotionThatMovesSetsTheMotionFlag)
{
    const auto zoom = resourceNamed(ResourceType::Motion, QStringLiteral("Zoom In"));
    const auto still = resourceNamed(ResourceType::Motion, QStringLiteral("Still"));
    // Both are needed below; were one missing from the library, the checks would speak about a
    // clip without any motion.
    ASSERT_TRUE(zoom && still);
    const auto photo = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 2000));
    const auto movie = place(ClipType::Video, 2000);
    const auto overlay = std::static_pointer_cast<PIPClip>(place(ClipType::PIPImage, 2000));
    EXPECT_FALSE(TimelineViewBuilder::hasMotion(*photo));
    EXPECT_FALSE(TimelineViewBuilder::hasMotion(*movie));
    photo->setMotion(zoom);
    EXPECT_TRUE(TimelineViewBuilder::hasMotion(*photo));
    // The clip still has a motion resource here, but one that doesn't move, so the answer must
    // come from what the motion does and not from its mere presence.
    photo->setMotion(still);
    EXPECT_FALSE(TimelineViewBuilder::hasMotion(*photo));
    overlay->setMotionResource(zoom);
    EXPECT_TRUE(TimelineViewBuilder::hasMotion(*overlay));
    // Replaces the zoom set just before, so the flag has to go out again without the motion being
    // removed explicitly.
    overlay->setPIPPositionConfig({}, 0);  // placed by hand: the still template
    EXPECT_FALSE(TimelineViewBuilder::hasMotion(*overlay));
}
