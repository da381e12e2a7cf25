// SPDX-License-Identifier: GPL-3.0-or-later
// The converter the normalised producers' frames get (services/KeptConverter.h): every
// conversion it makes gives MLT's own pixels and frame properties, again with a kept scaler.

#include "RenderFixtures.h"

#include "engine/render/services/KeptConverter.h"

#include <framework/mlt.h>

#include <QByteArray>
#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

using namespace rendertest;

namespace {

struct Converted {
    QByteArray pixels;
    QByteArray alpha;
    int colorspace = 0;
    int fullRange = 0;
    int format = 0;
    bool operator==(const Converted&) const = default;
};

void PrintTo(const Converted& c, std::ostream* out)
{
    *out << "pixels " << c.pixels.size() << " " << qHash(c.pixels) << " alpha " << c.alpha.size() << " "
         << qHash(c.alpha) << " colorspace " << c.colorspace << " full " << c.fullRange << " format " << c.format;
}

struct Case {
    mlt_image_format from;
    mlt_image_format to;
    int width;
    int height;
    int colorspace;
    int fullRange;
    bool alphaMask;
};

QByteArray noise(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random() & 0xff);
    return bytes;
}

class KeptConverter : public RenderTest {
protected:
    void TearDown() override
    {
        mlt_producer_close(producer);
        mlt_profile_close(profile);
    }

    void useProfileColorspace(int colorspace)
    {
        mlt_producer_close(producer);
        mlt_profile_close(profile);
        profile = mlt_profile_init(nullptr);
        profile->colorspace = colorspace;
        producer = mlt_factory_producer(profile, "color", "red");
        ASSERT_NE(producer, nullptr);
    }

    // A frame of the producer holding `picture` in `format`, without a converter.
    mlt_frame frameWith(const QByteArray& picture, mlt_image_format format, int width, int height)
    {
        mlt_frame frame = nullptr;
        mlt_service_get_frame(MLT_PRODUCER_SERVICE(producer), &frame, 0);
        mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
        auto* image = static_cast<uint8_t*>(mlt_pool_alloc(int(picture.size())));
        std::memcpy(image, picture.constData(), picture.size());
        mlt_frame_set_image(frame, image, int(picture.size()), mlt_pool_release);
        mlt_properties_set_int(properties, "format", format);
        mlt_properties_set_int(properties, "width", width);
        mlt_properties_set_int(properties, "height", height);
        frame->convert_image = nullptr;
        return frame;
    }

    // A frame of the producer holding the case's picture (noise) after `filter`, converted by
    // the frame's converter.
    Converted convert(mlt_filter filter, const Case& c)
    {
        const int size = mlt_image_format_size(c.from, c.width, c.height, nullptr);
        mlt_frame frame = frameWith(noise(size, 1), c.from, c.width, c.height);
        mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
        auto* image = static_cast<uint8_t*>(mlt_properties_get_data(properties, "image", nullptr));
        if (c.alphaMask) {
            const int pixels = c.width * c.height;
            auto* alpha = static_cast<uint8_t*>(mlt_pool_alloc(pixels));
            std::memcpy(alpha, noise(pixels, 2).constData(), pixels);
            mlt_frame_set_alpha(frame, alpha, pixels, mlt_pool_release);
        }
        mlt_properties_set_int(properties, "colorspace", c.colorspace);
        mlt_properties_set_int(properties, "full_range", c.fullRange);
        mlt_filter_process(filter, frame);
        Converted converted;
        mlt_image_format format = c.from;
        if (frame->convert_image && frame->convert_image(frame, &image, &format, c.to) == 0) {
            converted.pixels = QByteArray(reinterpret_cast<const char*>(image),
                                          mlt_image_format_size(c.to, c.width, c.height, nullptr));
            int alphaSize = 0;
            if (const void* alpha = mlt_properties_get_data(properties, "alpha", &alphaSize))
                converted.alpha = QByteArray(reinterpret_cast<const char*>(alpha), alphaSize);
            converted.colorspace = mlt_properties_get_int(properties, "colorspace");
            converted.fullRange = mlt_properties_get_int(properties, "full_range");
            converted.format = format;
        }
        mlt_frame_close(frame);
        return converted;
    }

    // An RGBA picture converted to 4:2:2 for an encoder of 4:2:0 pictures (convertRepeatingChroma,
    // with the frame's format and colorspace after it) and by MLT's own converter; empty
    // pictures where a conversion failed.
    std::pair<Converted, QByteArray> convertForEncoder(const QByteArray& rgba, int width, int height)
    {
        Converted ours;
        mlt_frame frame = frameWith(rgba, mlt_image_rgba, width, height);
        auto* image = static_cast<uint8_t*>(mlt_properties_get_data(MLT_FRAME_PROPERTIES(frame), "image", nullptr));
        mlt_image_format format = mlt_image_rgba;
        if (mltservices::convertRepeatingChroma(frame, &image, &format) == 0) {
            ours.pixels = QByteArray(reinterpret_cast<const char*>(image), qsizetype{width} * height * 2);
            ours.colorspace = mlt_properties_get_int(MLT_FRAME_PROPERTIES(frame), "colorspace");
            ours.fullRange = mlt_properties_get_int(MLT_FRAME_PROPERTIES(frame), "full_range");
            ours.format = format;
        }
        mlt_frame_close(frame);
        QByteArray mlts;
        frame = frameWith(rgba, mlt_image_rgba, width, height);
        image = static_cast<uint8_t*>(mlt_properties_get_data(MLT_FRAME_PROPERTIES(frame), "image", nullptr));
        format = mlt_image_rgba;
        mlt_filter stock = mlt_factory_filter(profile, "avcolor_space", nullptr);
        mlt_filter_process(stock, frame);
        if (frame->convert_image && frame->convert_image(frame, &image, &format, mlt_image_yuv422) == 0)
            mlts = QByteArray(reinterpret_cast<const char*>(image), qsizetype{width} * height * 2);
        mlt_frame_close(frame);
        mlt_filter_close(stock);
        return {ours, mlts};
    }

    mlt_profile profile = nullptr;
    mlt_producer producer = nullptr;
};

// RGBA pixels of `width` x `height`, row `y` of colour `rowColour(y)`.
template <typename RowColour>
QByteArray rgbaRows(int width, int height, RowColour rowColour)
{
    QByteArray pixels;
    for (int y = 0; y < height; ++y) {
        const QColor colour = rowColour(y);
        const char pixel[4] = {char(colour.red()), char(colour.green()), char(colour.blue()), char(255)};
        for (int x = 0; x < width; ++x)
            pixels.append(pixel, 4);
    }
    return pixels;
}

// The largest difference between two pictures' bytes (the size difference when they differ).
int largestDifference(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return int(std::abs(a.size() - b.size()));
    int largest = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i]))));
    return largest;
}

}  // namespace

TEST_F(KeptConverter, GivesMltsOwnPicturesAndPropertiesForEveryConversion)
{
    const mlt_image_format formats[] = {mlt_image_yuv420p, mlt_image_yuv422, mlt_image_rgba, mlt_image_rgb};
    const QSize sizes[] = {{64, 36}, {70, 42}};  // 70: rows of no multiple of 16 bytes
    for (const int profileColorspace : {601, 709}) {
        useProfileColorspace(profileColorspace);
        mlt_filter stock = mlt_factory_filter(profile, "avcolor_space", nullptr);
        mlt_filter normalise = mlt_factory_filter(profile, "editor_normalise", nullptr);
        ASSERT_TRUE(stock && normalise);
        mlt_properties_set(MLT_FILTER_PROPERTIES(normalise), "filters", "avcolor_space");
        for (const mlt_image_format from : formats) {
            for (const mlt_image_format to : formats) {
                for (const QSize size : sizes) {
                    for (const int colorspace : {601, 709, 240, 2020, 0}) {
                        for (const int fullRange : {0, 1}) {
                            const Case c{from, to, size.width(), size.height(), colorspace, fullRange, from != to};
                            SCOPED_TRACE(testing::Message()
                                         << mlt_image_format_name(from) << " to " << mlt_image_format_name(to) << " "
                                         << size.width() << "x" << size.height() << " colorspace " << colorspace
                                         << " full " << fullRange << " profile " << profileColorspace);
                            const Converted expected = convert(stock, c);
                            ASSERT_FALSE(expected.pixels.isEmpty());
                            EXPECT_EQ(convert(normalise, c), expected);
                            EXPECT_EQ(convert(normalise, c), expected);  // with the kept scaler
                        }
                    }
                }
            }
        }
        mlt_filter_close(normalise);
        mlt_filter_close(stock);
    }
}

// A composite (RGBA) reaches an encoder of 4:2:0 pictures as 4:2:2 in the profile's YUV matrix,
// limited range: a plain colour as MLT converts it, within a level.
TEST_F(KeptConverter, GivesAnEncoderAPlainRgbaColourAsMltConvertsIt)
{
    const QColor colours[] = {Qt::black,           Qt::white,          Qt::red,
                              Qt::green,           Qt::blue,           QColor(128, 128, 128),
                              QColor(255, 128, 0), QColor(30, 200, 90)};
    for (const int profileColorspace : {601, 709, 240}) {
        useProfileColorspace(profileColorspace);
        for (const QColor& colour : colours) {
            SCOPED_TRACE(testing::Message() << colour.name().toStdString() << " profile " << profileColorspace);
            const auto [ours, mlts] = convertForEncoder(rgbaRows(64, 36, [&](int) { return colour; }), 64, 36);
            ASSERT_FALSE(mlts.isEmpty());
            EXPECT_LE(largestDifference(ours.pixels, mlts), 1);
            EXPECT_EQ(ours.format, mlt_image_yuv422);
            EXPECT_EQ(ours.colorspace, profileColorspace);
            EXPECT_EQ(ours.fullRange, 0);
        }
    }
}

// Each two lines of the 4:2:2 picture carry the same chroma, that of their pixels' mean, so an
// encoder's mean of each two chroma lines gives it back: red and blue rows in turn give purple
// on both lines, where MLT's interpolated chroma differs from line to line. A picture of odd
// size is left to MLT's converter.
TEST_F(KeptConverter, GivesAnEncoderTheChromaOfEachTwoRgbaLinesOnBoth)
{
    useProfileColorspace(709);
    const int width = 64, height = 36;
    const auto [ours, mlts] = convertForEncoder(
        rgbaRows(width, height, [](int y) { return y % 2 ? QColor(Qt::blue) : QColor(Qt::red); }), width, height);
    const auto [purple, unused] =
        convertForEncoder(rgbaRows(width, height, [](int) { return QColor(128, 0, 128); }), width, height);
    ASSERT_EQ(ours.pixels.size(), width * height * 2);
    const auto chromaOf = [&](const QByteArray& picture, int row) {  // U and V at the middle of a line
        const qsizetype at = qsizetype{row} * width * 2 + width;
        return std::pair{int(uint8_t(picture[at + 1])), int(uint8_t(picture[at + 3]))};
    };
    for (int row = 0; row < height; ++row) {
        const auto [u, v] = chromaOf(ours.pixels, row);
        const auto [purpleU, purpleV] = chromaOf(purple.pixels, row);
        EXPECT_LE(std::abs(u - purpleU), 1) << "row " << row;
        EXPECT_LE(std::abs(v - purpleV), 1) << "row " << row;
    }
    EXPECT_NE(chromaOf(mlts, 0), chromaOf(mlts, 1));
    EXPECT_TRUE(
        convertForEncoder(rgbaRows(63, 35, [](int) { return QColor(Qt::red); }), 63, 35).first.pixels.isEmpty());
}
