// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture inspector's "Mask" page and its floating panel, on a picture-in-picture
// clip over stand-in media, with the inspector running modally.

#include "TimelineFixture.h"

#include "editors/InspectorSlider.h"
#include "library/ResourceListView.h"
#include "model/clips/PIPClip.h"
#include "model/skins/SlicesManager.h"
#include "pip_title/PIPMaskPage.h"
#include "pip_title/PIPMaskPanel.h"
#include "pip_title/PIPWndController.h"
#include "platform/Bundle.h"
#include "toolkit/ImageButton.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <cmath>

namespace {

// Opens the inspector modally on a picture-in-picture clip; `Fixture` gives the project.
template <typename Fixture>
class MaskInspector : public Fixture {
protected:
    void SetUp() override
    {
        static const bool slices = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        ASSERT_TRUE(slices);
        Fixture::SetUp();
        clip = std::dynamic_pointer_cast<PIPClip>(Fixture::place(ClipType::PIPVideo, 4000));
        ASSERT_TRUE(clip);
    }
    void TearDown() override
    {
        delete window;
        Fixture::TearDown();
    }

    PIPWndController& open()
    {
        window = new PIPWndController;
        window->setWindowModality(Qt::ApplicationModal);
        window->editPIP(clip);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        return *window;
    }

    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    PIPMaskPage& page() const { return *window->maskPage(); }
    PIPMaskPanel& panel() const { return *page().maskPanel(); }

    void clickMask(int index)
    {
        ResourceListView* grid = page().maskView();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(index).center().toPoint());
    }

    // A click on the slider's track at `fraction` of its width, through the window system, so
    // that the inspector's modal run would hold it back from a window it blocks.
    void clickSlider(InspectorSlider* slider, double fraction)
    {
        const QPoint point(int(fraction * (slider->width() - 1)), slider->height() / 2);
        QTest::mouseClick(panel().windowHandle(), Qt::LeftButton, {}, slider->mapTo(&panel(), point));
    }

    NLEMaskRecord record() const { return clip->getMaskParam().value_or(NLEMaskRecord{}); }

    std::shared_ptr<PIPClip> clip;
    QPointer<PIPWndController> window;
};

using MaskPage = MaskInspector<LibraryFixture>;
using MaskPageWithoutLibrary = MaskInspector<TimelineFixture>;

}  // namespace

TEST_F(MaskPage, AClipWithoutAMaskShowsTheFirstOneChosenAndIsLeftAlone)
{
    ASSERT_FALSE(clip->hasMaskResource());
    PIPWndController& inspector = open();
    const auto masks = timeline().allResourcesByType(ResourceType::Mask);
    ASSERT_GE(masks.size(), 4);
    EXPECT_EQ(page().maskView()->focusIndex(), 0);
    EXPECT_FALSE(page().maskView()->isNeedPlayer());
    EXPECT_EQ(page().maskView()->rectOfIndex(0).size(), QSizeF(100, 90));
    // The first mask hides nothing: no panel for it, and opening writes nothing to the clip.
    inspector.setTabViewDisplayIndex(PIPWndController::MaskPage);
    EXPECT_FALSE(panel().isVisible());

    click(inspector.okButton());
    EXPECT_FALSE(clip->hasMaskResource());
}

TEST_F(MaskPage, ThePanelKeepsTheMaskInsideThePictureAndCarriesOverToAnotherMask)
{
    PIPWndController& inspector = open();
    inspector.setTabViewDisplayIndex(PIPWndController::MaskPage);
    clickMask(2);
    const auto masks = timeline().allResourcesByType(ResourceType::Mask);
    EXPECT_EQ(clip->maskResource()->name(), masks[2]->name());
    ASSERT_TRUE(panel().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));

    // A mask as wide as the picture leaves X no room: its centre is the picture's middle.
    clickSlider(panel().widthSlider(), 1.0);
    EXPECT_DOUBLE_EQ(panel().widthSlider()->doubleValue(), 1.0);
    EXPECT_DOUBLE_EQ(panel().xSlider()->maxValue(), 0.0);
    EXPECT_FLOAT_EQ(record().width, 1.0f);
    EXPECT_FLOAT_EQ(record().centerX, 0.5f);
    EXPECT_EQ(panel().widthField()->text(), QStringLiteral("100%"));

    // Half as wide: X may go up to the other half, and the centre is the edge plus half.
    clickSlider(panel().widthSlider(), 0.5);
    const double width = panel().widthSlider()->doubleValue();
    EXPECT_NEAR(width, 0.5, 0.05);
    EXPECT_DOUBLE_EQ(panel().xSlider()->maxValue(), 1 - width);
    clickSlider(panel().xSlider(), 1.0);
    EXPECT_DOUBLE_EQ(panel().xSlider()->doubleValue(), 1 - width);
    EXPECT_NEAR(record().centerX, 1 - width / 2, 1e-6);
    clickSlider(panel().heightSlider(), 0.25);
    clickSlider(panel().ySlider(), 0.0);
    const double height = panel().heightSlider()->doubleValue();
    EXPECT_NEAR(record().centerY, height / 2, 1e-6);
    EXPECT_NEAR(record().height, height, 1e-6);
    EXPECT_EQ(panel().xField()->text(), QString::number(std::lround((1 - width) * 100)) + '%');

    // Growing the mask pulls its edge back inside the picture.
    clickSlider(panel().widthSlider(), 0.8);
    EXPECT_DOUBLE_EQ(panel().xSlider()->doubleValue(), panel().xSlider()->maxValue());
    EXPECT_LE(record().centerX + record().width / 2, 1.0f + 1e-6f);

    // Another mask keeps the placement.
    const NLEMaskRecord placed = record();
    clickMask(3);
    EXPECT_EQ(clip->maskResource()->name(), masks[3]->name());
    EXPECT_FLOAT_EQ(record().centerX, placed.centerX);
    EXPECT_FLOAT_EQ(record().centerY, placed.centerY);
    EXPECT_FLOAT_EQ(record().width, placed.width);
    EXPECT_FLOAT_EQ(record().height, placed.height);
    EXPECT_TRUE(panel().isVisible());

    // The panel shows on the Mask page only, and not for the first mask.
    inspector.setTabViewDisplayIndex(PIPWndController::MotionPage);
    EXPECT_FALSE(panel().isVisible());
    inspector.setTabViewDisplayIndex(PIPWndController::MaskPage);
    EXPECT_TRUE(panel().isVisible());
    clickMask(0);
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(MaskPage, ResetGivesBackTheFirstMaskAtItsOwnPlacement)
{
    PIPWndController& inspector = open();
    inspector.setTabViewDisplayIndex(PIPWndController::MaskPage);
    clickMask(1);
    clickSlider(panel().widthSlider(), 0.3);
    ASSERT_LT(record().width, 0.5f);
    click(inspector.resetButton());
    const auto masks = timeline().allResourcesByType(ResourceType::Mask);
    EXPECT_EQ(clip->maskResource()->name(), masks.first()->name());
    EXPECT_EQ(page().maskView()->focusIndex(), 0);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FLOAT_EQ(record().width, 1.0f);
    EXPECT_DOUBLE_EQ(panel().widthSlider()->doubleValue(), 1.0);
}

TEST_F(MaskPageWithoutLibrary, NoMasksGiveAnEmptyGridAndNothingIsWritten)
{
    PIPWndController& inspector = open();
    inspector.setTabViewDisplayIndex(PIPWndController::MaskPage);
    EXPECT_EQ(page().maskView()->numberOfItemsInResourceListView(), 0);
    EXPECT_FALSE(panel().isVisible());
    click(inspector.resetButton());
    click(inspector.okButton());
    EXPECT_FALSE(clip->hasMaskResource());
    EXPECT_FALSE(clip->getMaskParam());
}
