// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineTestSupport.h"

#include "model/project/TrackType.h"
#include "model/skins/SlicesManager.h"
#include "timeline/ClipView.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/DragFlagView.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/VideoClipView.h"

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

namespace {

// Records every call, in order, as "operation" or "operation:argument". Times are 100 ms per
// pixel; an edge of a clip view is its x (or x + width) times 100, a bare position is snapped
// down to a 40 ms frame. It is the track area's delegate too, as the controller is.
class RecordingDelegate : public ClipViewDelegate, public TimelineViewDelegate {
public:
    bool isAcceptKeyDown() override { return accept; }
    void mouseMovedOnClipView(ClipView* view, const QPoint& point) override
    {
        // Only x is kept, which is enough to tell one hover from another.
        record("hover:" + name(view) + "@" + std::to_string(point.x()));
    }
    void resetAllFocusClipViews() override { record("reset"); }
    void setViewNotResetPreFocusViews(ClipView* view, bool focus) override
    {
        record("focus:" + name(view) + (focus ? "+" : "-"));
    }
    void setFocusView(ClipView* view) override { record("setFocusView:" + name(view)); }
    void clipViewsFocused(ClipView* view) override { record("focused:" + name(view)); }
    void setTransitionOfClipViewFocus(ClipView* view) override { record("transition:" + name(view)); }
    void setTransFocusOfIndexClip(int index) override { record("transIndex:" + std::to_string(index)); }
    void editSelectedClip() override { record("edit"); }
    void menuForClipView(ClipView* view, const QPoint&) override { record("menu:" + name(view)); }
    bool deleteFocusClips() override
    {
        // False tells the caller that nothing was deleted; the call itself is what the tests look
        // at.
        record("delete");
        return false;
    }
    void clipViewsMoving() override { record("moving"); }
    std::optional<int> minTrimmingOffsetDistance() override { return minimum; }
    std::optional<QList<ClipView*>> allClipViews() override { return views; }
    std::optional<qint64> timeOfClipView(ClipView* view, int x) override
    {
        // Without a view `x` is a bare position: 519 gives 51900, and dividing and multiplying by
        // 40 drops it to the frame at 51880.
        if (!view)
            return qint64{x} * 100 / 40 * 40;
        // Anything but the exact left edge counts as the right edge. For a clip at 530, 100 wide,
        // 530 gives 53000 and any other x gives 63000.
        return qint64{x == view->x() ? view->x() : view->x() + view->width()} * 100;
    }
    // Whole pixels, rounded down: the frame at 51880 lies on pixel 518, so going from pixel to
    // time and back can lose a pixel.
    std::optional<int> timeToPixel(qint64 time) override { return static_cast<int>(time / 100); }
    void clipViewTrimmingToSeekPlayer(qint64 time) override { record("seek:" + std::to_string(time)); }
    void clipViewTrimmingDidEnded(ClipView* view) override { record("trimmed:" + name(view)); }
    bool isVideoClipMute(ClipView*) override { return mute; }

    std::string name(ClipView* view) const { return view ? view->strName().toStdString() : std::string("none"); }
    void record(const std::string& call) { calls.push_back(call); }

    bool accept = true;
    bool mute = false;
    int minimum = 4;
    QList<ClipView*> views;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// A track area with a video row (y 1) and an audio row (y 72); clips are placed on them.
class ClipViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timelinetest::loadSlices();
        area.resize(1000, 10);
        videoRow = new TrackView;
        videoRow->setTrackType(TrackType::Video);
        videoRow->resize(1000, 69);
        audioRow = new TrackView;
        audioRow->setTrackType(TrackType::Audio);
        audioRow->resize(1000, 26);
        area.setDelegate(&delegate);
        area.setArrTrackViews({videoRow, audioRow});
        // The rows were given sizes but no places. The tests below count on the layout made here:
        // the video row at y 1 and the audio row at y 72.
        area.flushViews();
        area.show();
    }

    template <typename View = ClipView>
    View* addClip(TrackView* row, const char* name, int x, int width, ClipType clipType)
    {
        // The row is the parent, so x is counted along the row, and the view goes when the row
        // goes.
        auto* view = new View(row);
        view->setDelegate(&delegate);
        view->setStrName(name);
        view->setClipType(clipType);
        view->setTrackType(row->trackType());
        view->setGeometry(x, 0, width, row->height());
        // Taken before the view is appended, so the index is the view's place in `delegate.views`:
        // 0 for the first clip.
        view->setClipIndex(static_cast<int>(delegate.views.size()));
        view->show();
        delegate.views.append(view);
        // The list is handed over again after each clip, which keeps the track area and the
        // delegate's answer to allClipViews the same.
        area.setArrClipViews(delegate.views);
        return view;
    }

    // A video clip view with a transition of `width` pixels at its end.
    VideoClipView* addVideoWithTransition(const char* name, int x, int clipWidth, int width)
    {
        auto* clip = addClip<VideoClipView>(videoRow, name, x, clipWidth, ClipType::Video);
        auto* transition = new TransitionView;
        transition->setDelegate(&delegate);
        // Placed in the clip's own coordinates, flush with its end: 60 pixels on a clip of 300
        // cover x 240 to 299.
        transition->setGeometry(clipWidth - width, 0, width, 69);
        // The limit the trim cases rely on: a transition may grow by 12 pixels at either end.
        transition->setMaxRigthTrimPixel(12);
        clip->setTransitionView(transition);
        return clip;
    }

    // Hover, press, drags and release, as the track area hands them on.
    void trim(ClipView& view, const QPoint& hover, const std::vector<QPoint>& drags)
    {
        // The hover has to come first, since it sets the drag type from the place under the
        // pointer. The button stays down on return, so that the caller can look at the trimming
        // flag before it calls mouseUpAction.
        view.mouseMovedAction(hover);
        view.mouseDownAction(hover, 1, Qt::NoModifier);
        for (const QPoint& point : drags)
            view.mouseDraggedAction(point);
    }

    // Declared before `area`, so it is destroyed after it and the area does not outlive the
    // delegate it was given.
    RecordingDelegate delegate;
    TimelineView area;
    TrackView* videoRow = nullptr;
    TrackView* audioRow = nullptr;
};

TEST_F(ClipViewTest, SlicesFollowTheClipTypeAndFocus)
{
    // `%1` stands for the state, "focus" or "normal". A clip of type Video takes the photo slices
    // when its audio cannot be detached, which is why that type is listed twice.
    struct Case {
        ClipType clipType;
        bool canDetach;
        const char* body;
        const char* border;
    } const cases[] = {
        {ClipType::Video, true, "timeline_video_%1", "timeline-vclip-focus"},
        {ClipType::Video, false, "timeline_photo_%1", "timeline-vclip-focus"},
        {ClipType::Image, false, "timeline_photo_%1", "timeline-vclip-focus"},
        {ClipType::Audio, false, "timeline_audio_%1", "timeline-otherclip-focus"},
        {ClipType::Record, false, "timeline_record_%1", "timeline-otherclip-focus"},
        {ClipType::Music, false, "timeline_music_%1", "timeline-otherclip-focus"},
        {ClipType::Effect, false, "timeline_effect_%1", "timeline-otherclip-focus"},
        {ClipType::Title, false, "timeline_title_%1", "timeline-otherclip-focus"},
        {ClipType::PIPVideo, false, "timeline_pip_%1", "timeline-pipclip-focus"},
        {ClipType::PIPImage, false, "timeline_pip_%1", "timeline-pipclip-focus"},
        {static_cast<ClipType>(9), false, "", ""},  // a number that is no clip type
    };
    VideoClipView view;
    // The names are also looked up among the slices the program ships, so a misspelt name fails
    // here even when the view and the table agree on it.
    const QStringList shipped = SlicesManager::defaultManager().sliceNames(TimelineSlices::configuration());
    for (const Case& c : cases) {
        view.setClipType(c.clipType);
        view.setCanDetachAudio(c.canDetach);
        for (const bool focus : {false, true}) {
            view.setFocus(focus);
            // The empty name is made apart because QString::arg prints a warning when there is no
            // place marker to fill.
            const QString body =
                toStored(c.clipType) == 9 ? QString() : QString(c.body).arg(focus ? "focus" : "normal");
            EXPECT_EQ(view.backgroundImageName(), body) << toStored(c.clipType);
            EXPECT_EQ(view.focusBorderImageName(), c.border) << toStored(c.clipType);
            if (toStored(c.clipType) != 9) {
                EXPECT_TRUE(shipped.contains(body)) << body.toStdString();
                EXPECT_TRUE(shipped.contains(c.border)) << c.border;
            }
        }
    }
    EXPECT_FALSE(ClipView().canDetachAudio());
    // The clip type is still the invalid number from the last case, so the mark can come from the
    // track type alone.
    view.setTrackType(TrackType::PIP);
    EXPECT_EQ(view.ThumbMarkImage(), "pip_clipthumb_mark");
    view.setTrackType(TrackType::Video);
    EXPECT_EQ(view.ThumbMarkImage(), "video_clipthumb_mark");
    EXPECT_EQ(view.thumbSize(), QSize(0, 0)) << "no thumbnail";
    view.setImgThumb(QPixmap(80, 60));
    // 80 x 60 is scaled by 0.8 to a height of 48, keeping its shape.
    EXPECT_EQ(view.thumbSize(), QSize(64, 48));
}

TEST_F(ClipViewTest, HoverArmsMovesAndTrimsOnlyOnSelectedClips)
{
    ClipView* audio = addClip(audioRow, "a", 100, 200, ClipType::Audio);
    ClipView* narrow = addClip(audioRow, "n", 400, 20, ClipType::Audio);
    // The drag types met here are 0 none, 1 move, 2 trim at the left and 3 trim at the right. On
    // the clip of 200 pixels the outer 10 at each end trim: 0 to 9 and 190 to 199, while 200 is
    // already outside. The clip of 20 pixels has no trim zones, as they would leave nothing to
    // grab for a move.
    struct Case {
        ClipView* view;
        bool focus;
        int x;
        int dragType;
    } const cases[] = {
        {audio, false, 5, 0},  {audio, false, 100, 0}, {audio, true, 5, 2},   {audio, true, 9, 2},
        {audio, true, 10, 1},  {audio, true, 189, 1},  {audio, true, 190, 3}, {audio, true, 199, 3},
        {audio, true, 200, 0}, {narrow, true, 0, 1},   {narrow, true, 19, 1},
    };
    for (const Case& c : cases) {
        c.view->setFocus(c.focus);
        c.view->mouseMovedAction(QPoint(c.x, 10));
        EXPECT_EQ(c.view->dragType(), c.dragType) << c.view->strName().toStdString() << " x " << c.x;
    }
    audio->setFocus(true);
    audio->mouseMovedAction(QPoint(5, 10));
    EXPECT_EQ(audio->cursor().shape(), Qt::BitmapCursor);
    // The same point once more, now unselected: the trim type armed just before must not linger.
    audio->setFocus(false);
    audio->mouseMovedAction(QPoint(5, 10));
    EXPECT_EQ(audio->dragType(), 0);
}

// Clip 1 (x 100, 300 wide) ends in a 60-pixel transition (x 340 to 399 on the row) that
// covers the first 60 pixels of clip 2 (x 400).
TEST_F(ClipViewTest, VideoClipZonesTellClipFromTransition)
{
    VideoClipView* first = addVideoWithTransition("v1", 100, 300, 60);
    auto* second = addClip<VideoClipView>(videoRow, "v2", 400, 300, ClipType::Video);
    // The second clip has to be told how much of it the transition covers; the fixture does not
    // link the two views.
    second->setPreTransitionWidth(60);

    first->setFocus(true);
    // x 295 lies both in the clip's last 10 pixels and in the transition (240 to 299). With the
    // clip selected its own trim wins there, while the rest of the transition's part arms nothing.
    first->mouseMovedAction(QPoint(295, 30));
    EXPECT_EQ(first->dragType(), 3) << "a selected clip's end";
    first->mouseMovedAction(QPoint(250, 30));
    EXPECT_EQ(first->dragType(), 0) << "its transition's part moves nothing";
    first->mouseMovedAction(QPoint(50, 30));
    EXPECT_EQ(first->dragType(), 1);

    first->setFocus(false);
    // Focus moves from the clip to its transition, and the same x 295 now trims the transition's
    // end. x 241, just past its start at 240, gives the other new type, 4, and the body of the
    // unselected clip gives 0.
    first->transitionView()->setFocus(true);
    EXPECT_TRUE(first->transitionViewIsFocus());
    EXPECT_TRUE(first->transitionView()->isVisibleTo(first));
    first->mouseMovedAction(QPoint(295, 30));
    EXPECT_EQ(first->dragType(), 5) << "a selected transition's end";
    first->mouseMovedAction(QPoint(241, 30));
    EXPECT_EQ(first->dragType(), 4);
    first->mouseMovedAction(QPoint(100, 30));
    EXPECT_EQ(first->dragType(), 0);
    first->setFocus(true);
    EXPECT_FALSE(first->transitionViewIsFocus()) << "selecting the clip unselects its transition";
    EXPECT_FALSE(first->transitionView()->isVisibleTo(first));

    // The covered part is x 0 to 59, so 60 is the first pixel where the second clip can be taken.
    EXPECT_FALSE(second->canAcceptClipMoveAtPoint(QPoint(30, 30)));
    EXPECT_TRUE(second->canAcceptClipMoveAtPoint(QPoint(60, 30)));
    EXPECT_FALSE(first->canAcceptClipMoveAtPoint(QPoint(250, 30)));
    ClipView* audio = addClip(audioRow, "a", 0, 100, ClipType::Audio);
    EXPECT_TRUE(audio->canAcceptClipMoveAtPoint(QPoint(1, 1)));

    // A drag from the transition's part of an unselected clip starts no move.
    second->setFocus(false);
    // x 30 belongs to the first clip's transition, so this press is about the transition and the
    // drag after it must not carry the second clip away.
    second->mouseDownAction(QPoint(30, 30), 1, Qt::NoModifier);
    second->mouseDraggedAction(QPoint(35, 30));
    EXPECT_EQ(second->dragType(), 0);
    EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "moving"), 0);
}

TEST_F(ClipViewTest, PressesOnTransitionsSelectThem)
{
    VideoClipView* first = addVideoWithTransition("v1", 100, 300, 60);
    auto* second = addClip<VideoClipView>(videoRow, "v2", 400, 300, ClipType::Video);
    second->setPreTransitionWidth(60);

    // Pressed on v2, reported for v1: the transition belongs to the clip before it.
    EXPECT_TRUE(second->mouseDownAction(QPoint(20, 30), 1, Qt::NoModifier));
    EXPECT_EQ(delegate.calls, Calls{"transition:v1"}) << "the previous clip's transition";
    delegate.calls.clear();
    // The double click adds just the edit call; the selection is not reported again.
    EXPECT_TRUE(second->mouseDownAction(QPoint(20, 30), 2, Qt::NoModifier));
    EXPECT_EQ(delegate.calls, Calls{"edit"});
    delegate.calls.clear();

    first->setFocus(true);
    EXPECT_TRUE(first->mouseDownAction(QPoint(270, 30), 1, Qt::NoModifier));
    EXPECT_EQ(delegate.calls, Calls{"transition:v1"});
    // The delegate here only records, so it is the view itself that drops its focus and selects
    // the transition.
    EXPECT_FALSE(first->focus());
    EXPECT_TRUE(first->transitionViewIsFocus());
    delegate.calls.clear();
    first->mouseDownAction(QPoint(270, 30), 2, Qt::NoModifier);
    EXPECT_EQ(delegate.calls, Calls{"edit"});
    // x 301 lies past the clip's 300 pixels, so the press is refused.
    EXPECT_FALSE(first->mouseDownAction(QPoint(301, 30), 1, Qt::NoModifier));
}

TEST_F(ClipViewTest, ClicksChangeTheSelectionInOrder)
{
    ClipView* clip = addClip(audioRow, "a", 100, 200, ClipType::Audio);
    // A plain press on an unselected clip selects it at once. On a selected one nothing happens
    // until the release, because the press may be the start of a drag of the whole selection.
    struct Case {
        int clicks;
        Qt::KeyboardModifiers modifiers;
        bool focused;
        Calls press;
        Calls release;
    } const cases[] = {
        {2, Qt::NoModifier, false, {"reset", "focus:a+", "edit"}, {}},
        {1, Qt::ControlModifier, true, {"setFocusView:a"}, {}},
        {1, Qt::ShiftModifier, false, {"setFocusView:a"}, {}},
        {1, Qt::NoModifier, false, {"focus:a+"}, {}},
        {1, Qt::NoModifier, true, {}, {"setFocusView:a"}},
    };
    for (const Case& c : cases) {
        // The delegate records calls without changing the selection, so each case sets the state
        // it starts from.
        clip->setFocus(c.focused);
        delegate.calls.clear();
        ASSERT_TRUE(clip->mouseDownAction(QPoint(50, 10), c.clicks, c.modifiers));
        EXPECT_EQ(delegate.calls, c.press) << c.clicks << " " << int(c.modifiers);
        EXPECT_EQ(clip->isCommondKeyDown(), bool(c.modifiers & Qt::ControlModifier));
        EXPECT_EQ(clip->isShiftKeyDown(), bool(c.modifiers & Qt::ShiftModifier));
        delegate.calls.clear();
        clip->mouseUpAction(QPoint(50, 10));
        EXPECT_EQ(delegate.calls, c.release) << c.clicks << " " << int(c.modifiers);
        // The keys count for one press only: a flag left standing would turn the next plain click
        // into an extending one.
        EXPECT_FALSE(clip->isShiftKeyDown());
    }
}

TEST_F(ClipViewTest, ADragFromAnUnselectedClipStartsAMove)
{
    ClipView* clip = addClip(audioRow, "a", 100, 200, ClipType::Audio);
    // No hover goes before this press, so the move type checked below comes from the press and the
    // drags themselves. The clip also stays unselected, as the recording delegate does not act on
    // "focus:a+".
    clip->mouseDownAction(QPoint(50, 10), 1, Qt::NoModifier);
    clip->mouseDraggedAction(QPoint(60, 10));
    clip->mouseDraggedAction(QPoint(70, 10));
    EXPECT_EQ(clip->dragType(), 1);
    EXPECT_EQ(delegate.calls, (Calls{"focus:a+", "reset", "focus:a+", "reset", "focus:a+", "moving", "moving"}));
    delegate.calls.clear();
    // Selected by hand, as the real delegate would have done by now. A release on a selected clip
    // otherwise reports "setFocusView:a"; the drag is what keeps it away.
    clip->setFocus(true);
    clip->mouseUpAction(QPoint(70, 10));
    EXPECT_EQ(delegate.calls, Calls{}) << "a drag keeps the selection";
}

// Limits by drag type with a 4-pixel minimum: the clip (x 300, 200 wide) may grow 30 pixels to
// the left and 25 to the right; its 60-pixel transition may grow 12.
TEST_F(ClipViewTest, TrimsStopAtTheirLimitsWithTheDisabledCursor)
{
    VideoClipView* clip = addVideoWithTransition("v", 300, 200, 60);
    // Limits are signed pixel ways of the edge: growing to the left is negative, growing to the
    // right positive.
    clip->setMinLeftTrimPixel(-30);
    clip->setMaxRigthTrimPixel(25);
    delegate.views = {clip};  // nothing to snap to
    // Distances are counted from the edge, not from the press: a left trim pressed at 3 and
    // dragged to -20 gives -20, and a right trim dragged to 220 gives 220 - 200 = 20. The
    // transition starts at 140, so 130 gives -10, and 199 would give 59 but stops at 60 - 4 = 56.
    // Flags are in the track area's coordinates, hence the added 300 and y 1.
    struct Case {
        bool clipFocus;
        QPoint hover;
        int dragX;
        int distance;
        bool atLimit;
        QRect flag;
    } const cases[] = {
        {true, {3, 30}, -20, -20, false, {280, 1, 220, 69}},    // left trim
        {true, {3, 30}, -90, -30, true, {270, 1, 230, 69}},     // left trim, grows 30 at most
        {true, {3, 30}, 199, 196, true, {496, 1, 4, 69}},       // left trim, leaves m at least
        {true, {195, 30}, 220, 20, false, {300, 1, 220, 69}},   // right trim
        {true, {195, 30}, 280, 25, true, {300, 1, 225, 69}},    // right trim, grows 25 at most
        {true, {195, 30}, -10, -196, true, {300, 1, 4, 69}},    // right trim, leaves m at least
        {false, {143, 30}, 130, -10, false, {430, 1, 70, 69}},  // transition start
        {false, {143, 30}, 120, -12, true, {428, 1, 72, 69}},   // transition start, grows 12 at most
        {false, {143, 30}, 199, 56, true, {496, 1, 4, 69}},     // transition start, leaves m
        {false, {195, 30}, 40, -56, true, {440, 1, 4, 69}},     // transition end, leaves m
        {false, {195, 30}, 250, 12, true, {440, 1, 72, 69}},    // transition end, grows 12 at most
    };
    // Copies of a pixmap share its cache key, so comparing keys tells whether the cursor was made
    // from this very image.
    const qint64 disabled = TimelineSlices::cursor("timeline-disabletrim").pixmap().cacheKey();
    for (const Case& c : cases) {
        // The order matters: focusing the clip unselects its transition, so the transition is
        // selected after the clip's own state is set.
        clip->setFocus(c.clipFocus);
        if (!c.clipFocus)
            clip->transitionView()->setFocus(true);
        // The first drag event makes the flag; from the second on a limit shows on the cursor.
        trim(*clip, c.hover, {QPoint(c.dragX, 30), QPoint(c.dragX, 30)});
        // Read before the release, which sets the type back to 0.
        const int type = clip->dragType();
        EXPECT_EQ(clip->leftOrRightTrimDistance(), c.distance) << "type " << type << " x " << c.dragX;
        // The flag exists only during a trim, so the test stops here rather than use a missing
        // one.
        ASSERT_TRUE(clip->clipIsTrimming());
        EXPECT_EQ(clip->trimmingFlag()->geometry(), c.flag) << "type " << type << " x " << c.dragX;
        EXPECT_EQ(clip->trimmingFlag()->parentWidget(), &area);
        EXPECT_EQ(clip->cursor().pixmap().cacheKey() == disabled, c.atLimit) << "type " << type << " x " << c.dragX;
        // Types 4 and 5 are the transition's start and end; there the transition has to know about
        // the trim as well.
        if (type >= 4) {
            EXPECT_TRUE(clip->transitionView()->isTrimming());
        }
        clip->mouseUpAction(QPoint(c.dragX, 30));
        EXPECT_FALSE(clip->clipIsTrimming());
        EXPECT_FALSE(clip->transitionView()->isTrimming()) << "the release ends the trimming state";
        EXPECT_EQ(clip->dragType(), 0);
    }
}

TEST_F(ClipViewTest, ATrimmedEdgeSnapsToAnotherClipsEdgeAndTakesItsTime)
{
    // On another row than the trimmed clip: edges of clips in any row attract. It offers 530 and
    // 630.
    ClipView* other = addClip(videoRow, "other", 530, 100, ClipType::Image);
    ClipView* clip = addClip(audioRow, "a", 300, 200, ClipType::Audio);
    // The end at 500 may go as far as 600, so both 530 and the over-long drag further down are
    // within the test's range.
    clip->setMaxRigthTrimPixel(100);
    clip->setFocus(true);
    trim(*clip, QPoint(195, 10), {QPoint(222, 10)});  // edge at 522: 8 pixels from 530
    // Mouse points are in the clip's coordinates, so the other clip's edge at 530 reads as 530 -
    // 300 = 230. The time is that edge's own, 530 x 100.
    EXPECT_EQ(clip->curMousePoint().x(), 230);
    EXPECT_EQ(clip->curTrimmingTime(), 53000);
    EXPECT_EQ(delegate.calls.back(), "seek:53000");
    clip->mouseDraggedAction(QPoint(219, 10));  // 11 pixels away: the frame grid
    // 300 + 219 = 519 is 51900 ms, which drops to the frame at 51880; that frame lies on pixel
    // 518, so the point reads 218.
    EXPECT_EQ(clip->curTrimmingTime(), 51880);
    EXPECT_EQ(clip->curMousePoint().x(), 218);
    // The preview shows the trim's own frame, not the time of the flag's pixel (51800).
    EXPECT_EQ(delegate.calls.back(), "seek:51880");
    clip->mouseDraggedAction(QPoint(400, 10));  // past the most it may grow: the flag stops at 600
    // QRect::right() is the last pixel inside, one less than x + width.
    EXPECT_EQ(clip->trimmingFlag()->geometry().right() + 1, 600);
    EXPECT_EQ(delegate.calls.back(), "seek:60000");
    // 505 is 5 pixels from the clip's own end at 500, which attracts like any other edge and so
    // lets a trim be taken back exactly.
    clip->mouseDraggedAction(QPoint(205, 10));  // near its own end
    EXPECT_EQ(clip->curMousePoint().x(), 200);
    EXPECT_EQ(clip->curTrimmingTime(), 50000);
    clip->mouseUpAction(QPoint(205, 10));
    EXPECT_EQ(delegate.calls.back(), "trimmed:a");
    // Snapping reads the other clip and must leave it where it was.
    EXPECT_EQ(other->x(), 530);
}

TEST_F(ClipViewTest, DeleteKeysAndTheContextClickGoToTheDelegate)
{
    ClipView* clip = addClip(audioRow, "a", 100, 200, ClipType::Audio);
    QTest::keyClick(clip, Qt::Key_Delete);
    QTest::keyClick(clip, Qt::Key_Backspace);
    // Any other key is left alone: two calls are expected for three keys.
    QTest::keyClick(clip, Qt::Key_A);
    EXPECT_EQ(delegate.calls, (Calls{"delete", "delete"}));
    delegate.calls.clear();

    // On an unselected clip the old selection is cleared and this clip taken before the menu
    // opens, so that the menu's commands act on what was clicked.
    QTest::mouseClick(clip, Qt::RightButton, {}, QPoint(50, 10));
    EXPECT_EQ(delegate.calls, (Calls{"reset", "focus:a+", "focused:a", "menu:a"}));
    delegate.calls.clear();
    // Set by hand because the delegate only records. On a selected clip the menu opens without
    // touching the selection, so several selected clips stay selected.
    clip->setFocus(true);
    QTest::mouseClick(clip, Qt::RightButton, {}, QPoint(50, 10));
    EXPECT_EQ(delegate.calls, Calls{"menu:a"});
    delegate.calls.clear();

    QTest::mouseClick(clip, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(delegate.calls, Calls{"setFocusView:a"}) << "left presses go through the track area's gesture";
    delegate.calls.clear();

    // The clip is still selected, so the same key and click would be reported if the delegate
    // accepted them.
    delegate.accept = false;
    QTest::keyClick(clip, Qt::Key_Delete);
    QTest::mouseClick(clip, Qt::RightButton, {}, QPoint(50, 10));
    EXPECT_EQ(delegate.calls, Calls{}) << "an open editor blocks the timeline";
}

TEST_F(ClipViewTest, ContextClicksOnTransitionsSelectThem)
{
    addVideoWithTransition("v1", 100, 300, 60);
    auto* second = addClip<VideoClipView>(videoRow, "v2", 400, 300, ClipType::Video);
    second->setPreTransitionWidth(60);
    // x 20 lies in the 60 pixels covered by the transition. The selection goes to v1, which owns
    // it, while the menu is still asked for on v2, the view that was clicked.
    QTest::mouseClick(second, Qt::RightButton, {}, QPoint(20, 30));
    EXPECT_EQ(delegate.calls, (Calls{"transition:v1", "focused:v1", "menu:v2"}));
}

TEST_F(ClipViewTest, HoverIsReportedWhileTheTimelineTakesWork)
{
    ClipView* clip = addClip(audioRow, "a", 100, 200, ClipType::Audio);
    timelinetest::sendMouse(*clip, QEvent::MouseMove, QPoint(40, 10), true);
    EXPECT_EQ(delegate.calls, Calls{"hover:a@40"});
    delegate.accept = false;
    // A different x, so that a second report could not be mistaken for the first; the count stays
    // at 1.
    timelinetest::sendMouse(*clip, QEvent::MouseMove, QPoint(41, 10), true);
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(ClipViewTest, WithoutADelegateTheViewIsInert)
{
    ClipView clip;
    clip.resize(200, 26);
    clip.setFocus(true);
    // 195 of 200 pixels arms the right trim even though there is nobody to ask for limits or
    // neighbouring clips.
    clip.mouseMovedAction(QPoint(195, 10));
    clip.mouseDownAction(QPoint(195, 10), 1, Qt::NoModifier);
    clip.mouseDraggedAction(QPoint(150, 10));
    EXPECT_TRUE(clip.clipIsTrimming());
    EXPECT_EQ(clip.trimmingFlag()->parentWidget(), nullptr) << "no track area to show it in";
    clip.mouseUpAction(QPoint(150, 10));
    EXPECT_FALSE(clip.clipIsTrimming());
    // The key press and the painting have no expectation of their own: they pass when they get by
    // without a delegate to call.
    QTest::keyClick(&clip, Qt::Key_Delete);
    timelinetest::grabImage(clip);
}

// A 64 x 48 thumbnail: left half red, right half blue.
QPixmap twoColourThumbnail()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    // All blue first; the loops then turn columns 0 to 31 red, so the colour change sits exactly
    // in the middle.
    image.fill(Qt::blue);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return QPixmap::fromImage(image);
}

TEST_F(ClipViewTest, ANarrowBoxCropsItsThumbnailInsteadOfScalingIt)
{
    ClipView* clip = addClip(videoRow, "photo", 0, 40, ClipType::Image);
    clip->setImgThumb(twoColourThumbnail());
    // x 4, drawn width min(64, 40 - 4 - 4) = 32: only the red half, unscaled.
    const QImage image = timelinetest::grabImage(*clip);
    // The box shows x 4 to 35. Cropped, that is thumbnail columns 0 to 31, red throughout.
    // Squeezed to 32 pixels, blue would start at x 20, so the red at 34 tells the two apart. x 37
    // lies past the drawn part.
    EXPECT_EQ(image.pixel(20, 34), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(34, 34), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(37, 34), qRgb(0, 0, 255));

    ClipView* wide = addClip(videoRow, "wide", 100, 300, ClipType::Image);
    wide->setImgThumb(twoColourThumbnail());
    const QImage whole = timelinetest::grabImage(*wide);
    // With room for all 64 pixels the red half covers x 4 to 35 and the blue one 36 to 67.
    EXPECT_EQ(whole.pixel(20, 34), qRgb(255, 0, 0));
    EXPECT_EQ(whole.pixel(50, 34), qRgb(0, 0, 255));
}

TEST_F(ClipViewTest, AnUnselectedTransitionShowsDashedOnBothClips)
{
    VideoClipView* first = addVideoWithTransition("v1", 0, 300, 60);
    auto* second = addClip<VideoClipView>(videoRow, "v2", 300, 300, ClipType::Video);
    second->setPreTransitionWidth(60);
    // Counts the pure white pixels of line `y` from `x0` up to but not including `x1`. Over 56
    // pixels a pattern of 2 on and 4 off gives about 18; the tests ask for 15, which leaves room
    // for where the pattern starts.
    const auto dashes = [](const QImage& image, int x0, int x1, int y) {
        int white = 0;
        for (int x = x0; x < x1; ++x)
            white += image.pixel(x, y) == qRgb(255, 255, 255);
        return white;
    };
    // The outlines' top edges run 2 pixels below the top: 2 on, 4 off.
    EXPECT_GE(dashes(timelinetest::grabImage(*first), 242, 298, 2), 15);
    // The second clip draws its share over its first 60 pixels, and none of the outline may run on
    // past them.
    EXPECT_GE(dashes(timelinetest::grabImage(*second), 2, 58, 2), 15);
    EXPECT_EQ(dashes(timelinetest::grabImage(*second), 62, 298, 2), 0);

    // Selecting the transition must take the dashes away from the clip, or they would show
    // together with the transition's own drawing.
    first->transitionView()->setFocus(true);
    EXPECT_EQ(dashes(timelinetest::grabImage(*first), 242, 298, 2), 0) << "a selected transition draws itself";
}

TEST(TrackView, AcceptsFilesAndResourcesByTrackType)
{
    struct Case {
        TrackType trackType;
        bool files;
        std::vector<ResourceType> resources;
    } const cases[] = {
        {TrackType::Video, true, {ResourceType::Video, ResourceType::Image, ResourceType::Transition}},
        {TrackType::Effect, false, {ResourceType::Effect}},
        {TrackType::PIP, true, {ResourceType::Video, ResourceType::Image, ResourceType::PIPObject}},
        {TrackType::Title, false, {ResourceType::Title}},
        {TrackType::Audio, false, {}},
        {TrackType::Record, false, {}},
        {TrackType::Music, true, {ResourceType::Audio}},
    };
    // One row goes through all the types, so each setTrackType must replace what the type before
    // allowed.
    TrackView row;
    for (const Case& c : cases) {
        row.setTrackType(c.trackType);
        EXPECT_EQ(row.acceptAddDraggingFiles(), c.files) << toStored(c.trackType);
        // Walks the stored numbers from 0 up to and including Mask, so that the types a track must
        // refuse are checked too, not just the ones listed for it.
        for (int stored = 0; stored <= toStored(ResourceType::Mask); ++stored) {
            const auto type = static_cast<ResourceType>(stored);
            const bool expected = std::find(c.resources.begin(), c.resources.end(), type) != c.resources.end();
            EXPECT_EQ(row.acceptResourceType(type), expected)
                << "track " << toStored(c.trackType) << " resource " << stored;
        }
    }
}

}  // namespace
