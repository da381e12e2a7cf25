// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture handles on the main window's paused preview: the real overlay, driven
// by presses, moves and releases on it, with the window as its host.

#include "MainWindowFixture.h"

#include "model/clips/PIPClip.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTrack.h"
#include "model/project/TQCustomUndoManager.h"
#include "pip_title/PIPRotateZoomView.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerViewController.h"
#include "shell/PIPOverlayHost.h"
#include "shell/PIPRotateZoomOverlay.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineViewController.h"

#include <QScrollArea>
#include <QTest>

namespace {

// Checks the handles by what a mouse drag leaves in three places: the clip's stored position, the
// timeline's selection and the undo stack. SetUp leaves the preview at 2000 ms with one focused
// clip under the playhead. A test then calls checkIsNeedToAddPIP() to bring the overlay up before
// it uses handles(), which is null without one. Stored placements are fractions of the picture
// while drags are pixels of the player view, so expected values are converted through
// playerFrameRect().
QVariantMap placement(double x, double y, double width, double height, double angle = 0)
{
    return {{kPIPPointXKey, x},
            {kPIPPointYKey, y},
            {kPIPScaleWidthKey, width},
            {kPIPScaleHeightKey, height},
            {kPIPAngleKey, angle}};
}

}  // namespace

class PIPHandlesHostingTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        installPIPOverlayMaker(controller());
        place(ClipType::Video, 6000);
        pip = pipClip(placement(0.5, 0.5, 0.3, 0.3), 0);
        // Clears the focus first, so that pip is the one clip the handles can belong to.
        timeline().resetAllFocusClips();
        pip->setFocus(true);
        postProjectChanged(true);
        // 2000 lies inside both the 6000 ms video and the 4000 ms clip that starts at 0.
        timelineArea().playerSync().seekPlayerToPosition(2000, false);
        // The player switches later than the seek returns. Both conditions must hold before a test
        // reads the picture's frame.
        ASSERT_TRUE(testsupport::waitUntil([] {
            return preview().currentPlayResourceType() == StreamKind::Timeline && !preview().hasPendingResource();
        }));
    }

    // A refused addClip() is recorded as a failure, but the clip is returned all the same. The
    // cast is unchecked, so makeClip() must give a PIPClip for this type.
    static std::shared_ptr<PIPClip> pipClip(const QVariantMap& where, int index)
    {
        auto clip = std::static_pointer_cast<PIPClip>(makeClip(ClipType::PIPVideo, 4000));
        EXPECT_TRUE(track(TrackType::PIP, index)->addClip(clip, 0));
        timeline().autoAdjustPIPTracks();
        clip->setPIPPositionConfig(where, 0);
        return clip;
    }
    static PlayerViewController& preview() { return *controller().playerViewController(); }
    static TimelineViewController& timelineArea() { return *controller().timelineViewController(); }
    // Looks the view up on each call, so a test sees the current one after the overlay has been
    // bound again.
    static PIPRotateZoomView* handles()
    {
        PIPOverlay* overlay = controller().pipOverlay().overlay();
        return overlay ? dynamic_cast<PIPRotateZoomView*>(overlay->view()) : nullptr;
    }
    // A press at `from` (player view coordinates, y downward), moves by `step` `count` times, a release.
    static void drag(QPointF from, QPointF step, int count)
    {
        // Dereferenced without a check: a test asserts handles() before it drags.
        PIPRotateZoomView* view = handles();
        const auto local = [view](const QPointF& point) {
            // Maps from the parent for each event, so the pointer keeps its path in the player
            // view even if the handles' widget moves under it.
            return view->mapFrom(view->parentWidget(), point.toPoint());
        };
        QTest::mouseMove(view, local(from));
        QTest::mousePress(view, Qt::LeftButton, {}, local(from));
        // Each move is measured from the start, not from the last point: a step of 10 taken 4
        // times visits +10, +20, +30 and +40. With a count of 0 the drag is a plain click.
        for (int i = 1; i <= count; ++i)
            QTest::mouseMove(view, local(from + step * i));
        QTest::mouseRelease(view, Qt::LeftButton, {}, local(from + step * count));
    }
    // The picture's point at fractions (x, y) of it, y downward.
    static QPointF inPicture(double x, double y)
    {
        // For a 400 by 200 picture at (20, 10), the fractions (0.55, 0.45) give (240, 100).
        const QRectF picture = preview().playerFrameRect();
        return {picture.x() + x * picture.width(), picture.y() + y * picture.height()};
    }

    std::shared_ptr<PIPClip> pip;
};

TEST_F(PIPHandlesHostingTest, ADragOnThePausedPreviewMovesTheClipInOneUndoStep)
{
    controller().pipOverlay().checkIsNeedToAddPIP();
    ASSERT_NE(handles(), nullptr);
    EXPECT_EQ(handles()->parentWidget(), preview().playerView());
    EXPECT_EQ(handles()->clip(), pip);
    // A box well inside the picture needs no extra room, so the overlay covers just the picture.
    EXPECT_EQ(handles()->geometry(), preview().playerFrameRect().toRect());
    ASSERT_NE(commonUndoManager(), nullptr);
    // Emptied here so that canUndo() at the end speaks for the drag alone.
    commonUndoManager()->removeAllActions();

    const double width = preview().playerFrameRect().width();
    drag(inPicture(0.55, 0.45), {10, 0}, 4);
    // Four moves of 10 pixels are 40; in a picture 400 wide that is 0.1, taking x from 0.5 to 0.6.
    EXPECT_NEAR(pip->getPIPPositionConfigByCurClipTime(0)[kPIPPointXKey].toDouble(), 0.5 + 40 / width, 1e-4);
    // Still there, bound again to the clip's new place.
    ASSERT_NE(handles(), nullptr);
    EXPECT_NEAR(handles()->mapToParent(handles()->toWidget(handles()->centerPoint())).x(), inPicture(0.5, 0.5).x() + 40,
                0.5);

    commonUndoManager()->undo();
    // A single undo has to take back all four moves and leave nothing more to undo.
    EXPECT_FLOAT_EQ(pip->getPIPPositionConfigByCurClipTime(0)[kPIPPointXKey].toFloat(), 0.5f);
    EXPECT_FALSE(commonUndoManager()->canUndo());
}

TEST_F(PIPHandlesHostingTest, AClickOnAnotherClipsBoxSelectsItOnTheTimelineAndTheHandlesFollow)
{
    // The centres are 0.35 apart, more than half of both widths together (0.15 + 0.1), so the
    // boxes do not overlap.
    const auto other = pipClip(placement(0.85, 0.5, 0.2, 0.2), 1);
    postProjectChanged(true);
    timeline().resetAllFocusClips();
    pip->setFocus(true);
    controller().pipOverlay().checkIsNeedToAddPIP();
    ASSERT_NE(handles(), nullptr);

    drag(inPicture(0.88, 0.5), {}, 0);
    EXPECT_EQ(timeline().selectedClip(), other);
    ASSERT_NE(handles(), nullptr);
    EXPECT_EQ(handles()->clip(), other);
}

TEST_F(PIPHandlesHostingTest, ABoxTurnedOverThePicturesEdgeGrowsThePlayerAreaAndIsStillHandled)
{
    // The centre is 0.05 from the left edge, but half the width is 0.15, so the box reaches
    // outside the picture.
    pip->setPIPPositionConfig(placement(0.05, 0.5, 0.3, 0.3, 45), 0);
    postProjectChanged(true);
    controller().pipOverlay().checkIsNeedToAddPIP();
    ASSERT_NE(handles(), nullptr);
    const QMargins room = controller().pipOverlay().overlay()->extraRoom();
    EXPECT_GT(room.left(), 0);
    EXPECT_EQ(handles()->geometry(), PIPOverlayHost::overlayFrame(preview().playerFrameRect(), room));
    // The picture starts at least the extra room from the left, or the overlay would begin at a
    // negative x.
    EXPECT_GE(preview().playerFrameRect().left(), room.left());
    // The player area holds the overlay, whatever size the preview gave the picture.
    EXPECT_TRUE(preview().playerView()->rect().contains(handles()->geometry()));

    commonUndoManager()->removeAllActions();
    // 30 pixels down raises the stored y: in a picture 300 high, from 0.5 to 0.6.
    drag(inPicture(0.07, 0.5), {0, 10}, 3);
    EXPECT_NEAR(pip->getPIPPositionConfigByCurClipTime(0)[kPIPPointYKey].toDouble(),
                0.5 + 30 / preview().playerFrameRect().height(), 1e-4);
    EXPECT_TRUE(commonUndoManager()->canUndo());
}
