// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"
#include "toolkit/ATBorderView.h"
#include "toolkit/BackImageView.h"
#include "toolkit/BackgroundScrollView.h"
#include "toolkit/CustomBackView.h"
#include "toolkit/EditBackgroundView.h"
#include "toolkit/GenEditBox.h"
#include "toolkit/GenEditViewWhiteLableField.h"
#include "toolkit/MySeparatorLine.h"
#include "toolkit/PlayControlBarBackgroundView.h"
#include "toolkit/ResourceBackgroundViewEX.h"
#include "toolkit/VMScrollView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using toolkittest::coded;

namespace {

// Each test starts from the settings it sets itself and leaves the shared ones as they were.
class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before clear(), so the tests below can count on missing settings and on the
        // defaults that follow from them.
        _saved = g_dicAppSetting;
        g_dicAppSetting.clear();
        toolkittest::loadBundleSkins();
    }
    // GoogleTest runs this after a failed ASSERT too, so a test that stops early does not leak its
    // settings into the next one.
    void TearDown() override { g_dicAppSetting = _saved; }

private:
    QVariantMap _saved;
};

QImage drawn(QWidget& view, QSize size)
{
    view.resize(size);
    return toolkittest::renderAlone(view);
}

// fromRgba() keeps the alpha, so comparing the result with a plain QColor also demands that the
// pixel is fully opaque.
QColor at(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

// Components run from 0 to 1, not to 255, and the alpha is fixed at opaque.
QVariantMap rgb(double red, double green, double blue)
{
    return {{"Red", red}, {"Green", green}, {"Blue", blue}, {"Alpha", 1.0}};
}

}  // namespace

TEST_F(Panels, EditBackgroundHasSquareTopAndRoundBottomCorners)
{
    // 0.2 x 255 = 51. The invalid QVariant stands for a missing setting, where the grey falls back
    // to 64.
    for (const auto& [setting, grey] : {std::pair{QVariant(0.2), 51}, std::pair{QVariant(), 64}}) {
        // Without this the second round would still find the 0.2 of the first.
        g_dicAppSetting.clear();
        if (setting.isValid())
            g_dicAppSetting.insert("EditBackgroundColor", setting);
        EditBackgroundView view;
        const QImage image = drawn(view, QSize(100, 60));
        const QColor fill(grey, grey, grey);
        EXPECT_EQ(at(image, 50, 30), fill) << grey;
        EXPECT_EQ(at(image, 0, 0), fill) << grey;
        EXPECT_EQ(at(image, 99, 0), fill) << grey;
        EXPECT_EQ(image.pixelColor(0, 59).alpha(), 0) << grey;
        EXPECT_EQ(image.pixelColor(99, 59).alpha(), 0) << grey;
        EXPECT_EQ(at(image, 50, 59), fill) << grey;
    }
}

TEST_F(Panels, BoxBorderAndLabelColoursComeFromTheSettingsOrAreBlack)
{
    GenEditBox plain;
    QImage image = drawn(plain, QSize(40, 30));
    EXPECT_EQ(at(image, 0, 15), QColor(Qt::black));
    EXPECT_EQ(at(image, 39, 29), QColor(Qt::black));
    // Only the border is painted; the inside stays clear.
    EXPECT_EQ(image.pixelColor(20, 15).alpha(), 0);
    GenEditViewWhiteLableField blackLabel("Brightness");
    EXPECT_EQ(blackLabel.palette().color(QPalette::WindowText), QColor(Qt::black));

    g_dicAppSetting.insert("GenEditBoxBorderColors", rgb(1, 0, 0));
    g_dicAppSetting.insert("EditViewTitleColors", rgb(0, 1, 0));
    // Built after the settings changed, so the test does not rely on existing boxes or labels
    // picking up new colours.
    GenEditBox red;
    image = drawn(red, QSize(40, 30));
    EXPECT_EQ(at(image, 20, 0), QColor(Qt::red));
    GenEditViewWhiteLableField greenLabel("Brightness");
    EXPECT_EQ(greenLabel.palette().color(QPalette::WindowText), QColor(Qt::green));
}

TEST_F(Panels, LabelTextIsTranslatedOnce)
{
    const QString table = testsupport::makeScratchFolder("panel-strings") + "/Fixture.strings";
    // The chained entries expose a second lookup: "Speed" translated twice would come out as
    // "Rythme".
    ASSERT_TRUE(testsupport::writeFile(table, "\"Speed\" = \"Tempo\";\n\"Tempo\" = \"Rythme\";\n"));
    platform::Bundle::mainBundle().useStringsTable(table);
    GenEditViewWhiteLableField label("Speed");
    // The bundle is shared by the tests, so the fixture table is replaced as soon as the label
    // exists; the label keeps the text it has already looked up.
    platform::Bundle::mainBundle().useStringsTable({});
    EXPECT_EQ(label.text(), "Tempo");
}

TEST_F(Panels, BubblePanelIsABlackBoxWithATipUnderItsMiddle)
{
    ATBorderView bubble;
    const QImage image = drawn(bubble, QSize(100, 60));
    // The box covers y 0 to 45 with round corners; the tip runs from x 35 and 65 at y 45 down
    // to (50, 60).
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(at(image, 20, 20), QColor(Qt::black));
    // At y 55 the tip has narrowed by 10 / 15 of its height, to about 5 points either side of x
    // 50. So 50 is inside, while 38 and 62 are outside.
    EXPECT_EQ(at(image, 50, 55), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(38, 55).alpha(), 0);
    EXPECT_EQ(image.pixelColor(62, 55).alpha(), 0);
    EXPECT_EQ(image.pixelColor(10, 52).alpha(), 0);
}

TEST_F(Panels, TheWheelOverTheBubbleScrollsNothingBehindIt)
{
    QScrollArea scroll;
    auto* content = new QWidget;
    content->resize(300, 2000);
    auto* bubble = new ATBorderView(content);
    bubble->setGeometry(0, 0, 200, 200);
    // The scroll area takes ownership of the content, and with it of the bubble.
    scroll.setWidget(content);
    scroll.resize(320, 300);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    toolkittest::LogCapture log;
    toolkittest::wheelDown(*bubble, QPoint(100, 100));
    EXPECT_EQ(scroll.verticalScrollBar()->value(), 0);
    // Proves that the bubble received the wheel; a scroll position of 0 alone would also fit an
    // event that got lost.
    EXPECT_EQ(log.count("wheel over the bubble panel"), 1);
    // The same wheel beside the bubble scrolls.
    toolkittest::wheelDown(*content, QPoint(250, 100));
    EXPECT_GT(scroll.verticalScrollBar()->value(), 0);
}

TEST_F(Panels, ScrollViewReportsWhereItScrolledTo)
{
    VMScrollView scroll;
    auto* content = new QWidget;
    content->resize(300, 2000);
    scroll.setWidget(content);
    scroll.resize(320, 300);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    // Set up after the window is shown, so scrolling during the first layout is not counted and
    // the one notch must give exactly one signal.
    QSignalSpy scrolled(&scroll, &VMScrollView::scrolled);
    toolkittest::wheelDown(*content, QPoint(100, 100));
    ASSERT_EQ(scrolled.size(), 1);
    EXPECT_EQ(scrolled.at(0).at(0).toPoint(), QPoint(0, scroll.verticalScrollBar()->value()));
    EXPECT_GT(scroll.visibleOrigin().y(), 0);
}

TEST_F(Panels, SeparatorLineIsCentredWithTheSpaceBelowRoundedDown)
{
    MySeparatorLine line;
    // The slice is 2 high: 7 points to share, 3 below it and 4 above.
    const QImage image = drawn(line, QSize(50, 9));
    // The slice fills rows 4 and 5, and rows 3 and 6 touch it on either side, so a shift of one
    // point fails.
    EXPECT_EQ(image.pixelColor(25, 3).alpha(), 0);
    EXPECT_EQ(at(image, 25, 4), QColor(0x0E, 0x0F, 0x12));
    EXPECT_EQ(at(image, 0, 5), QColor(0x2B, 0x2F, 0x36));
    EXPECT_EQ(image.pixelColor(25, 6).alpha(), 0);
}

TEST_F(Panels, BackdropsFillWithTheirColoursOrPictures)
{
    const QColor defaultGrey(64, 64, 64);
    BackImageView pipBack;
    pipBack.setPixmap(toolkittest::codedPicture(4, 4));
    // The fill wins over the pixmap set above, whose colours all have blue 200.
    EXPECT_EQ(at(drawn(pipBack, QSize(20, 20)), 2, 2), defaultGrey);
    g_dicAppSetting.insert("PIPBackImageViewColor", QColor(10, 20, 30));
    // The same view is drawn again, so the setting has to be read at drawing time.
    EXPECT_EQ(at(drawn(pipBack, QSize(20, 20)), 2, 2), QColor(10, 20, 30));

    PlayControlBarBackgroundView bar;
    EXPECT_EQ(at(drawn(bar, QSize(40, 20)), 20, 10), defaultGrey);
    bar.setBackImage(toolkittest::codedPicture(2, 2));
    const QImage stretched = drawn(bar, QSize(40, 20));
    // Each of the 2 x 2 pixels covers a 20 x 10 quarter; both points lie well away from the seams.
    EXPECT_EQ(at(stretched, 5, 5), QColor(coded(0, 0)));
    EXPECT_EQ(at(stretched, 35, 15), QColor(coded(1, 1)));

    ResourceBackgroundViewEX plain;
    EXPECT_EQ(at(drawn(plain, QSize(10, 10)), 5, 5), QColor(58, 58, 58));
    plain.setDrawColor(Qt::blue);
    // An invalid colour is ignored and the blue stays.
    plain.setDrawColor(QColor());
    EXPECT_EQ(at(drawn(plain, QSize(10, 10)), 5, 5), QColor(Qt::blue));

    BackgroundScrollView list;
    EXPECT_EQ(at(drawn(list, QSize(120, 80)), 60, 40), QColor(0x1F, 0x22, 0x27));

    // 191 is halfway from 255 to 128 but is expected at row 59 rather than 50, so the shading is
    // not one even ramp, which would give about 180 there.
    CustomBackView gradient;
    const QImage shaded = drawn(gradient, QSize(10, 101));
    EXPECT_NEAR(at(shaded, 5, 0).red(), 255, 2);
    EXPECT_NEAR(at(shaded, 5, 59).red(), 191, 2);
    EXPECT_NEAR(at(shaded, 5, 100).red(), 128, 2);
}
