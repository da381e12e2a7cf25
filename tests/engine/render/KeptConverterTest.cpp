// SPDX-License-Identifier: GPL-3.0-or-later
// The converter the normalised producers' frames get (services/KeptConverter.h): every
// conversion it makes gives MLT's own pixels and frame properties, again with a kept scaler.

#include "RenderFixtures.h"

#include <framework/mlt.h>

#include <QByteArray>

#include <cstring>
#include <random>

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

    // A frame of the producer holding the case's picture (noise) after `filter`, converted by
    // the frame's converter.
    Converted convert(mlt_filter filter, const Case& c)
    {
        mlt_frame frame = nullptr;
        mlt_service_get_frame(MLT_PRODUCER_SERVICE(producer), &frame, 0);
        mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
        const int size = mlt_image_format_size(c.from, c.width, c.height, nullptr);
        auto* image = static_cast<uint8_t*>(mlt_pool_alloc(size));
        std::memcpy(image, noise(size, 1).constData(), size);
        mlt_frame_set_image(frame, image, size, mlt_pool_release);
        if (c.alphaMask) {
            const int pixels = c.width * c.height;
            auto* alpha = static_cast<uint8_t*>(mlt_pool_alloc(pixels));
            std::memcpy(alpha, noise(pixels, 2).constData(), pixels);
            mlt_frame_set_alpha(frame, alpha, pixels, mlt_pool_release);
        }
        mlt_properties_set_int(properties, "format", c.from);
        mlt_properties_set_int(properties, "width", c.width);
        mlt_properties_set_int(properties, "height", c.height);
        mlt_properties_set_int(properties, "colorspace", c.colorspace);
        mlt_properties_set_int(properties, "full_range", c.fullRange);
        frame->convert_image = nullptr;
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

    mlt_profile profile = nullptr;
    mlt_producer producer = nullptr;
};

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
