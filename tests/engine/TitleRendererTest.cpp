// SPDX-License-Identifier: GPL-3.0-or-later
// The title renderer: sizes, fonts, colours, alignment and placement, drawn with the pinned
// DejaVu Sans.

#include "CaptionFixtures.h"

#include "engine/program/MotionPath.h"
#include "engine/titles/TitleRenderer.h"
#include "engine/com/WideString.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

using engine::TitleData;
using engine::TitleRenderer;
using enginetest::inkOf;

namespace {

// Renders titles made from caption descriptors and judges them by image size and by where pixels
// of a given colour lie. The image is only as large as its text; placeOf and draw then put it into
// a frame of the size it was rendered for. Most checks compare two renderings rather than fixed
// pixels, with a few pixels of tolerance for rounding and glyph edges.
const QSize kPreview(544, 306);

TitleData title(const QString& text, int size = 40)
{
    return TitleData::fromDescriptor(enginetest::captionTitle(text, size));
}

}  // namespace

TEST(TitleRenderer, ATitleIsAsLargeAsItsTextAndScalesWithThePicture)
{
    const QImage small = TitleRenderer::image(title(QStringLiteral("Hello")), kPreview);
    const QImage large = TitleRenderer::image(title(QStringLiteral("Hello")), kPreview * 2);
    EXPECT_GT(small.width(), 80);
    // A line takes about 1.2 times the font size: size 40 gives some 48 pixels in the preview,
    // with 10 either way for the font's own metrics.
    EXPECT_NEAR(small.height(), 40 * 1.2, 10);
    EXPECT_NEAR(large.width(), 2 * small.width(), 4);
    EXPECT_NEAR(large.height(), 2 * small.height(), 4);
    const QImage twoLines = TitleRenderer::image(title(QStringLiteral("Hello\nWorld")), kPreview);
    EXPECT_NEAR(twoLines.height(), 2 * small.height(), 4);
}

TEST(TitleRenderer, NothingToDrawIsOneTransparentPixel)
{
    // No text, only line breaks and only spaces all end as the same 1 x 1 image, so a caller still
    // gets an image with a pixel in it.
    for (const QString& text : {QString(), QStringLiteral("\n\n"), QStringLiteral("   ")}) {
        const QImage image = TitleRenderer::image(title(text), kPreview);
        EXPECT_EQ(image.size(), QSize(1, 1)) << text.toStdString();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    EXPECT_EQ(TitleRenderer::image(title(QStringLiteral("A")), QSize(0, 0)).size(), QSize(1, 1));
    // An empty line between two others takes its room and draws nothing.
    const QImage gap = TitleRenderer::image(title(QStringLiteral("I\n\nI")), kPreview);
    // The middle third is the empty line. It is narrowed by 4 pixels at the top and bottom so that
    // the edges of the lines around it don't count: an image 144 high is searched from row 52
    // through row 91.
    const QRect middle(0, gap.height() / 3 + 4, gap.width(), gap.height() / 3 - 8);
    EXPECT_TRUE(inkOf(gap, Qt::white, middle).isNull());
}

TEST(TitleRenderer, AFontThatIsNotInstalledFallsBackToTheDefaultFamily)
{
    TitleData missing = title(QStringLiteral("Fallback"));
    // The family name lives in a fixed wide-character field, so the copy is given the field's
    // capacity in characters, not bytes.
    getWCharString(QStringLiteral("No Such Family 9"), missing.font.name, std::size(missing.font.name));
    EXPECT_EQ(TitleRenderer::installedFamily(QStringLiteral("No Such Family 9")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(TitleRenderer::image(missing, kPreview),
              TitleRenderer::image(title(QStringLiteral("Fallback")), kPreview));
    EXPECT_EQ(TitleRenderer::installedFamily(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
}

TEST(TitleRenderer, BoldAndItalicChangeTheGlyphs)
{
    TitleData bold = title(QStringLiteral("Letters"));
    bold.font.bold = 1;
    TitleData italic = title(QStringLiteral("Letters"));
    italic.font.italic = 1;
    const QImage regular = TitleRenderer::image(title(QStringLiteral("Letters")), kPreview);
    EXPECT_GT(TitleRenderer::image(bold, kPreview).width(), regular.width());
    // A slanted face need not be wider, so italic is only required to differ from the regular
    // picture.
    EXPECT_NE(TitleRenderer::image(italic, kPreview), regular);
}

TEST(TitleRenderer, FaceGradientBorderAndShadowTakeTheirColours)
{
    TitleData look = title(QStringLiteral("H\nH"), 60);
    // Colours hold red in the lowest byte and blue in the highest: 0x0000FF is red, 0xFF0000 blue,
    // and the shadow's 0x00FFFF is red plus green, yellow.
    look.face = {1, 0x0000FF, 0xFF0000, {0, 255, 0}};  // red at the top, blue at the bottom
    look.border = {1, 3, 0x00FF00, 0x00FF00, {0, 255, 0}};
    look.shadow = {1, 0x00FFFF, {255, 12, 12, 0}};  // yellow
    const QImage image = TitleRenderer::image(look, kPreview);
    const QRect red = inkOf(image, Qt::red);
    const QRect blue = inkOf(image, Qt::blue);
    ASSERT_FALSE(red.isNull());
    ASSERT_FALSE(blue.isNull());
    EXPECT_LT(red.center().y(), blue.center().y());
    const QRect green = inkOf(image, Qt::green);
    ASSERT_FALSE(green.isNull());
    EXPECT_TRUE(green.contains(red.united(blue)));  // the outline goes round the glyphs
    const QRect yellow = inkOf(image, Qt::yellow);
    ASSERT_FALSE(yellow.isNull());
    EXPECT_GT(yellow.right(), green.right());  // the shadow falls to the right and down
    EXPECT_GT(yellow.bottom(), green.bottom());

    // The red stays set in the gradient, but a face that is switched off must not draw it, even
    // with the border and shadow still on.
    look.face.enabled = 0;
    EXPECT_TRUE(inkOf(TitleRenderer::image(look, kPreview), Qt::red).isNull());
}

TEST(TitleRenderer, AlignmentPlacesTheShorterLine)
{
    // Starts below any column, so the first alignment passes wherever its line lies; each later
    // one must put the line further right than the one before.
    int previous = -1;
    for (int alignment : {0, 1, 2}) {
        TitleData text = title(QStringLiteral("WWWWWW\nI"));
        text.alignment = alignment;
        const QImage image = TitleRenderer::image(text, kPreview);
        // Only the lower half is searched: the wide first line is white too and would otherwise
        // set the bounds.
        const QRect shortLine =
            inkOf(image, Qt::white, QRect(0, image.height() / 2, image.width(), image.height() / 2));
        ASSERT_FALSE(shortLine.isNull()) << alignment;
        EXPECT_GT(shortLine.center().x(), previous) << alignment;
        previous = shortLine.center().x();
    }
}

TEST(TitleRenderer, ALineWiderThanThePictureWrapsAtTheSameWordsAtEverySize)
{
    const QString text = QStringLiteral("A much longer title line that keeps going past the picture edge");
    const QImage oneLine = TitleRenderer::image(title(QStringLiteral("A much")), kPreview);
    const QSize exported(1280, 720);
    const QImage preview = TitleRenderer::image(title(text), kPreview);
    const QImage picture = TitleRenderer::image(title(text), exported);
    EXPECT_LE(preview.width(), kPreview.width() * TitleRenderer::kWrapShare + 2);
    EXPECT_LE(picture.width(), exported.width() * TitleRenderer::kWrapShare + 2);
    // The height divided by that of a single line gives the number of lines.
    const int lines = static_cast<int>(std::lround(double(preview.height()) / oneLine.height()));
    EXPECT_GE(lines, 2);
    // The same lines at both sizes: the export is the preview scaled.
    const double scale = exported.height() / double(kPreview.height());
    // The scale is 720 / 306 = 2.35, which allows about 5 pixels. One line more or less would
    // change the height by over 100 pixels, so a different wrap can't pass.
    EXPECT_NEAR(picture.height(), preview.height() * scale, 2 * scale);
    EXPECT_NEAR(picture.width(), preview.width() * scale, 4 * scale);
}

TEST(TitleRenderer, AStillTitleSitsOnItsCentreAndAMovingOneFollowsItsPath)
{
    TitleData text = title(QStringLiteral("Move"));
    text.effect.x = 25;
    text.effect.y = 75;
    const QImage image = TitleRenderer::image(text, kPreview);
    const QPoint place = TitleRenderer::placeOf(image, text, kPreview);
    // The effect's position is in percent of the frame and names the title's centre: 25% of 544 is
    // 136 and 75% of 306 is 229.5. placeOf gives the top left corner, hence the added half sizes.
    EXPECT_NEAR(place.x() + image.width() / 2.0, 136, 1);
    EXPECT_NEAR(place.y() + image.height() / 2.0, 229.5, 1);

    const auto drawn = [&](int64_t frame) {
        QImage canvas(kPreview, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        TitleRenderer::draw(painter, image, text, kPreview, frame, 25);
        // The painter must be finished before the canvas is read.
        painter.end();
        return inkOf(canvas, Qt::white).center();
    };
    EXPECT_NEAR(drawn(0).x(), 136, 3);
    // Once a path is set it replaces the effect's position: the height becomes 0.5 * 306 = 153
    // instead of 229.5.
    text.motion = engine::MotionPath::segmentsThrough({{{0.2f, 0.5f}, {1, 1}, 0, {}}, {{0.8f, 0.5f}, {1, 1}, 0, {}}});
    EXPECT_NEAR(drawn(0).x(), 0.2 * 544, 3);
    // Of 25 frames the last is number 24, so frame 12 is exactly halfway: 0.2 + 0.6 * 12 / 24 =
    // 0.5. Dividing by 25 would give 0.488, over 6 pixels short.
    EXPECT_NEAR(drawn(12).x(), 0.5 * 544, 3);
    EXPECT_NEAR(drawn(24).x(), 0.8 * 544, 3);
    EXPECT_NEAR(drawn(24).y(), 153, 3);
}
