// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/GlobalFunction.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace {

// What a bitmap header says: the size in pixels (a negative height: rows top-down), the bits
// of a pixel and the byte size of the image data.
struct BitmapFormat {
    qint32 width = 0;
    qint32 height = 0;
    // 32 is the depth the valid headers here use. A header with 24 is refused.
    quint16 bitCount = 32;
    quint32 imageSize = 0;
};

// Lays out the 40-byte Windows BITMAPINFOHEADER field by field. The byte order is written
// explicitly, so the result does not depend on the machine that runs the tests.
QByteArray bitmapHeader(BitmapFormat format)
{
    // Zero filling also sets the fields not written below, among them the compression at offset
    // 16, where 0 means uncompressed.
    QByteArray header(40, '\0');
    qToLittleEndian<quint32>(40, header.data());
    qToLittleEndian<qint32>(format.width, header.data() + 4);
    qToLittleEndian<qint32>(format.height, header.data() + 8);
    qToLittleEndian<quint16>(1, header.data() + 12);
    qToLittleEndian<quint16>(format.bitCount, header.data() + 14);
    qToLittleEndian<quint32>(format.imageSize, header.data() + 20);
    return header;
}

// Bytes B, G, R, A of one pixel.
QByteArray bgra(quint8 r, quint8 g, quint8 b, quint8 a)
{
    // The empty array in front makes each + append a byte. Without it the chars would be added up
    // as integers.
    return QByteArray() + char(b) + char(g) + char(r) + char(a);
}

// A 2 x 1 picture: red on the left, green on the right.
QImage redGreen()
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    return image;
}

}  // namespace

TEST(GlobalFunction, ImageFromBitmapHeaderAndData)
{
    // Two rows, stored bottom-up: the first stored row is the bottom one.
    const QByteArray pixels = bgra(255, 0, 0, 255) + bgra(0, 0, 255, 128);
    // One pixel of 32 bits makes a row of 4 bytes, so two rows need the 8 bytes that the header
    // announces.
    const QImage image =
        GlobalFunction::imageWithHeader(bitmapHeader({.width = 1, .height = 2, .imageSize = 8}), pixels);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1, 2));
    EXPECT_EQ(image.pixel(0, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 255, 128));
    EXPECT_EQ(
        GlobalFunction::imageWithHeader(bitmapHeader({.width = 1, .height = -2, .imageSize = 8}), pixels).pixel(0, 0),
        qRgba(255, 0, 0, 255))
        << "negative height: top-down";

    struct Case {
        const char* what;
        QByteArray header;
        QByteArray data;
    };
    // Each entry departs from a valid picture. A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes but gets
    // 8, and an image size of 4 is half of what 1 x 2 needs. In the huge one a single row is 2^30
    // * 4 = 2^32 bytes, which no longer fits into 32 bits.
    const Case bad[] = {
        {"short header", bitmapHeader({.width = 1, .height = 2, .imageSize = 8}).left(20), pixels},
        {"no data", bitmapHeader({.width = 1, .height = 2, .imageSize = 8}), QByteArray()},
        {"data too short", bitmapHeader({.width = 2, .height = 2, .imageSize = 16}), pixels},
        {"image size too small", bitmapHeader({.width = 1, .height = 2, .imageSize = 4}), pixels},
        {"zero width", bitmapHeader({.width = 0, .height = 2, .imageSize = 0}), pixels},
        {"24 bits", bitmapHeader({.width = 1, .height = 2, .bitCount = 24, .imageSize = 8}), pixels},
        {"huge", bitmapHeader({.width = 1 << 30, .height = 1 << 30, .imageSize = 0}), pixels},
    };
    for (const Case& c : bad)
        EXPECT_TRUE(GlobalFunction::imageWithHeader(c.header, c.data).isNull()) << c.what;
}

TEST(GlobalFunction, TurnsFlipsCropsAndScales)
{
    const QImage image = redGreen();
    const QImage quarter = GlobalFunction::rotateImageBy90x(image, 1);
    EXPECT_EQ(quarter.size(), QSize(1, 2));
    EXPECT_EQ(quarter.pixel(0, 0), qRgb(255, 0, 0)) << "clockwise: left comes to the top";
    // Three clockwise quarter turns equal one anticlockwise turn, so the right pixel comes to the
    // top.
    EXPECT_EQ(GlobalFunction::rotateImageBy90x(image, 3).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(GlobalFunction::rotateImageBy90x(image, 2).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(GlobalFunction::rotateImageBy90x(image, 0), image);

    EXPECT_EQ(GlobalFunction::getAFlipImage(image, 0).pixel(0, 0), qRgb(0, 255, 0));
    // Mode 1 leaves the left pixel in place. On a picture of one row, a flip from top to bottom
    // changes nothing.
    EXPECT_EQ(GlobalFunction::getAFlipImage(image, 1).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(GlobalFunction::getAFlipImage(image, 3), image);

    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(Qt::blue);
    const QImage turned = GlobalFunction::rotateImageByDegrees(square, 45);
    // A square of side 10 turned by 45 degrees spans its diagonal, about 14.14. The tolerance
    // covers rounding to whole pixels, and the corners the square does not reach stay transparent.
    EXPECT_NEAR(turned.width(), 10 * std::sqrt(2.0), 1.5);
    EXPECT_EQ(turned.pixelColor(turned.width() / 2, turned.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(turned.pixelColor(0, 0).alpha(), 0);
    EXPECT_TRUE(GlobalFunction::rotateImageByDegrees(QImage(), 30).isNull());

    // The rectangle is clipped to the picture: from x = 1 only one of its five columns exists, and
    // only one of its five rows. A rectangle wholly outside gives a null image.
    EXPECT_EQ(GlobalFunction::cropImageFromImage(image, QRect(1, 0, 5, 5)).size(), QSize(1, 1));
    EXPECT_TRUE(GlobalFunction::cropImageFromImage(image, QRect(5, 5, 2, 2)).isNull());
    EXPECT_EQ(GlobalFunction::scaleImageFromImage(square, 0.5).size(), QSize(5, 5));
    EXPECT_TRUE(GlobalFunction::scaleImageFromImage(square, -1).isNull());
    // resizeImage keeps the shape and does not enlarge: 10 x 10 stays as it is in 20 x 20 and
    // becomes 4 x 4 in 4 x 8.
    EXPECT_EQ(GlobalFunction::resizeImage(square, QSize(20, 20)).size(), QSize(10, 10));
    EXPECT_EQ(GlobalFunction::resizeImage(square, QSize(4, 8)).size(), QSize(4, 4));
    // getFitInSize does enlarge. The factors are 32 / 16 = 2 and 32 / 9 = 3.56, and the smaller
    // one gives 32 x 18.
    EXPECT_EQ(getFitInSize(QSizeF(16, 9), QSizeF(32, 32)), QSizeF(32, 18));
}

TEST(GlobalFunction, ColourTexts)
{
    EXPECT_EQ(GlobalFunction::hexColor(QColor(255, 128, 0)), "255,128,0");
    EXPECT_EQ(GlobalFunction::colorWithRGBString("255, 128,0"), QColor::fromRgbF(1.0f, 128 / 255.0f, 0.0f));
    // Anything but exactly three numbers gives an invalid colour, not a partly filled one.
    for (const char* bad : {"", "1,2", "a,b,c", "1,2,3,4"})
        EXPECT_FALSE(GlobalFunction::colorWithRGBString(bad).isValid()) << bad;
    EXPECT_EQ(GlobalFunction::deleteChar("a-b-c", "-"), "abc");
}

TEST(GlobalFunction, PackedColoursRoundTrip)
{
    // Red is the lowest byte, green counts 256 and blue 65536. This value therefore has full red
    // and blue and no green, and it comes out opaque although no alpha is packed.
    const QColor magenta = GlobalFunction::colorWithInt(255 + 255 * 65536);
    EXPECT_EQ((std::vector{magenta.redF(), magenta.greenF(), magenta.blueF(), magenta.alphaF()}),
              (std::vector{1.0f, 0.0f, 1.0f, 1.0f}));
    for (int packed : {255 + 255 * 65536, 0, 16777215, 1 + 2 * 256 + 3 * 65536, 127 + 200 * 256 + 254 * 65536})
        EXPECT_EQ(GlobalFunction::getColorInt(GlobalFunction::colorWithInt(packed)), packed) << packed;
    EXPECT_EQ(GlobalFunction::getColorInt(Qt::white), 16777215);
    // Components are cut, not rounded; alpha is dropped; other colour models are converted.
    EXPECT_EQ(GlobalFunction::getColorInt(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.2f)), 127 + 127 * 256 + 127 * 65536);
    // Hue 240 at full saturation and value is pure blue, so only the highest of the three bytes is
    // set.
    EXPECT_EQ(GlobalFunction::getColorInt(QColor::fromHsv(240, 255, 255)), 255 * 65536);
}

TEST(GlobalFunction, FilesAndPictures)
{
    const QString folder = testsupport::makeScratchFolder("pictures");
    // The upper-case extension is deliberate: the search for "png" below has to find this file
    // too.
    ASSERT_TRUE(redGreen().save(folder + "/a.PNG"));
    ASSERT_TRUE(redGreen().save(folder + "/b.bmp"));
    EXPECT_TRUE(GlobalFunction::convertImageToJPG(folder + "/b.bmp", folder + "/b.jpg"));
    EXPECT_EQ(QImageReader(folder + "/b.jpg").format(), "jpeg");
    EXPECT_FALSE(GlobalFunction::LoadImage(folder + "/b.bmp").isNull());
    EXPECT_TRUE(GlobalFunction::LoadImage(folder + "/missing.png").isNull());

    QStringList found = GlobalFunction::allFilesInDirectory(folder, {"png", "jpg"});
    // Sorted first, so the check does not depend on the order in which the folder is read.
    found.sort();
    EXPECT_EQ(found, QStringList({folder + "/a.PNG", folder + "/b.jpg"}));
    EXPECT_TRUE(GlobalFunction::allFilesInDirectory(folder + "/missing", {"png"}).isEmpty());

    // The callback paints two of the four columns. The others have to stay transparent, which
    // shows that the canvas starts out clear.
    const QImage drawn = GlobalFunction::CreateNewCGImageWithCALayer(
        QSize(4, 4), [](QPainter& painter) { painter.fillRect(0, 0, 2, 4, Qt::red); });
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(3, 0).alpha(), 0);
}
