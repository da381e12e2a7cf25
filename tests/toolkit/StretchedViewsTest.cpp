// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomButtonCell.h"
#include "toolkit/CustomSparatorView.h"
#include "toolkit/ResourceBackgroundView.h"
#include "toolkit/StretchableImage.h"
#include "toolkit/TQImageBox.h"
#include "toolkit/TQStateExtensionView.h"

#include <gtest/gtest.h>

#include <QPainter>

using toolkittest::coded;

namespace {

// Pixel tests for toolkit widgets that cut a picture into pieces and stretch them over a larger
// area. Most of them feed in a picture whose red value encodes the column and whose green value
// encodes the row, so a colour read back from the rendered widget tells which source pixel landed
// there. A small helper compares chosen points with expected source pixels, or demands that
// nothing was painted at them. Tests that rely on named slices load the bundle's skins first and
// look mainly at opacity. The last one changes the shared application settings and has to put them
// back.
struct Probe {
    int x, y;
    std::optional<QRgb> colour;  // nullopt: nothing drawn
};

void expectProbes(const QImage& image, std::initializer_list<Probe> probes, const char* label)
{
    for (const Probe& p : probes) {
        const QRgb pixel = image.pixel(p.x, p.y);
        // QColor built from a QRgb drops the alpha, so this branch compares red, green and blue
        // only. An unpainted pixel still fails against a coded() colour: it reads back as black,
        // while coded() has blue 200 throughout.
        if (p.colour)
            EXPECT_EQ(QColor(pixel), QColor(*p.colour)) << label << " at " << p.x << "," << p.y;
        else
            EXPECT_EQ(qAlpha(pixel), 0) << label << " at " << p.x << "," << p.y;
    }
}

// Draws with a new view on each call, so no draw type or picture carries over from an earlier one.
// The picture keeps its own size; `size` is the area it has to be stretched over.
QImage drawView(const QPixmap& picture, int drawType, QSize size)
{
    TQStateExtensionView view;
    view.setImage(picture);
    view.setDrawType(drawType);
    view.resize(size);
    return toolkittest::renderAlone(view);
}

}  // namespace

TEST(TQStateExtensionView, NinePiecesAtTheImageSizeReproduceTheImage)
{
    // Thirds of 9 x 6 are 3 columns by 2 rows, and at this target size each piece keeps its scale.
    // A piece cut or placed one pixel off therefore shows up as a wrong code.
    const QPixmap picture = toolkittest::codedPicture(9, 6);
    const QImage image = drawView(picture, 0, QSize(9, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(QColor(image.pixel(x, y)), QColor(coded(x, y))) << x << "," << y;
}

TEST(TQStateExtensionView, NinePiecesWidenOnlyTheRightThirdAndStretchTheMiddleRow)
{
    // The sizes give whole factors: 15 - 6 = 9 columns for the 3 on the right, 10 - 4 = 6 rows for
    // the 2 in the middle. Output column 9 then shows 6 + (9 - 6) / 3 = 7, and output row 5 shows
    // 2 + (5 - 2) / 3 = 3.
    const QImage image = drawView(toolkittest::codedPicture(9, 6), 0, QSize(15, 10));
    // Columns: 0-2 and 3-5 as they are, 6-14 from the right third (3 times wider). Rows: the
    // top two and bottom two image rows as they are, the middle two stretched to six.
    expectProbes(image,
                 {{0, 0, coded(0, 0)},
                  {5, 1, coded(5, 1)},
                  {6, 0, coded(6, 0)},
                  {8, 0, coded(6, 0)},
                  {9, 0, coded(7, 0)},
                  {14, 0, coded(8, 0)},
                  {0, 2, coded(0, 2)},
                  {0, 4, coded(0, 2)},
                  {0, 5, coded(0, 3)},
                  {0, 7, coded(0, 3)},
                  {4, 8, coded(4, 4)},
                  {14, 9, coded(8, 5)}},
                 "draw type 0");
}

TEST(TQStateExtensionView, ThreePartsDownOddAndEvenHeights)
{
    // Height 5: caps of 2 rows, the middle row stretched; twice as wide.
    const QImage odd = drawView(toolkittest::codedPicture(4, 5), 1, QSize(8, 12));
    // The caps take 4 of the 12 rows, so image row 2 fills rows 2 to 9. Across, x / 2 gives the
    // image column: 3 shows column 1, 7 shows column 3.
    expectProbes(odd,
                 {{0, 0, coded(0, 0)},
                  {7, 1, coded(3, 1)},
                  {0, 2, coded(0, 2)},
                  {3, 9, coded(1, 2)},
                  {0, 10, coded(0, 3)},
                  {7, 11, coded(3, 4)}},
                 "odd height");
    // Height 6: the caps are 2 rows, the middle row is row 3 (counted from the top), the top
    // image row is left out.
    const QImage even = drawView(toolkittest::codedPicture(4, 6), 1, QSize(8, 12));
    expectProbes(even,
                 {{0, 0, coded(0, 1)},
                  {0, 1, coded(0, 2)},
                  {0, 5, coded(0, 3)},
                  {0, 9, coded(0, 3)},
                  {0, 10, coded(0, 4)},
                  {0, 11, coded(0, 5)}},
                 "even height");
}

TEST(TQStateExtensionView, ThreePartsAcrossAtTheImageHeightOnTheBottom)
{
    // Width 5: caps of 2 columns at their width, the middle column stretched.
    const QImage odd = drawView(toolkittest::codedPicture(5, 4), 2, QSize(12, 10));
    // The picture keeps its 4 rows at the bottom of 10, which leaves rows 0 to 5 clear. With 2
    // columns at each end, image column 2 fills columns 2 to 9.
    expectProbes(odd,
                 {{0, 5, std::nullopt},
                  {11, 0, std::nullopt},
                  {0, 6, coded(0, 0)},
                  {1, 9, coded(1, 3)},
                  {2, 6, coded(2, 0)},
                  {9, 7, coded(2, 1)},
                  {10, 6, coded(3, 0)},
                  {11, 9, coded(4, 3)}},
                 "odd width");
    // Width 6: the right cap squeezes columns 3 to 5 into 2.
    const QImage even = drawView(toolkittest::codedPicture(6, 4), 2, QSize(12, 10));
    // Three columns in two pixels, sampled at pixel centres: 0.5 x 3 / 2 = 0.75 falls in column 3
    // and 1.5 x 3 / 2 = 2.25 in column 5, so column 4 does not appear.
    expectProbes(even, {{1, 6, coded(1, 0)}, {5, 6, coded(2, 0)}, {10, 6, coded(3, 0)}, {11, 6, coded(5, 0)}},
                 "even width");
}

TEST(TQStateExtensionView, OtherDrawTypesOrNoImageDrawNothing)
{
    for (int drawType : {3, -1}) {
        const QImage image = drawView(toolkittest::codedPicture(6, 6), drawType, QSize(12, 12));
        expectProbes(image, {{0, 0, std::nullopt}, {6, 6, std::nullopt}, {11, 11, std::nullopt}}, "other type");
    }
    const QImage empty = drawView(QPixmap(), 0, QSize(12, 12));
    expectProbes(empty, {{6, 6, std::nullopt}}, "no image");
}

TEST(ResourceBackgroundView, DrawsTheSliceInNineOrThreePartsOrNothing)
{
    toolkittest::loadBundleSkins();
    // The filter slice: a rounded field whose corners are transparent.
    struct Case {
        int drawType;
        QString slice;
        bool drawn;
    } cases[] = {{0, "resource_media_filter_normal", true},
                 {1, "resource_media_filter_normal", true},
                 {2, "resource_media_filter_normal", true},
                 {3, "resource_media_filter_normal", false},
                 {0, "", false},
                 {0, "no_such_slice", false}};
    // A slice name that is empty or not found must leave the view clear, just as draw type 3 does
    // with a valid slice.
    for (const Case& c : cases) {
        ResourceBackgroundView view;
        view.setSliceName(c.slice);
        view.setImageName("mainform");
        view.setDrawType(c.drawType);
        view.resize(120, 48);
        const QImage image = toolkittest::renderAlone(view);
        EXPECT_EQ(qAlpha(image.pixel(60, 24)) > 0, c.drawn) << c.drawType << " " << c.slice.toStdString();
        // Row 46 is the last but one of 48, so a slice left at its own height or centred would
        // miss it.
        if (c.drawType == 0 && c.drawn) {
            EXPECT_EQ(qAlpha(image.pixel(60, 46)), 255) << "nine parts fill the height";
        }
    }
}

TEST(TQImageBox, DrawsItsNinePicturesOverTheBounds)
{
    // Checked before the loop, which would pass without testing anything on an empty list.
    ASSERT_EQ(TQImageBox::pieces().size(), 9u);
    for (const QPixmap& piece : TQImageBox::pieces())
        ASSERT_FALSE(piece.isNull());
    TQImageBox box;
    box.resize(60, 40);
    const QImage image = toolkittest::renderAlone(box);
    const QColor panel(0x1F, 0x22, 0x27), line(0x3A, 0x3F, 0x48);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the rounded corner leaves its outside clear";
    EXPECT_EQ(QColor(image.pixel(30, 20)), panel) << "centre";
    EXPECT_EQ(QColor(image.pixel(30, 0)), line) << "top edge";
    EXPECT_EQ(QColor(image.pixel(59, 20)), line) << "right edge";
    EXPECT_EQ(QColor(image.pixel(30, 39)), line) << "bottom edge";
}

TEST(CustomSparatorView, StretchesTheToolbarSliceOverItsArea)
{
    toolkittest::loadBundleSkins();
    CustomSparatorView view;
    view.resize(3, 40);
    const QImage image = toolkittest::renderAlone(view);
    EXPECT_EQ(qAlpha(image.pixel(1, 20)), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
}

TEST(StretchableImage, KeepsCornersAndStretchesEdgesAndCentre)
{
    const QPixmap picture = toolkittest::codedPicture(6, 6);
    // Margins of 2 leave 2 x 2 pixels in the middle, stretched to 8 x 6. Column 9 shows 2 + (9 -
    // 2) / 4 = 3, and column 10 starts the right margin with image column 4.
    const QImage image = stretchableImageWithSize(picture, QSizeF(12, 10), QMarginsF(2, 2, 2, 2)).toImage();
    ASSERT_EQ(image.size(), QSize(12, 10));
    expectProbes(image,
                 {{0, 0, coded(0, 0)},
                  {1, 1, coded(1, 1)},
                  {10, 0, coded(4, 0)},
                  {11, 9, coded(5, 5)},
                  {0, 8, coded(0, 4)},
                  {2, 0, coded(2, 0)},
                  {9, 0, coded(3, 0)},
                  {0, 2, coded(0, 2)}},
                 "stretched");
    EXPECT_TRUE(stretchableImageWithSize(QPixmap(), QSizeF(4, 4), {}).isNull());
    EXPECT_TRUE(stretchableImageWithSize(picture, QSizeF(0, 4), {}).isNull());
}

TEST(CustomButtonCell, ATinyPictureIntoATinyFrameKeepsPiecesInside)
{
    CustomButtonCell cell;
    cell.setImage(toolkittest::codedPicture(3, 3));
    cell.resize(2, 2);
    const QImage image = toolkittest::renderAlone(cell);
    // Insets top 1, left 0 (from -1), bottom 0 (from -1), right 1: the top right corner is
    // the picture's, the rest stretched.
    expectProbes(image, {{1, 0, coded(2, 0)}}, "3 x 3 into 2 x 2");
    // Green encodes the row and red the column, so each check reads the channel that stretching
    // along that edge leaves alone.
    EXPECT_EQ(qGreen(image.pixel(0, 0)), qGreen(coded(0, 0))) << "the top edge, from the picture's top row";
    EXPECT_EQ(qRed(image.pixel(1, 1)), qRed(coded(2, 0))) << "the right edge, from the picture's right column";
    EXPECT_NE(qGreen(image.pixel(1, 1)), qGreen(coded(0, 0))) << "below the top row";

    // A picture far larger than its frame: the pieces must still cover both opposite corners.
    CustomButtonCell large;
    large.setImage(toolkittest::codedPicture(21, 21));
    large.resize(4, 4);
    const QImage squeezed = toolkittest::renderAlone(large);
    EXPECT_EQ(qAlpha(squeezed.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(squeezed.pixel(3, 3)), 255);
}

TEST(CustomButtonCell, DrawsItsImageOverTheFrameOfTheLastWholeDraw)
{
    CustomButtonCell cell;
    cell.setImage(toolkittest::codedPicture(12, 8));
    cell.resize(40, 20);
    // This whole draw sets cellFrame(), which drawImage() below uses in place of the 5 x 5
    // rectangle passed to it.
    toolkittest::renderAlone(cell);
    EXPECT_EQ(cell.cellFrame(), QRectF(0, 0, 40, 20));

    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&image);
        // The insets leave image columns 4 and 5 for x 4 to 33 and rows 4 and 5 for y 4 to 17, so
        // (30, 15) shows 4 + 26 / 15 = 5 across and 4 + 11 / 7 = 5 down.
        cell.drawImage(painter, cell.image(), QRectF(0, 0, 5, 5));
    }
    // Insets from 12 x 8: top 4, left 4, bottom 2, right 6.
    expectProbes(image, {{0, 0, coded(0, 0)}, {39, 19, coded(11, 7)}, {34, 0, coded(6, 0)}, {30, 15, coded(5, 5)}},
                 "last frame");
}

TEST(CustomButtonCell, TitleTakesTheItemTitleGreyOrWhite)
{
    const QVariantMap saved = g_dicAppSetting;
    CustomButtonCell cell;
    cell.setTitle("MMMM");
    cell.setTitleStyle(QColor(), QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Black));
    // A clear picture adds no opaque pixels, so those that brightest() finds belong to the title.
    QPixmap clear(1, 1);
    clear.fill(Qt::transparent);
    cell.setImage(clear);
    cell.resize(120, 40);
    // Half-covered glyph edges are skipped; only fully opaque pixels carry the title's true grey.
    auto brightest = [&] {
        const QImage image = toolkittest::renderAlone(cell);
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    best = std::max(best, qRed(image.pixel(x, y)));
        return best;
    };
    g_dicAppSetting.remove("ResourceViewItemTitleColor");
    EXPECT_EQ(brightest(), 255);
    // 0.5 x 255 = 127.5, hence 128 with a tolerance of 1 for rounding.
    g_dicAppSetting.insert("ResourceViewItemTitleColor", 0.5);
    EXPECT_NEAR(brightest(), 128, 1);
    g_dicAppSetting = saved;
}
