// SPDX-License-Identifier: GPL-3.0-or-later
// The power tools window on generated clips with real playback and real presses and drags on
// its overlays: the picture's fitting, the mosaic rectangles (add, pick, delete, density),
// face off and its pictures, a tilt-shift band seen sharp in the window's picture, overlays
// hidden while playing, one undo step per visit, a project left as it was by a visit that
// changed nothing, and what it refuses.

#include "RecordedUsage.h"
#include "RenderFixtures.h"
#include "SavedProject.h"
#include "TimelineFixture.h"

#include "editors/MosaicEditView.h"
#include "editors/PowerToolWndCtrl.h"
#include "editors/TiltShiftEditView.h"
#include "engine/render/StreamSource.h"
#include "engine/render/services/FaceDetector.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "support/TestEnvironment.h"
#include "toolkit/ImageButton.h"
#include "toolkit/KZTabView.h"
#include "toolkit/MyCustomButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QSlider>
#include <QTest>

using namespace rendertest;

namespace {

// An upper limit for waiting on decoding and playback; a wait ends as soon as its condition holds.
constexpr int kWaitMs = 20'000;

// Answers whether faces can be found as told, and finds none.
struct FixedFaceDetector : mltservices::FaceDetector {
    explicit FixedFaceDetector(bool available) : _available(available) {}
    bool available() const override { return _available; }
    std::vector<QRectF> faces(const QImage&) override { return {}; }
    bool _available;
};

// The project fixture is a parameter, so the same window helpers serve both the plain timeline and
// the one with a library. As the base depends on the parameter, its members are named through
// `Project::` here.
template <class Project>
class PowerToolOn : public Project {
protected:
    void SetUp() override
    {
        Project::SetUp();
        render::StreamSource::attach();
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        // Type 0 is the wide shape, the one the tests pass to fittedFrame when they work out where
        // the overlays should lie.
        Project::timeline().setCurProjectType(0);
        // Replaces the detector before a window opens, so the result does not depend on whether
        // the machine can find faces.
        mltservices::FaceDetector::install(std::make_shared<FixedFaceDetector>(true));
    }
    void TearDown() override
    {
        // The window goes first, while the clip's project and the detector it was opened with are
        // still in place.
        _window.reset();
        mltservices::FaceDetector::install(nullptr);
        Project::TearDown();
    }

    // A main-track clip of the probed file at `position`, with nothing to undo.
    static std::shared_ptr<VideoClip> probedClip(const QString& path, ClipType clipType = ClipType::Video,
                                                 int64_t position = 0)
    {
        auto clip = probedMainTrackClip(path, clipType, position);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. A
        // failed probe is reported and the null clip handed on.
        EXPECT_NE(clip, nullptr);
        // Placing the clip may leave undo steps of its own; without them, whatever can be undone
        // later comes from the window.
        Project::undoManager().removeAllActions();
        return clip;
    }

    // The window on `clip`, shown, with its picture drawn.
    PowerToolWndCtrl& open(const std::shared_ptr<CommonClip>& clip)
    {
        // A second call replaces the window and destroys the old one, so references from an
        // earlier open() must not be used afterwards.
        _window = std::make_unique<PowerToolWndCtrl>();
        _window->setEditResource(clip, 0);
        _window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        return *_window;
    }
    PowerToolWndCtrl& window() { return *_window; }

    // The window's shown picture.
    QImage picture() const
    {
        const auto* surface = _window->playerView()->findChild<playback::PlayerSurface*>();
        // A null image means there is no surface yet or nothing drawn on it, so callers poll until
        // a picture arrives.
        return surface ? surface->picture() : QImage();
    }

    // A press at `from` and a drag to `to` on `view`, in fractions of its size.
    static void drag(QWidget* view, QPointF from, QPointF to)
    {
        // Fractions run from the top left with y downwards, as in the stored areas. They are cut
        // to whole pixels, so comparisons after a drag need a small tolerance.
        const auto at = [view](QPointF p) { return QPoint(int(p.x() * view->width()), int(p.y() * view->height())); };
        QTest::mousePress(view, Qt::LeftButton, {}, at(from));
        for (int step = 1; step <= 4; ++step) {
            const QPointF p = from + (to - from) * step / 4.0;
            // Built by hand to state that the left button is held: a move has no button of its
            // own, only the set of those down. sendEvent delivers it before returning.
            QMouseEvent move(QEvent::MouseMove, at(p), view->mapToGlobal(at(p)), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(to));
    }

    std::unique_ptr<PowerToolWndCtrl> _window;
};

using PowerToolWindow = PowerToolOn<TimelineFixture>;
using PowerToolWithLibrary = PowerToolOn<LibraryFixture>;

}  // namespace

TEST(PowerToolFitting, ThePictureKeepsTheProjectsShape)
{
    // Type 1 is 4:3: the height of 300 allows a width of 400, and the 240 left over are split into
    // 120 on each side. Type 0 is 16:9: a width of 480 gives a height of 270 and margins of 65.
    // With type 2 the picture takes the whole area.
    EXPECT_EQ(PowerToolWndCtrl::fittedFrame(QRect(0, 0, 640, 300), 1), QRect(120, 0, 400, 300));
    EXPECT_EQ(PowerToolWndCtrl::fittedFrame(QRect(0, 0, 480, 400), 0), QRect(0, 65, 480, 270));
    EXPECT_EQ(PowerToolWndCtrl::fittedFrame(QRect(0, 0, 480, 400), 2), QRect(0, 0, 480, 400));
}

TEST_F(PowerToolWindow, TheOverlaysLieOnThePictureAndFollowTheOpenPage)
{
    PowerToolWndCtrl& tools = open(probedClip(checkerFile()));
    // Worked out from the player's current size, so the check holds whatever size the window opens
    // with.
    const QRect frame = PowerToolWndCtrl::fittedFrame(tools.playerView()->rect(), 0);
    EXPECT_EQ(tools.tiltShiftEditView()->geometry(), frame);
    EXPECT_EQ(tools.mosaicEditView()->geometry(), frame);
    // The tilt-shift page is the one open at the start, so its overlay shows without any tab being
    // selected.
    EXPECT_TRUE(tools.tiltShiftEditView()->isVisible());
    EXPECT_FALSE(tools.mosaicEditView()->isVisible());
    tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::MosaicPage, false);
    EXPECT_FALSE(tools.tiltShiftEditView()->isVisible());
    EXPECT_TRUE(tools.mosaicEditView()->isVisible());
    tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::FaceOffPage, false);
    EXPECT_FALSE(tools.tiltShiftEditView()->isVisible());
    EXPECT_FALSE(tools.mosaicEditView()->isVisible());

    // While playing neither shows; a pause brings the page's back.
    tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::MosaicPage, false);
    QTest::mouseClick(tools.playButton(), Qt::LeftButton);
    // Playback starts some time after the click. The pause below needs no such wait: the overlay
    // must be back at once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return tools.player()->isPlay(); }, kWaitMs));
    EXPECT_FALSE(tools.mosaicEditView()->isVisible());
    QTest::mouseClick(tools.playButton(), Qt::LeftButton);
    EXPECT_TRUE(tools.mosaicEditView()->isVisible());
}

TEST_F(PowerToolWindow, RectanglesAreAddedPickedDeletedAndReusedAndTheDensityReachesAllTen)
{
    const auto clip = probedClip(checkerFile());
    PowerToolWndCtrl& tools = open(clip);
    tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::MosaicPage, false);
    EXPECT_FALSE(tools.addMosaicButton()->isEnabled());
    QTest::mouseClick(tools.mosaicBox(), Qt::LeftButton);
    EXPECT_EQ(tools.enableMosaic(), 1);
    EXPECT_TRUE(tools.addMosaicButton()->isEnabled());
    // Switching the mosaic on adds no rectangle, so there is nothing to delete yet.
    EXPECT_FALSE(tools.deleteMosaicButton()->isEnabled());

    // Three rectangles, the first two dragged apart from the middle.
    MosaicEditView* overlay = tools.mosaicEditView();
    QTest::mouseClick(tools.addMosaicButton(), Qt::LeftButton);
    // A new rectangle lies in the middle and is selected, so the drag starts there. Moving it away
    // leaves the middle free for the next one.
    drag(overlay, {0.5, 0.5}, {0.2, 0.3});
    QTest::mouseClick(tools.addMosaicButton(), Qt::LeftButton);
    drag(overlay, {0.5, 0.5}, {0.8, 0.3});
    QTest::mouseClick(tools.addMosaicButton(), Qt::LeftButton);
    EXPECT_EQ(tools.mosaicCount(), 3);
    EXPECT_EQ(tools.selectedMosaicIndex(), 2);
    // A copy of the clip's state at this moment, which is why it is fetched again after the later
    // changes.
    NLEStaticMosaic mosaic = clip->getStaticMosaic();
    EXPECT_NEAR(mosaic.areas[0].centerX, 0.2, 0.01);
    EXPECT_NEAR(mosaic.areas[0].centerY, 0.3, 0.01);
    EXPECT_NEAR(mosaic.areas[1].centerX, 0.8, 0.01);

    // Pick the second on the overlay and delete it: the highest used one is selected.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(int(0.8 * overlay->width()), int(0.3 * overlay->height())));
    EXPECT_EQ(tools.selectedMosaicIndex(), 1);
    // Entry 1 is only marked as unused and the others keep their places: 0 and 2 remain, so the
    // count is 2 while the selected index is also 2.
    QTest::mouseClick(tools.deleteMosaicButton(), Qt::LeftButton);
    EXPECT_EQ(tools.mosaicCount(), 2);
    EXPECT_EQ(tools.selectedMosaicIndex(), 2);
    EXPECT_EQ(clip->getStaticMosaic().areas[1].inUse, 0);

    // Adding again takes entry 1 back, with the rectangle of an empty entry.
    QTest::mouseClick(tools.addMosaicButton(), Qt::LeftButton);
    // The first free entry is reused, not the one after the highest.
    EXPECT_EQ(tools.selectedMosaicIndex(), 1);
    mosaic = clip->getStaticMosaic();
    EXPECT_NE(mosaic.areas[1].inUse, 0);
    // The deleted rectangle had been dragged to 0.8, so an exact 0.5 shows that its old place was
    // not kept.
    EXPECT_EQ(mosaic.areas[1].centerX, 0.5);
    EXPECT_EQ(mosaic.areas[1].centerY, 0.5);
    EXPECT_EQ(mosaic.areas[1].width, 0.2);
    EXPECT_EQ(mosaic.areas[1].height, 0.2);

    tools.densitySlider()->setValue(33);
    // Goes through unused entries as well, so a rectangle added later starts with the density
    // chosen now.
    for (const NLEMosaicArea& area : clip->getStaticMosaic().areas)
        EXPECT_EQ(area.blockSize, 33);
    EXPECT_EQ(tools.densityValueLabel()->text(), QStringLiteral("33"));
}

TEST_F(PowerToolWindow, AddWithTenAndDeleteWithoutASelectionChangeNothing)
{
    const auto clip = probedClip(checkerFile());
    PowerToolWndCtrl& tools = open(clip);
    tools.setEnableMosaic(1);
    // Calls the action directly, as does the rest of this test: once the button is disabled a
    // click would no longer reach it, and the action's own limit would go untested.
    for (int i = 0; i < PowerToolWndCtrl::kMosaicEntries; ++i)
        tools.addMosaicAction();
    EXPECT_EQ(tools.mosaicCount(), 10);
    EXPECT_FALSE(tools.addMosaicButton()->isEnabled());
    const NLEStaticMosaic full = clip->getStaticMosaic();
    tools.addMosaicAction();
    EXPECT_TRUE(clip->getStaticMosaic() == full);

    // Each deletion selects another used entry, so ten calls in a row empty the list and leave the
    // selection at -1.
    for (int i = 0; i < PowerToolWndCtrl::kMosaicEntries; ++i)
        tools.deleteMosaicAction();
    EXPECT_EQ(tools.selectedMosaicIndex(), -1);
    const NLEStaticMosaic empty = clip->getStaticMosaic();
    tools.deleteMosaicAction();
    EXPECT_TRUE(clip->getStaticMosaic() == empty);
}

TEST_F(PowerToolWindow, FaceOffStoresThePictureOrTheMosaicAndAnUnknownPictureOpensOnTheMosaic)
{
    const auto clip = probedClip(checkerFile());
    PowerToolWndCtrl& tools = open(clip);
    const QStringList pictures = tools.faceOffPictures();
    // Items 2 and 3 are used below and item 0 is the mosaic, so fewer than four would read past
    // the list.
    ASSERT_GE(pictures.size(), 4);
    EXPECT_TRUE(pictures[0].endsWith(PowerToolWndCtrl::kMosaicPictureName));
    EXPECT_TRUE(tools.faceOffBox()->isEnabled());
    EXPECT_FALSE(tools.faceOffMessage()->isVisible());

    tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::FaceOffPage, false);
    tools.selectFaceOffItem(3);
    QTest::mouseClick(tools.faceOffBox(), Qt::LeftButton);
    // Style 2 goes with the path of a picture. Choosing item 0 while face off is on changes it at
    // once to style 1 with no path, and switching off stores style 0.
    EXPECT_EQ(clip->getFaceDetectStyleParam(), (FaceOffParam{2, 20, pictures[3]}));
    tools.selectFaceOffItem(0);
    EXPECT_EQ(clip->getFaceDetectStyleParam(), (FaceOffParam{1, 20, QString()}));
    QTest::mouseClick(tools.faceOffBox(), Qt::LeftButton);
    EXPECT_EQ(clip->getFaceDetectStyleParam().style, 0);

    // The path matches no picture in the list, so the window falls back to item 0. The last case
    // shows that a known path is found again.
    clip->setFaceDetectStyleParam({2, 20, QStringLiteral("/nowhere/gone.png")});
    // This opens a new window, so `tools` refers to a destroyed one from here on.
    EXPECT_EQ(open(clip).selectedFaceOffItem(), 0);
    clip->setFaceDetectStyleParam({2, 20, pictures[2]});
    EXPECT_EQ(open(clip).selectedFaceOffItem(), 2);
}

TEST_F(PowerToolWindow, WithoutFaceDetectionTheFaceOffPageSaysSo)
{
    // Has to happen before open(), so that the page is set up with the detector that cannot find
    // faces.
    mltservices::FaceDetector::install(std::make_shared<FixedFaceDetector>(false));
    PowerToolWndCtrl& tools = open(probedClip(checkerFile()));
    tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::FaceOffPage, false);
    EXPECT_FALSE(tools.faceOffBox()->isEnabled());
    EXPECT_TRUE(tools.faceOffMessage()->isVisible());
    EXPECT_FALSE(tools.faceOffMessage()->text().isEmpty());
}

TEST_F(PowerToolWindow, ADraggedBandIsStoredAndTheWindowsPictureIsSharpOnlyThere)
{
    const auto clip = probedClip(checkerFile());
    PowerToolWndCtrl& tools = open(clip);
    // The first picture is drawn some time after the window shows; the drag and the contrast
    // checks need one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !picture().isNull(); }, kWaitMs));
    QTest::mouseClick(tools.tiltShiftBox(), Qt::LeftButton);
    ASSERT_TRUE(tools.enableTiltShift());
    // Switching on already stores a band of the default width, before anything is dragged.
    EXPECT_EQ(clip->getTiltShiftParam().band.distance, PowerToolWndCtrl::kDefaultBandWidth);

    drag(tools.tiltShiftEditView(), {0.5, 0.5}, {0.5, 0.25});
    const tagTiltShiftStruct band = clip->getTiltShiftParam().band;
    // The band's centre is kept in hundredths of the picture: a quarter from the top is 25. The
    // drag went straight up, so x stays at exactly 50 and the angle at 0.
    EXPECT_NEAR(band.centerY, 25, 1);
    EXPECT_EQ(band.centerX, 50);
    EXPECT_EQ(band.angle, 0);
    // Polled because the picture follows the stored band with a delay. Blur evens out the checker
    // pattern, so high contrast at 0.25 and low contrast at 0.85 mean sharp inside the band and
    // blurred far from it.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            const QImage shown = picture();
            return !shown.isNull() && contrastAround(shown, 0.5, 0.25) > 150 && contrastAround(shown, 0.5, 0.85) < 60;
        },
        kWaitMs));
}

TEST_F(PowerToolWindow, ChangesAndAResetAreOneUndoStepAfterClosing)
{
    const auto clip = probedClip(checkerFile());
    // Taken before the window opens, so it can be compared with the project after the single undo
    // at the end.
    const SavedProject before(timeline());
    RecordedUsage usage;
    PowerToolWndCtrl& tools = open(clip);
    QTest::mouseClick(tools.tiltShiftBox(), Qt::LeftButton);
    tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::MosaicPage, false);
    QTest::mouseClick(tools.mosaicBox(), Qt::LeftButton);
    QTest::mouseClick(tools.addMosaicButton(), Qt::LeftButton);
    QTest::mouseClick(tools.addMosaicButton(), Qt::LeftButton);
    // A switched-off mosaic keeps its rectangles; Reset clears them all the same.
    QTest::mouseClick(tools.mosaicBox(), Qt::LeftButton);
    EXPECT_EQ(clip->getStaticMosaic().enabled, 0);
    QTest::mouseClick(tools.resetButton(), Qt::LeftButton);
    EXPECT_FALSE(clip->getTiltShiftParam().enabled);
    for (const NLEMosaicArea& area : clip->getStaticMosaic().areas)
        EXPECT_EQ(area.inUse, 0);
    // Switched on again after the Reset to show that the old rectangles do not return with it.
    tools.setEnableMosaic(1);
    EXPECT_EQ(tools.mosaicCount(), 0);

    QTest::mouseClick(tools.okButton(), Qt::LeftButton);
    EXPECT_FALSE(tools.isVisible());
    // The visit's changes are collected in an undo group. A level of 0 means that closing ended
    // it; otherwise later edits would join this step.
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    // The order of the counted entries does not matter, only which ones there are.
    usage.counted.sort();
    EXPECT_EQ(usage.counted, (QStringList{QStringLiteral("powertool_edit/powertool_mosaic_count"),
                                          QStringLiteral("powertool_edit/powertool_tiltshift_amount")}));
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // One undo brought everything back and left nothing more to undo, so the whole visit was a
    // single step.
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(PowerToolWithLibrary, AVisitThatChangesNothingLeavesTheProjectAsItWas)
{
    const auto video = probedClip(checkerFile(), ClipType::Video, 0);
    const auto photo = probedClip(cornerFile(true), ClipType::Image, 2000);
    // A third clip follows the photo, so that both the video and the photo have a neighbour to
    // make a transition into.
    probedClip(checkerFile(), ClipType::Video, 4000);
    giveTransition(*video, 1000);
    giveTransition(*photo, 1000);
    const CommonResourceList motions = timeline().allResourcesByType(ResourceType::Motion);
    // motions[1] is used below, so at least two are needed.
    ASSERT_GE(motions.size(), 2);
    photo->setMotion(motions[1]);
    // Clears what giving the transitions and the motion may have recorded, so canUndo() at the end
    // speaks for the visits alone.
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    for (const std::shared_ptr<VideoClip>& clip : {video, photo}) {
        PowerToolWndCtrl& tools = open(clip);
        // The window plays a clip without transition and motion, while the edited clip must keep
        // both. The checks after the loop would catch a value stripped from the real one.
        EXPECT_EQ(tools.playedClip()->transitionDuration(), 0);
        EXPECT_EQ(tools.playedClip()->motion(), nullptr);
        tools.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::MosaicPage, false);
        QTest::mouseClick(tools.okButton(), Qt::LeftButton);
        EXPECT_EQ(clip->transitionDuration(), 1000);
    }
    EXPECT_EQ(photo->motion()->name(), motions[1]->name());
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(PowerToolWindow, AClipThatIsNoMainTrackPictureChangesNothing)
{
    probedClip(checkerFile());
    const std::shared_ptr<CommonClip> music = place(ClipType::Music, 2000);
    undoManager().removeAllActions();
    PowerToolWndCtrl& tools = open(music);
    // The music clip is not taken up for editing, and the calls below all have to cope with the
    // null clip.
    EXPECT_EQ(tools.editClip(), nullptr);
    EXPECT_FALSE(tools.tiltShiftBox()->isEnabled());
    EXPECT_FALSE(tools.mosaicBox()->isEnabled());
    // The boxes are disabled, so these go straight to the setters and actions, which have to
    // refuse by themselves.
    tools.setEnableTiltShift(true);
    tools.setEnableMosaic(1);
    tools.addMosaicAction();
    tools.setEnableFaceoff(1);
    tools.resetAction();
    EXPECT_FALSE(tools.enableTiltShift());
    // -1 stands for no clip at all, as opposed to 0 for a clip without rectangles.
    EXPECT_EQ(tools.numberOfItemsInMosaicEditView(tools.mosaicEditView()), -1);
    QTest::mouseClick(tools.okButton(), Qt::LeftButton);
    // Even closing with OK must leave no empty step behind.
    EXPECT_FALSE(undoManager().canUndo());
}
