// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture inspector on a project with a generated blue main clip and a red
// picture-in-picture clip over its top-left quarter, opened the way the main window opens it.

#include "EditedMarks.h"
#include "PIPInspectorFixture.h"
#include "SavedProject.h"

#include "library/ResourceListView.h"
#include "model/clips/PIPClip.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "pip_title/ATPopupWindow.h"
#include "pip_title/PIPEditView.h"
#include "pip_title/PIPWndController.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "support/TestEnvironment.h"
#include "toolkit/ImageButton.h"
#include "toolkit/KZTabView.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace rendertest;

namespace {

// The base fixture calls the given function for the clip's media, so a test class swaps the
// picture by passing another one. The tests share the fixture's window and clip. Edits go in
// through the window's controls and are read back from the clip, the overlay or the preview.
class PIPInspector : public PIPInspectorFixture {
protected:
    PIPInspector() : PIPInspectorFixture([] { return mediaFile("red", 0); }) {}

    // Needs an open window. The click lands in the middle of the cell, so the cell must be in
    // view; a test that wants a later preset scrolls the grid first.
    void clickPreset(int index)
    {
        ResourceListView* grid = window->motionView();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(index).center().toPoint());
    }
};

}  // namespace

TEST_F(PIPInspector, OpensOnTheMotionPageWithTheRectangleOfTheClip)
{
    PIPWndController& inspector = open();
    EXPECT_EQ(inspector.windowTitle(), QStringLiteral("PiP Inspector"));
    EXPECT_EQ(inspector.tabView()->indexOfSelectedView(), PIPWndController::MotionPage);
    // Top-left quarter of 544 x 306, y upwards.
    EXPECT_EQ(inspector.editView()->dragRect(), QRectF(0, 153, 272, 153));
    EXPECT_EQ(inspector.player()->volume(), 50);
    // The transport and help buttons are pictures of the skin, without a text in their place.
    for (ImageButton* button : {inspector.playButton(), inspector.stopButton(), inspector.helpButton()}) {
        EXPECT_FALSE(button->image().isNull());
        EXPECT_TRUE(button->title().isEmpty());
    }
    // These points are fractions of the frame counted from the top left, so y runs downwards here,
    // unlike in dragRect above.
    EXPECT_TRUE(previewShows(0.1, 0.1, Qt::red));
    EXPECT_TRUE(previewShows(0.9, 0.9, Qt::blue));
    inspector.setTabViewDisplayIndex(PIPWndController::GreenScreenPage);
    EXPECT_EQ(inspector.tabView()->indexOfSelectedView(), PIPWndController::GreenScreenPage);
    // Neither 3 nor -1 names a page. Both calls must leave the selection as it was, which is why
    // the page is first moved to one that can be recognised afterwards.
    inspector.setTabViewDisplayIndex(3);
    inspector.setTabViewDisplayIndex(-1);
    EXPECT_EQ(inspector.tabView()->indexOfSelectedView(), PIPWndController::GreenScreenPage);
}

// A half turn is not stored as 180: the rotation returns to 0 and both mirror bits are toggled.
// The horizontal button toggles bit 1 of the flags and the vertical button bit 2.
TEST_F(PIPInspector, RotationTable)
{
    PIPWndController& inspector = open();
    struct Step {
        QAbstractButton* button;
        int rotation;
        int flips;
    };
    // Each row holds the state after its click and starts from the row before, so the order
    // matters and one wrong step usually makes the later ones fail too. For example, 90 with flags
    // 0 turned once more gives 0 with flags 3, and the horizontal mirror then leaves 2.
    const std::vector<Step> steps = {
        {inspector.anticlockwiseButton(), 90, 0},
        {inspector.anticlockwiseButton(), 0, 3},   // a half turn: both mirrors
        {inspector.anticlockwiseButton(), 90, 3},  // flips kept
        {inspector.clockwiseButton(), 0, 3},
        {inspector.horizontalButton(), 0, 2},
        {inspector.verticalButton(), 0, 0},
        {inspector.horizontalButton(), 0, 1},
        {inspector.anticlockwiseButton(), 270, 1},  // one mirror turns the other way
        {inspector.clockwiseButton(), 0, 1},
        {inspector.clockwiseButton(), 90, 1},
    };
    for (size_t index = 0; index < steps.size(); ++index) {
        click(steps[index].button);
        EXPECT_EQ(clip->getRotation(), steps[index].rotation) << "step " << index;
        EXPECT_EQ(clip->getFlipFlag(), steps[index].flips) << "step " << index;
    }
}

TEST_F(PIPInspector, TheFirstPresetTakesTheSourceShapeAndOthersKeepTheirScale)
{
    // On the 544 x 306 preview this is about 326 x 92 points, far wider than 16:9, so a preset
    // that takes over the shape of the source has to change the scale visibly.
    clip->setPIPPositionConfig(pipPlacement(0.5, 0.5, 0.6, 0.3), 0);
    // Read back from the clip, so that the later comparison is between two stored configurations
    // and not with the arguments above.
    const QVariantMap placed = clip->getMotionConfig();

    PIPWndController& inspector = open();
    clickPreset(1);
    // The second preset starts as its picture fills the frame: where the picture was put.
    EXPECT_EQ(clip->getMotionConfig(), placed);
    EXPECT_EQ(inspector.motionView()->focusIndex(), 1);

    clickPreset(0);
    // A 16:9 source in the 16:9 preview: equal fractions of the frame.
    const QVariantMap first = clip->getMotionConfig();
    EXPECT_NEAR(first.value(kPIPScaleWidthKey).toDouble(), first.value(kPIPScaleHeightKey).toDouble(), 0.01);
    EXPECT_EQ(inspector.editView()->dragRect(), inspector.getPIPPosition());
}

namespace {

// The inspector over a square red picture.
class SquarePIPInspector : public PIPInspectorFixture {
protected:
    // The colour source of ffmpeg has no end of its own; the limit of one frame makes it a still.
    // A square differs in shape from the frame, so stretching would show.
    SquarePIPInspector()
        : PIPInspectorFixture([] {
              return ffmpegFile(QStringLiteral("red-square.png"),
                                {"-f", "lavfi", "-i", "color=c=red:size=90x90", "-frames:v", "1"});
          })
    {
    }
};

}  // namespace

TEST_F(SquarePIPInspector, AMotionPresetStartsWhereTheUserPutThePictureAndKeepsItsShape)
{
    // Small, turned, in the top left corner, square on the 544 x 306 preview.
    QVariantMap placement = pipPlacement(0.2, 0.3, 0.18, 0.32);
    placement.insert(kPIPAngleKey, 15.0);
    clip->setPIPPositionConfig(placement, 0);
    const QVariantMap placed = clip->getMotionConfig();
    PIPWndController& inspector = open();
    const auto presets = timeline().allResourcesByType(ResourceType::Motion);
    // The preset is looked up by name, so the test does not depend on its place in the list. -1
    // means not found and stops the test before the grid is used. The index in the resource list
    // is also used as the index in the grid.
    int zoomIn = -1;
    for (int index = 0; index < presets.size(); ++index)
        zoomIn = presets[index]->name() == QLatin1String("Zoom In") ? index : zoomIn;
    ASSERT_GE(zoomIn, 0);
    ResourceListView* grid = inspector.motionView();
    // The cell may lie below the visible part of the grid. Scrolling comes before rectOfIndex so
    // that the click uses the cell's position after the scroll.
    grid->scrollToIndex(zoomIn);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(zoomIn).center().toPoint());
    ASSERT_EQ(inspector.motionView()->focusIndex(), zoomIn);

    const QVariantMap start = clip->getMotionConfig();
    for (const QString& key : {kPIPPointXKey, kPIPPointYKey, kPIPScaleWidthKey, kPIPScaleHeightKey, kPIPAngleKey})
        EXPECT_NEAR(start.value(key).toDouble(), placed.value(key).toDouble(), 0.001) << qPrintable(key);
    // It grows about its own centre in its own shape.
    const QVariantMap end = clip->getPIPPositionConfigByCurClipTime(clip->duration());
    // Both fractions must grow by the same factor, or the square would become a rectangle: 0.18
    // goes to 0.234 and 0.32 to 0.416.
    EXPECT_NEAR(end.value(kPIPScaleWidthKey).toDouble() / start.value(kPIPScaleWidthKey).toDouble(), 1.3, 0.01);
    EXPECT_NEAR(end.value(kPIPScaleHeightKey).toDouble() / start.value(kPIPScaleHeightKey).toDouble(), 1.3, 0.01);
    EXPECT_NEAR(end.value(kPIPPointXKey).toDouble(), 0.2, 0.001);
    EXPECT_NEAR(end.value(kPIPAngleKey).toDouble(), 15.0, 0.001);
    // The preview shows the picture where it was put, not stretched over the frame.
    EXPECT_TRUE(previewShows(0.2, 0.3, Qt::red));
    // Turned by 15 degrees, the square reaches about 60 points from its centre each way, to 0.31
    // across and 0.50 down. This point and the next lie outside it, but a picture stretched over
    // the frame would cover them.
    EXPECT_TRUE(previewShows(0.5, 0.3, Qt::blue));
    EXPECT_TRUE(previewShows(0.2, 0.8, Qt::blue));
    EXPECT_EQ(inspector.editView()->dragRect(), inspector.getPIPPosition());
}

TEST_F(PIPInspector, InAFourThreeProjectTheFirstPresetKeepsTheWideSourceShape)
{
    // The project type is set before the window opens, so that the preview is laid out for 4:3
    // from the start.
    timeline().setCurProjectType(1);
    PIPWndController& inspector = open();
    clickPreset(1);
    clickPreset(0);
    // 160 x 90 in a 408 x 306 preview: the height is three quarters of the width's fraction.
    const QVariantMap first = clip->getMotionConfig();
    // At the full width of 408 a 16:9 picture is 229.5 high, and 229.5 / 306 is 0.75.
    EXPECT_NEAR(first.value(kPIPScaleHeightKey).toDouble() / first.value(kPIPScaleWidthKey).toDouble(), 0.75, 0.01);
    const QRectF rect = inspector.editView()->dragRect();
    EXPECT_NEAR(rect.width() / rect.height(), 16.0 / 9.0, 0.01);
}

TEST_F(PIPInspector, DraggingTheOverlayMovesThePictureInThePreview)
{
    PIPWndController& inspector = open();
    // Both colours are checked before the drag, because they are expected to swap; without this
    // the checks at the end could pass on a picture that never moved.
    ASSERT_TRUE(previewShows(0.1, 0.1, Qt::red));
    ASSERT_TRUE(previewShows(0.7, 0.7, Qt::blue));
    PIPEditView* overlay = inspector.editView();
    QPoint pointer(136, 77);  // the rectangle's middle, in the overlay's top-down points
    QTest::mouseMove(overlay, pointer);
    QTest::mousePress(overlay, Qt::LeftButton, {}, pointer);
    // Four steps of 34 and 19 move the pointer by 136 and 76 points. 136 / 544 adds 0.25 to the
    // centre's x, and 76 / 306 adds about 0.248 to its y, which counts downwards in the
    // configuration.
    for (int step = 0; step < 4; ++step) {
        pointer += QPoint(34, 19);
        QTest::mouseMove(overlay, pointer);
    }
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, pointer);
    const QVariantMap config = clip->getMotionConfig();
    EXPECT_NEAR(config.value(kPIPPointXKey).toDouble(), 0.5, 0.002);
    EXPECT_NEAR(config.value(kPIPPointYKey).toDouble(), 0.25 + 76.0 / 306, 0.002);
    EXPECT_NEAR(config.value(kPIPScaleWidthKey).toDouble(), 0.5, 0.002);
    // The picture now spans about 0.25 to 0.75 both ways, so it covers this point and has left the
    // corner.
    EXPECT_TRUE(previewShows(0.7, 0.7, Qt::red));
    EXPECT_TRUE(previewShows(0.1, 0.1, Qt::blue));
}

TEST_F(PIPInspector, TheSliderDroppedOutsideSeeksToTheEnds)
{
    PIPWndController& inspector = open();
    // The length has to be known before the ends can be tested, and it must be well above the 0.25
    // tolerance used below, or the start and the end could not be told apart.
    ASSERT_TRUE(testsupport::waitUntil([&] { return inspector.length() > 1.5; }, kRenderTimeout));
    // The calls follow the order of a real drag: start, new value, release. The value lies far
    // past the end, and pos() has to stop at the length.
    inspector.customSliderBarDragStateChanged(nullptr, true, 0);
    inspector.customSliderBarChangePosValue(nullptr, 99'000);
    EXPECT_DOUBLE_EQ(inspector.pos(), inspector.length());
    inspector.customSliderBarDragStateChanged(nullptr, false, 99'000);
    // The drag flag outlives the release and is cleared later, so the player's progress is read
    // only after the wait.
    EXPECT_TRUE(inspector.isMouseDrag());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !inspector.isMouseDrag(); }, 5000));
    EXPECT_NEAR(inspector.player()->progress(), inspector.length(), 0.25);

    inspector.customSliderBarDragStateChanged(nullptr, true, 0);
    inspector.customSliderBarChangePosValue(nullptr, -5'000);
    EXPECT_DOUBLE_EQ(inspector.pos(), 0);
    inspector.customSliderBarDragStateChanged(nullptr, false, -5'000);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !inspector.isMouseDrag(); }, 5000));
    EXPECT_NEAR(inspector.player()->progress(), 0, 0.25);
}

TEST_F(PIPInspector, AFourThreeProjectNarrowsTheWindowByThePreviewDifference)
{
    // Kept as a plain number because the window it came from is deleted before the second one
    // opens.
    const int wide = open().width();
    delete window;
    timeline().setCurProjectType(1);
    PIPWndController& narrow = open();
    EXPECT_EQ(narrow.playerView()->size(), QSize(408, 306));
    EXPECT_EQ(narrow.editView()->size(), QSize(408, 306));
    // The preview shrinks from 544 to 408 points, and the window must lose exactly those 136.
    EXPECT_EQ(narrow.width(), wide - 136);
    EXPECT_EQ(narrow.editView()->dragRect(), QRectF(0, 153, 204, 153));
    EXPECT_LE(narrow.okButton()->geometry().right(), narrow.width());
}

TEST_F(PIPInspector, ClosingCountsEachKeyOnceAndOneUndoRestoresTheProject)
{
    RecordedUsage usage;
    // Taken before the window opens, so that the undo is measured against the project as it was
    // before the inspector touched it.
    const SavedProject before(timeline());
    PIPWndController& inspector = open();
    clickPreset(1);
    clickPreset(2);
    click(inspector.anticlockwiseButton());
    click(inspector.horizontalButton());
    bool told = false;
    QObject::connect(&inspector, &PIPWndController::PIPWindowWillClose, [&] { told = true; });
    click(inspector.okButton());
    EXPECT_TRUE(told);
    EXPECT_FALSE(inspector.isVisible());
    // Two presets were chosen, yet the key appears once, and the turn and the mirror add no key of
    // their own.
    EXPECT_EQ(usage.counted, QStringList{QStringLiteral("pip_edit/pip_motion")});
    // Closing again after OK must not count a second time.
    inspector.close();
    EXPECT_EQ(usage.counted.size(), 1);

    // A single undo has to take back both presets, the turn and the mirror together.
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(PIPInspector, OKMarksTheProjectEditedOnlyAfterAChange)
{
    const struct {
        const char* name;
        bool turn;
        int notices;
    } cases[] = {{"nothing changed", false, 0}, {"turned", true, 1}};
    for (const auto& c : cases) {
        PIPWndController& inspector = open();
        // Created after open(), so that only notices sent from here on are counted.
        const EditedMarks edited;
        if (c.turn)
            click(inspector.anticlockwiseButton());
        click(inspector.okButton());
        // Gives notices that wait in the event loop the chance to arrive before they are counted;
        // otherwise a late one would be missed.
        QCoreApplication::processEvents();
        EXPECT_EQ(edited.count(), c.notices) << c.name;
        delete window;
    }
}

TEST_F(PIPInspector, TheSnapshotFolderIsPrivateAndGoesWithTheWindow)
{
    PIPWndController& inspector = open();
    const QString folder = inspector.snapshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Waits for a drawn picture, since the snapshot below is taken from the player.
    ASSERT_TRUE(previewShows(0.1, 0.1, Qt::red));
    // Only the bits of group and others are masked out and compared with none; the owner's rights
    // are not examined.
    EXPECT_EQ(QFileInfo(folder).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                     | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_FALSE(inspector.getPlayerSnapshot().isNull());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("chromaPic.png"))));
    click(inspector.okButton());
    delete window;
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(PIPInspector, AClipThatIsNotPictureInPictureIsNeverWritten)
{
    const SavedProject before(timeline());
    // Built by hand instead of through open(), because the inspector is to be given a clip of the
    // main video track.
    window = new PIPWndController;
    window->editPIP(track(TrackType::Video)->getClipByPosition(100));
    window->show();
    click(window->anticlockwiseButton());
    click(window->resetButton());
    // For such a clip the rectangle is empty, and neither the turn, the reset nor the close may
    // change the project.
    EXPECT_TRUE(window->getPIPPosition().isEmpty());
    window->close();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(PIPInspector, TheHelpButtonPopsABalloonAndASecondPressReplacesIt)
{
    PIPWndController& inspector = open();
    inspector.setTabViewDisplayIndex(PIPWndController::GreenScreenPage);
    click(inspector.helpButton());
    // A QPointer becomes null when its object is destroyed, which lets the last check prove that
    // the second press deleted the first balloon and did not merely hide it.
    QPointer<ATPopupWindow> first = inspector.popupWindow();
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->windowOpacity(), 0.6);
    click(inspector.helpButton());
    EXPECT_TRUE(inspector.popupWindow());
    EXPECT_NE(inspector.popupWindow(), first.data());
    EXPECT_FALSE(first);
}
