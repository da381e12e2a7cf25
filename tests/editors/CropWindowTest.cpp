// SPDX-License-Identifier: GPL-3.0-or-later
// The crop window on generated clips with real playback and real mouse and keyboard events:
// the type it opens with, typed sizes, Reset, a corner drag written by Done (and seen in a
// rendered frame), Cancel writing nothing, one Undo, the slider's drag, and bad clips.

#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "editors/CropView.h"
#include "editors/CropViewWndCtrl.h"
#include "engine/render/StreamSource.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/UsageStatistics.h"
#include "player/MyPlayer.h"
#include "player/PIPPlayerProgressView.h"
#include "support/TestEnvironment.h"
#include "toolkit/ImageButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>

using namespace rendertest;

namespace {

// The two colours of the generated picture. Rendered samples are compared with them through
// near(), so a slight colour error from rendering does not fail a test.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// A red picture of `size` whose top-left quarter is blue, `milliseconds` long.
QString cornerOfSize(QSize size, int milliseconds = 2000)
{
    // The blue box measures half of each side, by whole-number division: 80x45 in a 160x90
    // picture. Dividing by 1000.0 keeps fractions of a second, so 2500 ms would become 2.5.
    const QString source = QStringLiteral("color=c=red:s=%1x%2:r=25:d=%3,drawbox=x=0:y=0:w=%4:h=%5:color=blue:t=fill")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(milliseconds / 1000.0)
                               .arg(size.width() / 2)
                               .arg(size.height() / 2);
    // Size and length go into the name, so pictures that differ in either do not share a file.
    // FFV1 is lossless, so encoding adds no blur at the edge of the blue box.
    return ffmpegFile(QStringLiteral("corner-%1x%2-%3.mkv").arg(size.width()).arg(size.height()).arg(milliseconds),
                      {"-f", "lavfi", "-i", source, "-c:v", "ffv1"});
}

// Records each count as "item/key" in a list, which keeps order and repeats. Comparing it with a
// one-entry list therefore also catches an edit that is counted twice.
struct CountedUsage : platform::UsageStatistics {
    void commIncreaseDataCollect(const QString& item, const QString& key) override { counted << item + "/" + key; }
    void autoCreatedIncreaseDataCollect(const QString&, const QString&) override {}
    QStringList counted;
};

// The tests put a clip on the main track, open the window on it, and drive it with mouse and keys.
// They then judge it by the clip's stored rectangle, the undo stack and, where pixels matter, a
// rendered frame.
class CropWindow : public TimelineFixture {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        render::StreamSource::attach();
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        timeline().setCurProjectType(0);
    }

    // A main-track clip of the probed file (so that it knows its picture size).
    static std::shared_ptr<VideoClip> probedClip(const QString& path, ClipType clipType = ClipType::Video)
    {
        auto clip = probedMainTrackClip(path, clipType);
        EXPECT_NE(clip, nullptr);
        // Drops whatever adding the clip recorded, so a later canUndo() answers for the crop
        // window alone.
        undoManager().removeAllActions();
        return clip;
    }

    // The window gets its clip before it is shown. The exposure check is an EXPECT because
    // googletest's ASSERT macros return without a value, which a function returning a pointer
    // cannot do.
    std::unique_ptr<CropViewWndCtrl> open(const std::shared_ptr<CommonClip>& clip)
    {
        auto window = std::make_unique<CropViewWndCtrl>();
        window->setEditResource(clip, 0);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // A crop view point (y upwards) as the widget position under it.
    static QPoint at(const CropView* view, QPointF point)
    {
        // Widget y runs downwards, so it is flipped: in a view 360 high, the point (10, 350)
        // becomes the widget position (10, 10).
        return QPointF(point.x(), view->height() - point.y()).toPoint();
    }

    // Drags the bottom-right corner of the rectangle to `to` with the mouse (view coordinates).
    static void dragBottomRightCorner(CropView* view, QPointF to)
    {
        const QRectF c = view->cropRect();
        // With y upwards, top() is the rectangle's lowest edge. The press lands 3 points inside
        // the corner on both axes, where the corner handle takes it.
        const QPoint from = at(view, QPointF(c.right() - 3, c.top() + 3));
        QTest::mouseMove(view, from);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view, (from + at(view, to)) / 2);
        QTest::mouseMove(view, at(view, to));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(view, to));
    }

    static void type(QLineEdit* field, const QString& text)
    {
        // Cleared first, since typed keys would otherwise join the text already shown. Return then
        // ends the edit, and the callers read the rectangle after that.
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Positions are fractions of the frame, so (0.75, 0.75) is the middle of the bottom-right
    // quarter whatever size is rendered.
    static QColor shownAt(double x, double y) { return colourAt(timelinePicture(timeline().program(), 500), x, y); }
};

// Allows one source pixel per edge. The mouse moves in whole widget points, and the conversion
// back to source pixels rounds as well.
void expectNear(const NLECropRect& actual, const NLECropRect& expected)
{
    EXPECT_NEAR(actual.left, expected.left, 1);
    EXPECT_NEAR(actual.top, expected.top, 1);
    EXPECT_NEAR(actual.right, expected.right, 1);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1);
}

}  // namespace

TEST_F(CropWindow, OpensWithTheTypeOfTheSourcesShape)
{
    // 160:90 is 16:9 and 120:90 is 4:3, while 90:90 matches neither ratio and so opens as free.
    const struct {
        QSize size;
        int column;
    } cases[] = {{{160, 90}, CropViewWndCtrl::Column16_9},
                 {{120, 90}, CropViewWndCtrl::Column4_3},
                 {{90, 90}, CropViewWndCtrl::ColumnFree}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        auto window = open(probedClip(cornerOfSize(c.size)));
        EXPECT_EQ(window->windowTitle(), "Crop");
        EXPECT_EQ(window->selectedColumn(), c.column);
        // The column number is compared directly with the view's crop type, so the two
        // enumerations have to keep the same values.
        EXPECT_EQ(window->cropView()->cropType(), c.column);
        const bool free = c.column == CropViewWndCtrl::ColumnFree;
        EXPECT_EQ(window->widthField()->isVisible(), free);
        EXPECT_EQ(window->heightField()->isVisible(), free);
        EXPECT_EQ(window->symbolLabel()->isVisible(), free);
        // The fields carry the source size even while a locked ratio hides them, which is why
        // their text is checked in all three cases.
        EXPECT_EQ(window->widthField()->text(), QString::number(c.size.width()));
        EXPECT_EQ(window->heightField()->text(), QString::number(c.size.height()));
        // A locked ratio shows the size as text where the fields stand.
        EXPECT_EQ(window->sizeValueLabel()->isVisible(), !free);
        EXPECT_EQ(window->sizeValueLabel()->text(), QStringLiteral("%1 × %2").arg(c.size.width()).arg(c.size.height()));
        // The whole picture, fitted into the 16:9 player frame.
        const QRectF picture = window->cropView()->maxRect();
        EXPECT_NEAR(picture.width() / picture.height(), double(c.size.width()) / c.size.height(), 0.01);
        EXPECT_EQ(window->cropView()->cropRect(), picture);
        window->cancelAction();
    }
}

TEST_F(CropWindow, TypedSizesAreKeptOnThePictureAndNeverUnderTwentyPoints)
{
    auto clip = probedClip(cornerOfSize({160, 90}));
    auto window = open(clip);
    // A 160x90 clip opens locked to 16:9 with its size fields hidden, so the Free column has to be
    // chosen before anything can be typed.
    QTest::mouseClick(window->matrixCell(CropViewWndCtrl::ColumnFree), Qt::LeftButton);
    ASSERT_EQ(window->selectedColumn(), CropViewWndCtrl::ColumnFree);
    ASSERT_TRUE(window->widthField()->isVisible());
    CropView* view = window->cropView();
    const QRectF picture = view->maxRect();

    // 45 of the 90 source rows is half the picture's height. The lower edge moves up to give it.
    type(window->heightField(), "45");
    EXPECT_NEAR(view->cropRect().height(), picture.height() / 2, 1e-6);
    EXPECT_NEAR(view->cropRect().top() + view->cropRect().height(), picture.top() + picture.height(),
                1e-6);  // top edge kept

    type(window->widthField(), "4");  // 17 points
    // 17 points is under the minimum, so the width grows to 20 points and the field is rewritten
    // to match. At about 680 points for 160 pixels, 20 points are 4.7 pixels, shown as 5.
    EXPECT_NEAR(view->cropRect().width(), CropViewWndCtrl::kMinimumTypedSize, 1e-6);
    EXPECT_EQ(window->widthField()->text(), QString::number(std::lround(160 * 20 / picture.width())));

    // A width beyond the picture is cut to the picture's own, and the left edge moves out to make
    // room for it.
    type(window->widthField(), "9999");
    EXPECT_NEAR(view->cropRect().left(), picture.left(), 1e-6);
    EXPECT_NEAR(view->cropRect().width(), picture.width(), 1e-6);
    EXPECT_EQ(window->widthField()->text(), "160");

    // The fields take digits only.
    window->widthField()->clear();
    QTest::keyClicks(window->widthField(), "1a2-");
    EXPECT_EQ(window->widthField()->text(), "12");

    // Reset restores the type along with the rectangle: the source's 16:9 replaces the Free chosen
    // above, so the fields hide again.
    QTest::mouseClick(window->resetButton(), Qt::LeftButton);
    EXPECT_EQ(view->cropRect(), picture);
    EXPECT_EQ(window->selectedColumn(), CropViewWndCtrl::Column16_9);
    EXPECT_FALSE(window->widthField()->isVisible());
}

TEST_F(CropWindow, ACornerDragWrittenByDoneShowsOnlyThatRegionAndOneUndoRestores)
{
    auto clip = probedClip(cornerFile());
    // The baseline: uncropped, this point lies in the red part, so blue found here later can only
    // come from the crop.
    ASSERT_TRUE(near(shownAt(0.75, 0.75), kRed));
    auto window = open(clip);
    CropView* view = window->cropView();
    // Pulling the corner to the centre leaves the top-left quarter, 80x45 of 160x90, which is the
    // blue part. Once written, it fills the frame.
    dragBottomRightCorner(view, view->maxRect().center());
    EXPECT_TRUE(window->cropHadChanged());
    QTest::mouseClick(window->doneButton(), Qt::LeftButton);

    EXPECT_FALSE(window->isVisible());
    expectNear(clip->getCropRect(), {0, 0, 80, 45});
    EXPECT_TRUE(near(shownAt(0.75, 0.75), kBlue, 40));
    EXPECT_TRUE(near(shownAt(0.1, 0.1), kBlue, 40));
    // Level 0 means no undo group is left open after Done; an open one would swallow later edits.
    EXPECT_EQ(undoManager().groupingLevel(), 0);

    ASSERT_TRUE(undoManager().canUndo());
    undoManager().undo();
    // An empty rectangle is the clip's uncropped state. Nothing else may remain to undo, so the
    // whole visit has to be a single step.
    EXPECT_EQ(clip->getCropRect(), NLECropRect{});
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_TRUE(near(shownAt(0.75, 0.75), kRed));
}

TEST_F(CropWindow, CancelAfterADragAndEscapeWriteNothing)
{
    auto clip = probedClip(cornerFile());
    // Both rounds use the same clip. The second still starts uncropped because the first must have
    // written nothing.
    for (bool escape : {false, true}) {
        auto window = open(clip);
        dragBottomRightCorner(window->cropView(), window->cropView()->maxRect().center());
        if (escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(clip->getCropRect(), NLECropRect{});
        EXPECT_FALSE(undoManager().canUndo());
        EXPECT_EQ(undoManager().groupingLevel(), 0);
    }
}

TEST_F(CropWindow, DoneWithoutAChangeWritesNothingAndTheCloseButtonKeepsAnEdit)
{
    auto clip = probedClip(cornerFile());
    auto untouched = open(clip);
    QTest::mouseClick(untouched->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(undoManager().canUndo());

    auto window = open(clip);
    dragBottomRightCorner(window->cropView(), window->cropView()->maxRect().center());
    // Closing the window writes the edit as Done does; Cancel and Escape are the ways to discard
    // it.
    window->close();
    expectNear(clip->getCropRect(), {0, 0, 80, 45});
    EXPECT_TRUE(undoManager().canUndo());
}

TEST_F(CropWindow, AChangedPhotoCountsItsUsage)
{
    CountedUsage usage;
    // The recorder is a local whose address is installed, so it has to be taken out again before
    // the test returns. An ASSERT added in between could return early and leave a dangling
    // pointer.
    platform::UsageStatistics::install(&usage);
    auto photo = probedClip(cornerFile(true), ClipType::Image);
    auto untouched = open(photo);
    untouched->doneAction();
    EXPECT_TRUE(usage.counted.isEmpty());
    auto window = open(photo);
    dragBottomRightCorner(window->cropView(), window->cropView()->maxRect().center());
    window->doneAction();
    EXPECT_EQ(usage.counted, QStringList{"photo_edit/photo_crop"});
    platform::UsageStatistics::install(nullptr);
}

TEST_F(CropWindow, AStoredCropOutsideTheFrameIsShownAndWrittenInsideIt)
{
    auto clip = probedClip(cornerFile());
    // The right edge, 200, and the bottom, 120, lie outside the 160x90 picture. Done stores the
    // trimmed rectangle although nothing was dragged.
    clip->setCropRect({100, 50, 200, 120});
    undoManager().removeAllActions();
    auto window = open(clip);
    EXPECT_TRUE(
        window->cropView()->maxRect().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(window->cropView()->cropRect()));
    window->doneAction();
    expectNear(clip->getCropRect(), {100, 50, 160, 90});
}

TEST_F(CropWindow, AClipOfUnknownSizeSaysSoAndIsNeverWritten)
{
    // This clip has no picture size, so source pixels cannot be worked out. The window shows a
    // message in place of the crop view, and Done leaves the clip as it was.
    auto clip = videoClip(2000);
    ASSERT_TRUE(clip->getOriginSize().isEmpty());
    auto window = open(clip);
    EXPECT_TRUE(window->messageLabel()->isVisible());
    EXPECT_FALSE(window->cropView()->isVisible());
    EXPECT_FALSE(window->resetButton()->isEnabled());
    QTest::mouseClick(window->doneButton(), Qt::LeftButton);
    EXPECT_EQ(clip->getCropRect(), NLECropRect{});
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(CropWindow, DraggingTheSliderPausesPlaybackAndResumesIt)
{
    // Six seconds leave material to play on after the drag to the third second.
    auto clip = probedClip(cornerOfSize({160, 90}, 6000));
    auto window = open(clip);
    MyPlayer* player = window->player();
    // Generous waits: a loaded machine may take long to start playing.
    constexpr int kWaitMs = 30000;
    ASSERT_TRUE(testsupport::waitUntil([&] { return player->length() > 5; }, kWaitMs));
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    // Playback starts asynchronously. Waiting for progress as well as the playing state makes sure
    // the drag interrupts a picture that is really moving.
    ASSERT_TRUE(testsupport::waitUntil([&] { return player->isPlay() && player->progress() > 0.1; }, kWaitMs));

    PIPPlayerProgressView* slider = window->progressBar();
    const int y = slider->height() / 2;
    const QPoint from(int(slider->pointXFromTime(slider->pos())), y);
    // The slider counts in milliseconds, whereas the window's pos() and the player's progress()
    // are in seconds: 3000 here is the 3.0 checked below.
    const QPoint to(int(slider->pointXFromTime(3000)), y);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(slider, (from + to) / 2);
    QTest::mouseMove(slider, to);
    EXPECT_TRUE(window->isMouseDraged());
    // The button is still down here, so this pause belongs to the drag itself; the release below
    // must bring playback back.
    EXPECT_TRUE(testsupport::waitUntil([&] { return player->isPause(); }, kWaitMs));
    EXPECT_NEAR(window->pos(), 3.0, 0.1);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(testsupport::waitUntil([&] { return player->isPlay() && !player->isPause(); }, kWaitMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !window->isMouseDraged(); }, kWaitMs));
    // Playback has to go on from the dragged position, not from where it was interrupted. The 0.2
    // s below 3.0 allows for an inexact seek.
    EXPECT_GE(player->progress(), 2.8);
    // The clock is running, so only its start is compared; it holds for any position below ten
    // seconds.
    EXPECT_TRUE(window->playTimeField()->text().startsWith("00:00:0"));
    window->cancelAction();
}
