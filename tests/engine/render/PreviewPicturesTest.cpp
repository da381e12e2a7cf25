// SPDX-License-Identifier: GPL-3.0-or-later
// A player's and an export's media pictures: converted and scaled in one pass by
// "editor_preview_scale" ("editor_export_scale"), with no picture cache in the decoder, against
// the exact pictures the program shows; an encoder's pictures keep the media's own chroma lines.

#include "RenderFixtures.h"

#include "engine/render/FrameTime.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/ProducerFrames.h"
#include "engine/render/ResourceServices.h"

#include <gtest/gtest.h>

#include <QDir>

#include <mlt++/Mlt.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace rendertest;
using Pictures = render::ResourceServices::Pictures;

namespace {

class PreviewPictures : public RenderTest {
protected:
    // The producer `services` gives for a 2 s video file.
    std::shared_ptr<Mlt::Producer> producerOf(render::ResourceServices& services, const QString& path)
    {
        std::shared_ptr<Mlt::Producer> made =
            services.producer(fileResource(path).get(), render::ResourceServices::Streams::Picture);
        EXPECT_TRUE(made && made->is_valid());
        return made;
    }

    // The services of the normalisers `producer` makes (services/NormaliseFilter.h), in their order.
    std::vector<QString> filterServices(Mlt::Producer& producer)
    {
        std::vector<QString> services;
        for (int index = 0; index < producer.filter_count(); ++index) {
            const std::unique_ptr<Mlt::Filter> filter(producer.filter(index));
            for (const QString& step : QString::fromUtf8(filter->get("filters")).split(QLatin1Char(' ')))
                services.push_back(step.section(QLatin1Char(':'), 0, 0));
        }
        return services;
    }

    // The threads a decoder of `services` starts for the first picture of an H.264 file, once
    // another decoder has made a first picture (MLT's own threads are then there).
    int decoderThreads(render::ResourceServices& services)
    {
        const QStringList encode{"-f", "lavfi", "-i", "testsrc2=s=320x180:r=25:d=1", "-c:v", "libx264"};
        EXPECT_TRUE(firstPicture(exact, ffmpegFile(QStringLiteral("threads-1.mp4"), encode)));
        const int before = threadCount();
        EXPECT_TRUE(firstPicture(services, ffmpegFile(QStringLiteral("threads-2.mp4"), encode)));
        return threadCount() - before;
    }

    bool firstPicture(render::ResourceServices& services, const QString& path)
    {
        const std::shared_ptr<Mlt::Producer> producer = producerOf(services, path);
        std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
        mlt_image_format format = mlt_image_yuv420p;
        int width = 0, height = 0;
        return frame->get_image(format, width, height) != nullptr;
    }

    static int threadCount()
    {
        return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    }

    std::unique_ptr<Mlt::Profile> profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices exact{*profile, Pictures::Exact};
    render::ResourceServices preview{*profile, Pictures::Preview};
};

// The largest difference of any channel between two pictures of one size, and the mean one,
// over areas a tenth of the pictures wide and high: the two scalers sample fine stripes at
// slightly different places, but the colours they give an area must agree.
struct Difference {
    int largest = 0;
    double mean = 0.0;
};

Difference areaDifferenceOf(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return {255, 255.0};
    const auto areas = [](const QImage& picture) {
        return picture.scaled(picture.size() / 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888);
    };
    const QImage left = areas(a);
    const QImage right = areas(b);
    Difference difference;
    long long sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width() * 4; ++x) {
            const int channel = std::abs(int(left.constScanLine(y)[x]) - int(right.constScanLine(y)[x]));
            difference.largest = std::max(difference.largest, channel);
            sum += channel;
        }
    }
    difference.mean = double(sum) / (left.width() * left.height() * 4);
    return difference;
}

// The picture at `time` as a dissolve asks it, in YUV 4:2:2 at `size`, then converted to RGBA
// by the frame's converter.
QImage dissolvePicture(Mlt::Producer& producer, int64_t time, QSize size)
{
    producer.seek(int(render::frameAtTime(time)));
    const std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    frame->set("consumer.rescale", "bilinear");
    mlt_image_format format = mlt_image_yuv422;
    int width = size.width();
    int height = size.height();
    auto* image = const_cast<uint8_t*>(frame->get_image(format, width, height));
    mlt_frame converted = frame->get_frame();
    if (!image || format != mlt_image_yuv422 || QSize(width, height) != size || !converted->convert_image
        || converted->convert_image(converted, &image, &format, mlt_image_rgba) != 0)
        return {};
    return QImage(image, width, height, qsizetype{width} * 4, QImage::Format_RGBA8888).copy();
}

}  // namespace

TEST_F(PreviewPictures, APlayersMediaFileHasThePreviewScalerAndNoPictureCache)
{
    const QString path = gradientFile();
    const std::shared_ptr<Mlt::Producer> played = producerOf(preview, path);
    const std::shared_ptr<Mlt::Producer> exported = producerOf(exact, path);
    EXPECT_EQ(played->get_int("noimagecache"), 1);
    EXPECT_EQ(exported->get_int("noimagecache"), 0);
    // The same normalisers, the scaler replaced.
    std::vector<QString> normalisers = filterServices(*exported);
    EXPECT_EQ(std::count(normalisers.begin(), normalisers.end(), QStringLiteral("swscale")), 1);
    std::replace(normalisers.begin(), normalisers.end(), QStringLiteral("swscale"),
                 QStringLiteral("editor_preview_scale"));
    EXPECT_EQ(filterServices(*played), normalisers);
}

// An export runs several decoders beside its render threads and the encoder's: each decodes
// on the thread asking it for a picture, not on FFmpeg's one per processor and one more (each
// holding pictures).
TEST_F(PreviewPictures, AnExportsDecoderStartsNoThreads)
{
    render::ResourceServices exporting{*profile, Pictures::Export};
    EXPECT_EQ(decoderThreads(exporting), 0);
}

TEST_F(PreviewPictures, AreTheExactPicturesAtTheMediasSizeAndCloseToThemWhenScaled)
{
    // Fine stripes and gradients (544 by 306) and a checkerboard of 4 pixel squares: colour and
    // scaling errors show in both.
    for (const QString& path : {gradientFile(), checkerFile()}) {
        SCOPED_TRACE(path.toStdString());
        const std::shared_ptr<Mlt::Producer> played = producerOf(preview, path);
        const std::shared_ptr<Mlt::Producer> exported = producerOf(exact, path);
        for (int64_t time : {0, 1000}) {
            const QImage own = render::ProducerFrames::pictureAt(*played, time, QSize(544, 306));
            EXPECT_EQ(own, render::ProducerFrames::pictureAt(*exported, time, QSize(544, 306)));
            for (const QSize size : {QSize(272, 153), QSize(160, 90), QSize(640, 360)}) {
                const Difference difference =
                    areaDifferenceOf(render::ProducerFrames::pictureAt(*played, time, size),
                                     render::ProducerFrames::pictureAt(*exported, time, size));
                EXPECT_LT(difference.mean, 2.5) << size.width() << "x" << size.height();
                EXPECT_LT(difference.largest, 12) << size.width() << "x" << size.height();
                const Difference dissolved =
                    areaDifferenceOf(dissolvePicture(*played, time, size), dissolvePicture(*exported, time, size));
                EXPECT_LT(dissolved.mean, 2.5) << "YUV 4:2:2 " << size.width() << "x" << size.height();
                EXPECT_LT(dissolved.largest, 12) << "YUV 4:2:2 " << size.width() << "x" << size.height();
            }
        }
    }
}

// An export's pictures of a media file decoded as 4:2:0 YUV are converted (and scaled) from the
// decoded picture in one pass at every size, the media's own too, on libswscale's vectorised
// path: the colours of every area are those of the exact pictures. Those of other media (here
// planar RGB, which would lose colour through YUV) are the exact pictures.
TEST_F(PreviewPictures, AnExportsPicturesAreCloseToTheExactOnesAtEverySize)
{
    render::ResourceServices exporting{*profile, Pictures::Export};
    const QString yuv = ffmpegFile(QStringLiteral("testsrc-yuv420p.mkv"),
                                   {"-f", "lavfi", "-i", "testsrc2=s=544x306:r=25:d=2,format=yuv420p", "-c:v", "ffv1"});
    const QString rgb = gradientFile();
    std::vector<QString> normalisers = filterServices(*producerOf(exact, yuv));
    std::replace(normalisers.begin(), normalisers.end(), QStringLiteral("swscale"),
                 QStringLiteral("editor_export_scale"));
    EXPECT_EQ(filterServices(*producerOf(exporting, yuv)), normalisers);
    // At the media's size the colours come from the export's scaler, not the reader's conversion.
    EXPECT_NE(render::ProducerFrames::pictureAt(*producerOf(exporting, yuv), 0, QSize(544, 306)),
              render::ProducerFrames::pictureAt(*producerOf(exact, yuv), 0, QSize(544, 306)));
    const QSize sizes[] = {QSize(544, 306), QSize(272, 153), QSize(640, 360)};
    for (const QString& path : {yuv, checkerFile()}) {
        SCOPED_TRACE(path.toStdString());
        const std::shared_ptr<Mlt::Producer> exported = producerOf(exporting, path);
        const std::shared_ptr<Mlt::Producer> shown = producerOf(exact, path);
        for (int64_t time : {0, 1000}) {
            for (const QSize size : sizes) {
                const Difference difference = areaDifferenceOf(render::ProducerFrames::pictureAt(*exported, time, size),
                                                               render::ProducerFrames::pictureAt(*shown, time, size));
                EXPECT_LT(difference.mean, 2.5) << size.width() << "x" << size.height();
                EXPECT_LT(difference.largest, 12) << size.width() << "x" << size.height();
            }
        }
    }
    const std::shared_ptr<Mlt::Producer> exported = producerOf(exporting, rgb);
    const std::shared_ptr<Mlt::Producer> shown = producerOf(exact, rgb);
    for (const QSize size : sizes) {
        EXPECT_EQ(render::ProducerFrames::pictureAt(*exported, 1000, size),
                  render::ProducerFrames::pictureAt(*shown, 1000, size))
            << "planar RGB at " << size.width() << "x" << size.height();
    }
}

// An encoder of 4:2:0 pictures asks for 4:2:2 and halves the chroma again (the mean of each two
// lines): through "editor_encoder_picture" a 4:2:0 picture reaches it with each chroma line
// repeated, so its own chroma comes back. Stripes a chroma line high, blue and red in turn, stay
// apart; chroma lines interpolated between them would be purple.
TEST_F(PreviewPictures, AnEncodersPicturesRepeatTheMediasOwnChromaLines)
{
    render::ResourceServices exporting{*profile, Pictures::Export};
    // Blue where Y / 2 is even, red where it is odd.
    const QString pattern = QStringLiteral("color=black:s=320x180:r=25:d=1,format=rgb24,"
                                           "geq=r='255*mod(floor(Y/2),2)':g=0:b='255-255*mod(floor(Y/2),2)',"
                                           "format=yuv420p");
    const QString stripes =
        ffmpegFile(QStringLiteral("chroma-stripes.mkv"), {"-f", "lavfi", "-i", pattern, "-c:v", "ffv1"});
    const std::shared_ptr<Mlt::Producer> producer = producerOf(exporting, stripes);
    Mlt::Filter encoderPicture(*profile, "editor_encoder_picture");
    ASSERT_TRUE(encoderPicture.is_valid());
    producer->attach(encoderPicture);
    const std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
    mlt_image_format format = mlt_image_yuv422;
    int width = 320, height = 180;
    uint8_t* image = nullptr;
    ASSERT_EQ(mlt_frame_get_image(frame->get_frame(), &image, &format, &width, &height, 0), 0);
    ASSERT_EQ(format, mlt_image_yuv422);
    ASSERT_EQ(QSize(width, height), QSize(320, 180));
    const auto chroma = [&](int row) {  // U and V at the middle of a line (Y U Y V)
        const uint8_t* pixels = image + std::ptrdiff_t{row} * width * 2 + width;
        return std::pair{int(pixels[1]), int(pixels[3])};
    };
    for (int line = 0; line < height / 2; ++line) {
        EXPECT_EQ(chroma(2 * line), chroma(2 * line + 1)) << "chroma line " << line;
        const auto [u, v] = chroma(2 * line);
        EXPECT_GT(line % 2 ? v - u : u - v, 60) << "chroma line " << line << ": U " << u << ", V " << v;
    }
}

// A frame's picture asked again (a graph rebuilt after an edit asks for the frame it showed) is
// the one made before, kept by the scaler, not decoded again: it is what a fresh decoder makes
// of that frame, at the size asked, and another file's frame at the same place is its own.
TEST_F(PreviewPictures, AFrameAskedAgainIsWhatAFreshDecoderMakesOfIt)
{
    // Every frame different, one key frame in the file.
    const QStringList encode{"-f", "lavfi", "-i", "testsrc2=s=320x180:r=25:d=2", "-c:v", "libx264", "-g", "100"};
    const QString moving = ffmpegFile(QStringLiteral("one-key-frame.mp4"), encode);
    const QString other = gradientFile();
    const QSize small(160, 90), large(272, 153);
    const std::shared_ptr<Mlt::Producer> played = producerOf(preview, moving);
    const std::shared_ptr<Mlt::Producer> otherPlayed = producerOf(preview, other);
    const QImage first = render::ProducerFrames::pictureAt(*played, 1200, small);
    const QImage next = render::ProducerFrames::pictureAt(*played, 1240, small);
    ASSERT_NE(first, next);
    const QImage otherFirst = render::ProducerFrames::pictureAt(*otherPlayed, 1200, small);

    render::ResourceServices fresh{*profile, Pictures::Preview};
    const std::shared_ptr<Mlt::Producer> freshPlayed = producerOf(fresh, moving);
    ASSERT_NE(freshPlayed, played);
    const std::shared_ptr<Mlt::Producer> freshOther = producerOf(fresh, other);
    for (const QSize size : {small, large}) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(render::ProducerFrames::pictureAt(*played, 1200, size),
                  render::ProducerFrames::pictureAt(*freshPlayed, 1200, size));
        EXPECT_EQ(render::ProducerFrames::pictureAt(*otherPlayed, 1200, size),
                  render::ProducerFrames::pictureAt(*freshOther, 1200, size));
    }
    EXPECT_EQ(render::ProducerFrames::pictureAt(*played, 1200, small), first);
    EXPECT_EQ(render::ProducerFrames::pictureAt(*otherPlayed, 1200, small), otherFirst);
}
