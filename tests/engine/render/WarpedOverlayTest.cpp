// SPDX-License-Identifier: GPL-3.0-or-later
// The vectorised turned overlay against QPainter's smooth, antialiased drawing of the same
// overlay: the same pixels outside the turned rectangle, within rounding inside it, and close
// on its edges, where the two spread the partly covered pixels a little differently.

#include "RenderFixtures.h"

#include "engine/render/services/WarpedOverlay.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <ostream>

using mltservices::WarpedOverlay;
using rendertest::rampFrame;

namespace {

// An opaque overlay of ramps with hard-edged blocks in it.
QImage overlay(QSize size)
{
    // Every pixel is set from an opaque colour, so the alpha is 255 all over. The warped drawing
    // turns down a picture with transparent pixels, so the comparison needs this.
    QImage picture(size, QImage::Format_RGBA8888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Tiles of 16 by 16 pixels where tile column plus tile row divides by three: (40, 20)
            // lies in tile (2, 1), whose sum is 3, so it is a block.
            const bool block = (x / 16 + y / 16) % 3 == 0;
            picture.setPixelColor(
                x, y, block ? QColor(250, 240, 20) : QColor(40, x * 255 / size.width(), 255 - y * 255 / size.height()));
        }
    }
    return picture;
}

// How the overlay was drawn before: QPainter, smooth and antialiased.
QImage painted(QImage canvas, const QImage& picture, QPointF center, QSizeF size, double angle)
{
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before the turn, so the rectangle, laid out evenly about the
    // origin, turns about its own middle. Swapped, the centre itself would be turned away.
    painter.translate(center);
    painter.rotate(angle);
    painter.drawImage(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), picture);
    // Painting ends before the canvas is moved out as the return value, which happens ahead of the
    // painter's destructor.
    painter.end();
    return canvas;
}

// The largest difference of the four channels, not their sum, so a limit holds for each channel
// alone.
int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

struct Case {
    const char* name;
    QSize picture;
    QPointF center;
    QSizeF size;
    double angle;
};

void PrintTo(const Case& given, std::ostream* out)
{
    *out << given.name;
}

class WarpedOverlayAgainstQPainter : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(WarpedOverlayAgainstQPainter, SamePixelsOutsideRoundingInsideCloseOnTheEdges)
{
    const Case& given = GetParam();
    const QImage picture = overlay(given.picture);
    QImage warped = rampFrame();
    // A refusal draws nothing worth comparing, so the test stops here.
    ASSERT_TRUE(WarpedOverlay::draw(warped, picture, given.center, given.size, given.angle));
    const QImage expected = painted(rampFrame(), picture, given.center, given.size, given.angle);

    // Each pixel's centre in the overlay's own turned frame, measured from its edges.
    const double turn = qDegreesToRadians(-given.angle);
    int worstOutside = 0, worstInside = 0, worstEdge = 0, inside = 0;
    for (int y = 0; y < warped.height(); ++y) {
        for (int x = 0; x < warped.width(); ++x) {
            const double dx = x + 0.5 - given.center.x(), dy = y + 0.5 - given.center.y();
            // Turning back by the angle gives the place along the overlay's own axes. At 90
            // degrees u is dy and v is -dx, so a pixel straight below the centre lies along the
            // overlay's width.
            const double u = dx * std::cos(turn) - dy * std::sin(turn), v = dx * std::sin(turn) + dy * std::cos(turn);
            // Negative inside and positive outside: with a half size of 60 by 33.75, u = 50.5 and
            // v = -0.5 give max(-9.5, -33.25) = -9.5.
            const double beyond = std::max(std::abs(u) - given.size.width() / 2, std::abs(v) - given.size.height() / 2);
            const int off = difference(warped.pixel(x, y), expected.pixel(x, y));
            if (beyond > 1.5) {
                worstOutside = std::max(worstOutside, off);
            } else if (beyond < -1.5) {
                worstInside = std::max(worstInside, off);
                ++inside;
            } else {
                worstEdge = std::max(worstEdge, off);
            }
        }
    }
    // Over half of the overlay's area must have been compared as inside, or the limits below could
    // hold with hardly a pixel looked at.
    EXPECT_GT(inside, given.size.width() * given.size.height() / 2);
    EXPECT_EQ(worstOutside, 0);
    EXPECT_LE(worstInside, 6);
    EXPECT_LE(worstEdge, 56);
}

INSTANTIATE_TEST_SUITE_P(Turns, WarpedOverlayAgainstQPainter,
                         testing::Values(Case{"TenDegrees", {128, 72}, {200, 100}, {128, 72}, 10.0},
                                         Case{"BackAndScaledUp", {96, 54}, {150, 90}, {140.5, 80.25}, -35.0},
                                         Case{"QuarterTurnScaledDown", {160, 90}, {160, 90}, {120, 67.5}, 90.0},
                                         Case{"PartlyOffTheFrame", {128, 72}, {300, 20}, {128, 72}, 170.0}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(WarpedOverlay, AnOverlayWithTransparentPixelsIsLeftToQPainter)
{
    QImage picture = overlay({64, 36});
    picture.setPixelColor(10, 10, QColor(255, 0, 0, 128));
    QImage canvas = rampFrame();
    EXPECT_FALSE(WarpedOverlay::draw(canvas, picture, {160, 90}, {64, 36}, 10.0));
    // The refusal must come before a pixel is written, since the caller still has the whole
    // overlay to draw.
    EXPECT_EQ(canvas, rampFrame());
}
