// SPDX-License-Identifier: GPL-3.0-or-later
// A plain overlay laid on a frame: drawn from its first row that is not wholly clear to its last
// (a title's picture is the whole frame, mostly clear), it gives QPainter's pixels for the whole
// picture, at full opacity and half, placed on whole pixels or between them.

#include "RenderFixtures.h"

#include "engine/render/services/PipLook.h"
#include "engine/render/services/PipPainter.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <framework/mlt.h>

namespace {

using mltservices::PipLook;
using mltservices::PipPainter;
using mltservices::PipPlacement;
using rendertest::rampFrame;

// A straight RGBA overlay, clear but for rows `first` to `last`: opaque and half see-through
// pixels there, and clear ones among them.
QImage overlay(QSize size, int first, int last)
{
    QImage picture(size, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (x % 5 != 0)
                picture.setPixelColor(x, y, QColor(250, 40 + y, 20, x % 3 ? 255 : 128));
        }
    }
    return picture;
}

// The whole overlay drawn by QPainter, as the painter drew every plain overlay before.
QImage whole(QImage canvas, const QImage& picture, const PipPlacement& placement)
{
    QPainter painter(&canvas);
    painter.setOpacity(placement.opacity);
    painter.translate(placement.x * canvas.width(), placement.y * canvas.height());
    const double width = placement.width * canvas.width();
    const double height = placement.height * canvas.height();
    painter.drawImage(QRectF(-width / 2, -height / 2, width, height), picture);
    painter.end();
    return canvas;
}

struct Case {
    const char* name;
    PipPlacement placement;
    int first;
    int last;
};

class PipPainterRows : public ::testing::TestWithParam<Case> {};

TEST_P(PipPainterRows, GivesQPaintersPixelsForTheWholePicture)
{
    const Case& c = GetParam();
    const QImage canvas = rampFrame();
    const QSize size(qRound(c.placement.width * canvas.width()), qRound(c.placement.height * canvas.height()));
    const QImage picture = overlay(size, c.first, c.last);
    mlt_properties properties = mlt_properties_new();
    const PipLook look(properties);
    ASSERT_TRUE(look.isPlain());
    QImage painted = canvas;
    PipPainter(painted).paint(picture, c.placement, look);
    EXPECT_EQ(painted, whole(canvas, picture, c.placement));
    EXPECT_NE(painted, canvas);
    mlt_properties_close(properties);
}

INSTANTIATE_TEST_SUITE_P(Overlays, PipPainterRows,
                         ::testing::Values(Case{"TitleBandInTheWholeFrame", {0.5, 0.5, 1.0, 1.0, 0.0, 1.0}, 120, 150},
                                           Case{"HalfOpaqueBandAtTheTop", {0.5, 0.5, 1.0, 1.0, 0.0, 0.5}, 0, 20},
                                           Case{"BandAtTheBottom", {0.5, 0.5, 1.0, 1.0, 0.0, 1.0}, 170, 179},
                                           Case{"SmallOverlayOnWholePixels", {0.25, 0.5, 0.5, 0.5, 0.0, 1.0}, 10, 40},
                                           Case{"OverlayBetweenPixels", {0.3, 0.4, 0.5, 0.5, 0.0, 1.0}, 10, 40}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
