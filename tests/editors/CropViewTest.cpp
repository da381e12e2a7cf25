// SPDX-License-Identifier: GPL-3.0-or-later
// The crop rectangle view: source pixels and back under every orientation, the ratio-locked
// and free corner drags with their limits, moves kept on the picture, and ratio changes.

#include "editors/CropView.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

constexpr QSize kView(640, 360);

class CropViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        view.resize(kView);
        view.setMaxSize(QSizeF(1920, 1080));
        view.setPlayerSize(QSizeF(kView));
        view.setCropRect(view.maxRect());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // A point given in the view's own coordinates (y upwards) as a widget position.
    QPoint at(QPointF viewPoint) const { return QPointF(viewPoint.x(), view.height() - viewPoint.y()).toPoint(); }

    // Presses at `from`, drags through `to` and releases there (view coordinates).
    void drag(QPointF from, QPointF to)
    {
        QTest::mouseMove(&view, at(from));
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at(from));
        QTest::mouseMove(&view, at((from + to) / 2));
        QTest::mouseMove(&view, at(to));
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at(to));
    }

    QPointF bottomRightHandle() const
    {
        const QRectF c = view.cropRect();
        return {c.right() - 2, c.top() + 2};  // y upwards: the rectangle's lowest edge is top()
    }

    CropView view;
};

void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = 1.0)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

}  // namespace

TEST_F(CropViewTest, SourcePixelsComeBackUnderEveryRotationAndFlip)
{
    const NLECropRect source{200, 100, 1000, 700};
    for (int rotation : {0, 90, 270}) {
        for (int flip = 0; flip <= 3; ++flip) {
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", flip " << flip);
            view.setRotation({.degrees = rotation, .flip = flip});
            EXPECT_EQ(view.vertical(), rotation != 0);
            view.setResultRect(source);
            ASSERT_TRUE(view.maxRect().contains(view.cropRect()));
            const NLECropRect back = view.getResultRect();
            EXPECT_NEAR(back.left, source.left, 1);
            EXPECT_NEAR(back.top, source.top, 1);
            EXPECT_NEAR(back.right, source.right, 1);
            EXPECT_NEAR(back.bottom, source.bottom, 1);
        }
    }
}

TEST_F(CropViewTest, QuadrantsFollowRotationAndMirrorBits)
{
    const struct {
        int rotation, flip, quadrant;
    } cases[] = {{0, 0, 0},   {0, 1, 1},  {0, 2, 3},  {0, 3, 2},  {270, 0, 1},
                 {270, 1, 0}, {90, 0, 3}, {90, 2, 0}, {180, 3, 2}};
    for (const auto& c : cases) {
        view.setRotation({.degrees = c.rotation, .flip = c.flip});
        EXPECT_EQ(view.quadrant(), c.quadrant) << c.rotation << " " << c.flip;
    }
}

TEST_F(CropViewTest, BothMirrorsPutATopLeftRectangleAtTheSourcesBottomRight)
{
    view.setRotation({.flip = 3});
    const QRectF m = view.maxRect();
    view.setCropRect(QRectF(m.left(), m.top() + m.height() - 90, 160, 90));  // the picture's top left
    const NLECropRect result = view.getResultRect();
    EXPECT_NEAR(result.right, 1920, 1);
    EXPECT_NEAR(result.bottom, 1080, 1);
    EXPECT_NEAR(result.left, 1920 - 480, 1);
    EXPECT_NEAR(result.top, 1080 - 270, 1);
}

TEST_F(CropViewTest, ASixteenNineCornerStopsAtTheLargestFittingRectangleAndKeepsItsMinimum)
{
    view.setCropRect(QRectF(100, 100, 160, 90));
    view.setCropType(CropView::Crop16_9);
    drag(bottomRightHandle(), QPointF(900, -300));  // far beyond the picture's bottom right
    // Fixed top-left corner (100, 190); to the bottom edge there are 190 points: 337.8 wide.
    expectRect(view.cropRect(), QRectF(100, 0, 190.0 * 16 / 9, 190));

    drag(bottomRightHandle(), QPointF(102, 188));  // almost onto the fixed corner
    expectRect(view.cropRect(), QRectF(100, 190 - 18, 32, 18), 0.01);
    EXPECT_EQ(view.dragType(), CropView::DragNone);
}

TEST_F(CropViewTest, AFourThreeCornerKeepsTwentyFourByEighteen)
{
    view.setCropRect(QRectF(100, 100, 120, 90));
    view.setCropType(CropView::Crop4_3);
    drag(bottomRightHandle(), QPointF(101, 189));
    expectRect(view.cropRect(), QRectF(100, 190 - 18, 24, 18), 0.01);
}

TEST_F(CropViewTest, AFreeCornerKeepsTwentyByTwenty)
{
    view.setCropType(CropView::CropFree);
    view.setCropRect(QRectF(100, 100, 200, 50));
    drag(bottomRightHandle(), QPointF(60, 400));  // past the fixed corner on both axes
    expectRect(view.cropRect(), QRectF(100, 150 - 20, 20, 20), 0.01);
}

TEST_F(CropViewTest, AMovePastAnEdgeEndsFlushAndKeepsTheSize)
{
    view.setCropRect(QRectF(100, 100, 200, 100));
    drag(QPointF(200, 150), QPointF(900, 150 + 40));
    expectRect(view.cropRect(), QRectF(640 - 200, 140, 200, 100), 0.01);
    drag(QPointF(540, 190), QPointF(540 - 1000, 190 - 1000));
    expectRect(view.cropRect(), QRectF(0, 0, 200, 100), 0.01);
}

TEST_F(CropViewTest, ACornerBeatsTheInsideUnderThePointer)
{
    view.setCropRect(QRectF(100, 100, 200, 100));
    QTest::mouseMove(&view, at(QPointF(297, 103)));
    EXPECT_EQ(view.dragType(), CropView::DragBottomRight);
    QTest::mouseMove(&view, at(QPointF(103, 197)));
    EXPECT_EQ(view.dragType(), CropView::DragTopLeft);
    QTest::mouseMove(&view, at(QPointF(200, 150)));
    EXPECT_EQ(view.dragType(), CropView::DragMove);
    QTest::mouseMove(&view, at(QPointF(20, 20)));
    EXPECT_EQ(view.dragType(), CropView::DragNone);
}

TEST_F(CropViewTest, FreeToFourThreeKeepsTheCentreAndHalfTheDiagonal)
{
    view.setCropRect(QRectF(200, 100, 200, 150));  // 4:3 already in shape: the half-diagonal is 125
    view.setCropRect(QRectF(150, 125, 300, 100));
    const QPointF centre = view.cropRect().center();
    const double half = std::sqrt(300.0 * 300 + 100 * 100) / 2;
    view.setCropType(CropView::Crop4_3);
    EXPECT_NEAR(view.cropRect().center().x(), centre.x(), 1e-6);
    EXPECT_NEAR(view.cropRect().center().y(), centre.y(), 1e-6);
    EXPECT_NEAR(view.cropRect().width() / view.cropRect().height(), 4.0 / 3.0, 1e-6);
    EXPECT_NEAR(std::hypot(view.cropRect().width(), view.cropRect().height()) / 2, half, 1e-6);

    // Near the edge the rectangle shrinks until it fits, still around its centre.
    view.setCropType(CropView::CropFree);
    view.setCropRect(QRectF(560, 250, 60, 100));
    view.setCropType(CropView::Crop16_9);
    EXPECT_TRUE(view.maxRect().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(view.cropRect()));
    EXPECT_NEAR(view.cropRect().center().x(), 590, 1e-6);
    EXPECT_NEAR(view.cropRect().center().y(), 300, 1e-6);
}

TEST_F(CropViewTest, TheShadeIsClearedInsideTheOutlinedRectangle)
{
    view.setCropRect(QRectF(100, 100, 200, 100));
    // Drawn over a blue picture, as over the player's.
    QImage picture(kView, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor shade(0, 0, 127);
    EXPECT_EQ(picture.pixelColor(at(QPointF(160, 150))), QColor(Qt::blue));  // inside
    EXPECT_NEAR(picture.pixelColor(at(QPointF(20, 20))).blue(), shade.blue(), 2);
    // Up from below the rectangle: the shade, then a black line, a white line and the picture.
    int row = at(QPointF(200, 60)).y();
    while (row > 0 && std::abs(picture.pixelColor(200, row).blue() - shade.blue()) <= 2)
        --row;
    EXPECT_NEAR(row, at(QPointF(200, 101)).y(), 2);
    EXPECT_EQ(picture.pixelColor(200, row), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(200, row - 1), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(200, row - 2), QColor(Qt::blue));
}
