// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture inspector's Green Screen page on a project with a generated blue main
// clip and a picture-in-picture clip over its top-left quarter whose red picture holds a pure
// green square in its middle, opened the way the main window opens it.

#include "CaptionEditFixture.h"
#include "PIPInspectorFixture.h"

#include "model/clips/PIPClip.h"
#include "library/ResourceListView.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalFunction.h"
#include "pip_title/ColorWell.h"
#include "pip_title/PIPEditView.h"
#include "pip_title/PIPGreenScreenPage.h"
#include "pip_title/PIPSliderRow.h"
#include "pip_title/PIPWndController.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ImageButton.h"
#include "toolkit/PIPTriangleButtonCell.h"
#include "toolkit/TQCustomSliderCell.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using namespace rendertest;

namespace {

constexpr int kWhite = 16777215;

// A red picture of 160 x 90 with a pure green square of 80 x 46 in its middle.
QString greenSquareFile()
{
    return ffmpegFile(QStringLiteral("green-square.mkv"),
                      {"-f", "lavfi", "-i",
                       "color=c=red:s=160x90:r=25:d=2,drawbox=x=40:y=22:w=80:h=46:color=0x00FF00:t=fill", "-c:v",
                       "ffv1"});
}

// The key record's fields the page writes: enabled, colour, tolerance.
std::vector<int> keyOf(const PIPClip& clip)
{
    const NLEChromaKey key = clip.keyParam();
    return {key.enabled, key.color, key.intensity};
}

class PIPGreenScreen : public PIPInspectorFixture {
protected:
    PIPGreenScreen() : PIPInspectorFixture(greenSquareFile) {}

    // The inspector opened on its Green Screen page.
    PIPGreenScreenPage& open(bool modal = false)
    {
        PIPInspectorFixture::open(modal).setTabViewDisplayIndex(PIPWndController::GreenScreenPage);
        return *window->greenScreenPage();
    }

    // Types a value into a row's field and presses Enter.
    static void type(PIPSliderRow* row, int value)
    {
        QLineEdit* field = row->field();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(value));
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The timeline's rendered picture at 160 x 90, half a second in.
    static QColor renderedAt(double x, double y) { return colourAt(timelinePicture(timeline().program(), 500), x, y); }
};

// The square's middle in the inspector's preview (the picture covers its top-left quarter of
// 544 x 306), in the overlay's top-down points.
constexpr QPoint kSquareInPreview(136, 77);

}  // namespace

TEST(PIPGreenScreenPacking, ColoursPackByTruncationAndUnpackEightBitsEach)
{
    EXPECT_EQ(GlobalFunction::getColorInt(Qt::white), kWhite);
    EXPECT_EQ(GlobalFunction::getColorInt(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), 127 + 127 * 256 + 127 * 65536);
    // A byte above the three colours changes nothing, blue included.
    for (const int packed : {0, kWhite, 0x123456, 255 * 65536})
        EXPECT_EQ(GlobalFunction::colorWithInt(packed | int(0xFF000000)), GlobalFunction::colorWithInt(packed))
            << packed;
    EXPECT_EQ(GlobalFunction::colorWithInt(0x01FF0000).blue(), 255);
}

TEST_F(PIPGreenScreen, KeyOnThenAPressOnTheGreenSquareAndADragKeyItOut)
{
    RecordedUsage usage;
    PIPGreenScreenPage& page = open();
    PIPEditView* overlay = window->editView();
    ASSERT_TRUE(near(renderedAt(0.25, 0.25), Qt::green));
    ASSERT_TRUE(previewShows(0.25, 0.25, Qt::green));
    EXPECT_FALSE(page.intensityRow()->slider()->isEnabled());

    click(page.applyChroma());
    EXPECT_TRUE(page.keyOn());
    EXPECT_TRUE(overlay->isAbsorbColor());
    EXPECT_TRUE(page.intensityRow()->slider()->isEnabled());
    EXPECT_EQ(clip->keyParam().enabled, 1);

    QPoint pointer = kSquareInPreview;
    QTest::mouseMove(overlay, pointer);
    EXPECT_EQ(overlay->cursorType(), PIPEditView::Eyedropper);
    QTest::mousePress(overlay, Qt::LeftButton, {}, pointer);
    EXPECT_TRUE(near(page.chromaColorWell()->color(), QColor(0, 255, 0), 8))
        << page.chromaColorWell()->color().name().toStdString();
    EXPECT_EQ(page.tolerance(), 1);
    for (int step = 0; step < 3; ++step) {
        pointer += QPoint(10, 0);
        QTest::mouseMove(overlay, pointer);
    }
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, pointer);
    EXPECT_EQ(page.tolerance(), 30);
    EXPECT_EQ(page.intensityRow()->field()->text(), QStringLiteral("30"));
    EXPECT_EQ(keyOf(*clip), (std::vector{1, GlobalFunction::getColorInt(page.chromaColorWell()->color()), 30}));

    // The main clip shows through the square; the rest of the picture stays.
    EXPECT_TRUE(near(renderedAt(0.25, 0.25), Qt::blue)) << renderedAt(0.25, 0.25).name().toStdString();
    EXPECT_TRUE(near(renderedAt(0.03, 0.03), Qt::red));
    EXPECT_TRUE(near(renderedAt(0.75, 0.75), Qt::blue));

    click(window->okButton());
    EXPECT_EQ(usage.counted, QStringList{QStringLiteral("pip_edit/pip_ChromaKey")});
}

TEST_F(PIPGreenScreen, KeyOnAwayFromTheFirstFrameDrawsNoRectangleAndTheKeyWellIgnoresClicks)
{
    PIPGreenScreenPage& page = open();
    PIPEditView* overlay = window->editView();
    click(window->playButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->player()->progress() > 0.3; }, kRenderTimeout));
    click(window->playButton());
    ASSERT_FALSE(window->player()->isPlay());
    ASSERT_TRUE(overlay->isDrawPIPRect());
    // The rectangle's top edge, yellow while the key is off.
    EXPECT_TRUE(near(overlay->grab().toImage().pixelColor(100, 0), Qt::yellow, 60));

    click(page.applyChroma());
    EXPECT_FALSE(overlay->isDrawPIPRect());
    // No yellow outline where the rectangle's top edge lies.
    const QImage drawn = overlay->grab().toImage();
    for (int x = 20; x < 260; x += 40)
        EXPECT_FALSE(near(drawn.pixelColor(x, 0), Qt::yellow, 60)) << x;

    const QColor key = page.chromaColorWell()->color();
    click(page.chromaColorWell());
    EXPECT_FALSE(page.chromaColorWell()->isActive());
    EXPECT_FALSE(ColorWell::isSharedPanelVisible());
    EXPECT_EQ(page.chromaColorWell()->color(), key);
}

TEST_F(PIPGreenScreen, NoBorderThenABorderAgainStartsFromTheDefaults)
{
    RecordedUsage usage;
    PIPGreenScreenPage& page = open(true);
    click(page.borderButton());
    EXPECT_EQ(page.displayState(), 1);
    titletest::chooseItem(*page.borderPopup(), platform::LocalizedString(QStringLiteral("Grandient Border")));
    EXPECT_EQ(page.displayState(), 2);
    EXPECT_TRUE(page.borderWidthRow()->isVisible());
    EXPECT_EQ(clip->getBorderParam().enabled, 1);

    type(page.borderWidthRow(), 12);
    type(page.borderOpacityRow(), 40);
    // The colour panel answers while the inspector is modal: a click on its first basic colour.
    click(page.startColorWell());
    QColorDialog* panel = ColorWell::sharedPanel();
    ASSERT_TRUE(panel->isVisible());
    QWidget* basic = nullptr;
    for (QWidget* child : panel->findChildren<QWidget*>())
        if (!basic && QByteArray(child->metaObject()->className()).contains("QWellArray"))
            basic = child;
    ASSERT_TRUE(basic);
    // Through the window system, which drops the clicks on windows a modal window blocks.
    const QPoint first = basic->mapTo(panel, QPoint(basic->width() / 16, basic->height() / 12));
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, first);
    const QColor picked = QColorDialog::standardColor(0);
    EXPECT_EQ(page.startColorWell()->color(), picked);
    const NLEOverlayBorder chosen = clip->getBorderParam();
    EXPECT_EQ((std::vector{chosen.enabled, chosen.distance, chosen.opacity, chosen.startColor, chosen.endColor}),
              (std::vector{1, 12, 40, GlobalFunction::getColorInt(picked), kWhite}));

    titletest::chooseItem(*page.borderPopup(), platform::LocalizedString(QStringLiteral("No Border")));
    EXPECT_EQ(page.displayState(), 1);
    EXPECT_EQ(clip->getBorderParam().enabled, 0);
    titletest::chooseItem(*page.borderPopup(), platform::LocalizedString(QStringLiteral("Grandient Border")));
    const NLEOverlayBorder again = clip->getBorderParam();
    EXPECT_EQ((std::vector{again.enabled, again.distance, again.opacity, again.startColor, again.endColor}),
              (std::vector{1, 3, 100, kWhite, kWhite}));
    EXPECT_EQ(page.borderWidthRow()->field()->text(), QStringLiteral("3"));
    EXPECT_EQ(page.startColorWell()->color(), QColor(Qt::white));

    click(window->okButton());
    EXPECT_FALSE(ColorWell::isSharedPanelVisible());
    EXPECT_EQ(usage.counted, QStringList{QStringLiteral("pip_edit/pip_Border")});
}

// With the shipped settings the program reads, the page is drawn in the grey of the Motion and
// Mask pages' grids, as the user sees them side by side, not in black.
TEST_F(PIPGreenScreen, ThePageHasTheGreyOfTheOtherPagesGrids)
{
    const auto restore = qScopeGuard([before = g_dicAppSetting] { g_dicAppSetting = before; });
    InitAppSetting();
    PIPGreenScreenPage& page = open();
    const QColor grid = window->motionView()->grab(QRect(1, 1, 1, 1)).toImage().pixelColor(0, 0);
    EXPECT_GT(grid.lightness(), 20);
    QWidget* panel = page.effectView();
    const QImage drawn = panel->grab().toImage();
    int uncovered = 0;
    QStringList others;
    for (int y = 2; y < panel->height(); y += 12) {
        for (int x = 2; x < panel->width(); x += 12) {
            if (panel->childAt(x, y))
                continue;
            ++uncovered;
            if (drawn.pixelColor(x, y) != grid)
                others << QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(drawn.pixelColor(x, y).name());
        }
    }
    EXPECT_GT(uncovered, 100);
    EXPECT_TRUE(others.isEmpty()) << grid.name().toStdString() << " but " << others.mid(0, 5).join(u' ').toStdString();
}

TEST_F(PIPGreenScreen, AClipWithBorderAndShadowOpensBothSectionsAndResetPutsTheDefaultsBack)
{
    clip->setKeyParam({1, 0, GlobalFunction::getColorInt(Qt::green), 40});
    clip->SetBorderParam({1, 8, 0, 60, 255, 255 << 8, 0});
    clip->SetShadowParam({1, 20, 0, 70, 255 << 16, 0});
    PIPGreenScreenPage& page = open();
    EXPECT_EQ(page.displayState(), 8);
    EXPECT_TRUE(page.borderButton()->bExpanded());
    EXPECT_TRUE(page.shadowButton()->bExpanded());
    EXPECT_TRUE(page.applyChroma()->isChecked());
    EXPECT_EQ(page.tolerance(), 40);
    EXPECT_EQ(page.borderWidthRow()->value(), 8);
    EXPECT_EQ(page.endColorWell()->color(), QColor(Qt::green));
    EXPECT_EQ(page.shadowDistanceRow()->value(), 20);
    EXPECT_EQ(page.shadowColorWell()->color(), QColor(Qt::blue));
    // The panel is tall enough for both sections.
    EXPECT_LE(page.shadowView()->geometry().bottom(), page.effectView()->height());

    // Closing the border section keeps the shadow's controls.
    click(page.borderButton());
    EXPECT_EQ(page.displayState(), 4);

    click(window->resetButton());
    EXPECT_EQ(keyOf(*clip), (std::vector{0, 0, 1}));
    const NLEOverlayBorder frame = clip->getBorderParam();
    EXPECT_EQ((std::vector{frame.enabled, frame.distance, frame.opacity, frame.startColor, frame.endColor}),
              (std::vector{0, 3, 100, kWhite, kWhite}));
    const NLEOverlayShadow drop = clip->getShadowParam();
    EXPECT_EQ((std::vector{drop.enabled, drop.distance, drop.opacity, drop.color}), (std::vector{0, 10, 100, 0}));
    EXPECT_EQ(page.displayState(), 0);
    EXPECT_FALSE(page.borderButton()->bExpanded());
    EXPECT_FALSE(page.shadowButton()->bExpanded());
    EXPECT_FALSE(window->editView()->isAbsorbColor());
}

TEST_F(PIPGreenScreen, APressOnThePreviewDuringPlaybackPausesAndPicks)
{
    PIPGreenScreenPage& page = open();
    ASSERT_TRUE(previewShows(0.25, 0.25, Qt::green));
    click(page.applyChroma());
    click(window->playButton());
    ASSERT_TRUE(window->player()->isPlay());
    ASSERT_FALSE(window->editView()->isVisible());

    QTest::mousePress(window->playerView(), Qt::LeftButton, {}, kSquareInPreview);
    EXPECT_FALSE(window->player()->isPlay());
    EXPECT_TRUE(window->editView()->isVisible());
    EXPECT_FALSE(window->editView()->isDrawPIPRect());
    QTest::mouseRelease(window->playerView(), Qt::LeftButton, {}, kSquareInPreview);
    EXPECT_TRUE(near(page.chromaColorWell()->color(), QColor(0, 255, 0), 8))
        << page.chromaColorWell()->color().name().toStdString();
    EXPECT_EQ(clip->keyParam().color, GlobalFunction::getColorInt(page.chromaColorWell()->color()));
}

TEST_F(PIPGreenScreen, AStillThatCannotBeWrittenLeavesTheEyedropperItsLastPicture)
{
    PIPGreenScreenPage& page = open();
    ASSERT_TRUE(previewShows(0.25, 0.25, Qt::green));
    click(page.applyChroma());
    ASSERT_EQ(page.tolerance(), 1);  // a still of the picture was made
    type(page.intensityRow(), 30);
    ASSERT_TRUE(QDir(window->snapshotFolder()).removeRecursively());

    // The press resets the tolerance and asks for a new still, which cannot be written.
    QTest::mouseMove(window->editView(), kSquareInPreview);
    QTest::mousePress(window->editView(), Qt::LeftButton, {}, kSquareInPreview);
    QTest::mouseRelease(window->editView(), Qt::LeftButton, {}, kSquareInPreview);
    EXPECT_EQ(page.tolerance(), 1);
    EXPECT_TRUE(near(page.chromaColorWell()->color(), QColor(0, 255, 0), 8))
        << page.chromaColorWell()->color().name().toStdString();
}
