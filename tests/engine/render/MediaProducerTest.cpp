// SPDX-License-Identifier: GPL-3.0-or-later
// A media file's producer is made without opening the file (MLT opens it when a frame is first
// asked), so its length and its streams are worked out from the media list's check: it must be
// the length MLT's reader gives when it opens the file itself, for every container, and its
// pictures and sound the same, whichever frame is asked first. A picture file is read at its first frame
// too, and renders as MLT's picture reader renders it.

#include "RenderFixtures.h"

#include "engine/render/MltRuntime.h"
#include "engine/render/ResourceServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <mlt++/Mlt.h>

#include <QFileInfo>
#include <QImage>

#include <memory>
#include <ostream>
#include <vector>

using namespace rendertest;

namespace {

struct Container {
    const char* name;
    QStringList arguments;  // how ffmpeg makes it from the test pattern and the tone
};

// Lengths that are no whole number of frames, so that the rounding shows.
const Container kContainers[] = {
    {"clip.mp4", {"-t", "2.035", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}},
    {"clip.mov", {"-t", "1.99", "-c:v", "mpeg4", "-c:a", "pcm_s16le"}},
    {"clip.mkv", {"-t", "3.03", "-c:v", "ffv1", "-c:a", "flac"}},
    {"clip.ts", {"-t", "2.27", "-c:v", "mpeg2video", "-c:a", "mp2"}},
    {"clip.webm", {"-t", "1.51", "-c:v", "libvpx", "-deadline", "realtime", "-c:a", "libopus"}},
    // The picture is not the first stream: a DVD's program stream (AC-3 or MPEG sound) begins
    // with its navigation packets, and in the last one the sound comes first.
    {"title.vob", {"-t", "1.63", "-target", "pal-dvd"}},
    {"title_mp2.vob", {"-t", "1.12", "-target", "ntsc-dvd", "-c:a", "mp2", "-b:a", "192k"}},
    {"sound_first.mkv", {"-t", "1.47", "-map", "1:a", "-map", "0:v", "-c:v", "ffv1", "-c:a", "flac"}},
    {"tone.wav", {"-t", "2.061", "-vn"}},
    {"tone.mp3", {"-t", "1.317", "-vn"}},
};

void PrintTo(const Container& container, std::ostream* out)
{
    *out << container.name;
}

QString containerFile(const Container& container)
{
    return ffmpegFile(QString::fromLatin1(container.name),
                      QStringList{"-f", "lavfi", "-i", "testsrc2=s=160x90:r=25", "-f", "lavfi", "-i",
                                  "sine=frequency=440:sample_rate=48000", "-ac", "2"}
                          + container.arguments);
}

class MediaProducer : public RenderTest, public ::testing::WithParamInterface<Container> {};

// The frame at `position` of `producer`: its picture at 160 by 90 and its sound.
struct Rendered {
    QImage picture;
    std::vector<int16_t> sound;
};

Rendered renderedAt(Mlt::Producer& producer, int position)
{
    producer.seek(position);
    const std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    Rendered rendered;
    mlt_image_format format = mlt_image_rgba;
    int width = 160, height = 90;
    if (const uint8_t* image = frame->get_image(format, width, height); image && format == mlt_image_rgba)
        rendered.picture = QImage(image, width, height, QImage::Format_RGBA8888).copy();
    mlt_audio_format soundFormat = mlt_audio_s16;
    int frequency = 48000, channels = 2, samples = 1920;
    if (const auto* sound = static_cast<const int16_t*>(frame->get_audio(soundFormat, frequency, channels, samples)))
        rendered.sound.assign(sound, sound + std::ptrdiff_t{samples} * channels);
    return rendered;
}

TEST_P(MediaProducer, IsAsLongAndRendersTheSameAsTheFileOpenedAtOnce)
{
    const QString path = containerFile(GetParam());
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    // The reader that opens the file when it is made, with the same normalising filters.
    const std::unique_ptr<Mlt::Producer> reader = render::ResourceServices::normalised(*profile, "avformat", path);
    ASSERT_TRUE(reader);
    render::ResourceServices services(*profile);
    const std::shared_ptr<Mlt::Producer> made =
        services.producer(fileResource(path).get(), render::ResourceServices::Streams::Both);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->get_length(), reader->get_length());
    EXPECT_EQ(made->get_out(), reader->get_out());

    // The last frame first (the deferred open then seeks), then the first and the middle.
    const int length = reader->get_length();
    for (const int position : {length - 1, 0, length / 2}) {
        const Rendered expected = renderedAt(*reader, position);
        const Rendered actual = renderedAt(*made, position);
        EXPECT_TRUE(GetParam().arguments.contains("-vn") || !expected.picture.isNull()) << "frame " << position;
        EXPECT_FALSE(expected.sound.empty()) << "frame " << position;
        EXPECT_EQ(actual.picture, expected.picture) << "frame " << position;
        EXPECT_EQ(actual.sound, expected.sound) << "frame " << position;
    }
}

// True while MLT keeps `producer`'s media reader open (its file and decoders), false once it
// closed it to make room for others (it opens it again on the next frame asked).
bool readerKeptOpen(Mlt::Producer& producer)
{
    mlt_cache_item item = mlt_service_cache_get(producer.get_service(), "producer_avformat");
    const bool open = mlt_cache_item_data(item, nullptr) != nullptr;
    mlt_cache_item_close(item);
    return open;
}

// A frame of a timeline asks each of its streams at once: here six files, each read apart for
// its pictures and its sound, frame after frame. Every reader keeps its decoder from one frame
// to the next instead of being closed and opened again.
class MediaReaders : public RenderTest {};

TEST_F(MediaReaders, TwelvePlayingAtOnceStayOpen)
{
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services(*profile);
    std::vector<std::shared_ptr<Mlt::Producer>> readers;
    for (const char* colour : {"red", "green", "blue", "yellow", "white", "gray"}) {
        const ComPtr<INLEResource> file = fileResource(mediaFile(QString::fromLatin1(colour), 440));
        for (const auto streams :
             {render::ResourceServices::Streams::Picture, render::ResourceServices::Streams::Sound})
            readers.push_back(services.producer(file.get(), streams));
    }
    for (int position = 0; position < 3; ++position) {
        for (const std::shared_ptr<Mlt::Producer>& reader : readers) {
            ASSERT_TRUE(reader);
            renderedAt(*reader, position);
        }
    }
    for (std::size_t index = 0; index < readers.size(); ++index)
        EXPECT_TRUE(readerKeptOpen(*readers[index])) << "reader " << index;
}

// Pictures as users import them: opaque and translucent PNG, JPEG.
const Container kPictures[] = {
    {"opaque.png", {"-frames:v", "1"}},
    {"translucent.png", {"-vf", "format=rgba,colorchannelmixer=aa=0.5", "-frames:v", "1"}},
    {"photo.jpg", {"-frames:v", "1"}},
};

ComPtr<INLEResource> pictureResource(const QString& path)
{
    return enginetest::makeResource(NLE_RESOURCE_IMAGE, path, 5000, QFileInfo(path).baseName());
}

class PictureProducer : public RenderTest, public ::testing::WithParamInterface<Container> {};

TEST_P(PictureProducer, RendersAsThePictureReader)
{
    const QString path = ffmpegFile(QString::fromLatin1(GetParam().name),
                                    QStringList{"-f", "lavfi", "-i", "testsrc2=s=200x120:r=25"} + GetParam().arguments);
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    const std::unique_ptr<Mlt::Producer> reader = render::ResourceServices::normalised(*profile, "pixbuf", path);
    ASSERT_TRUE(reader);
    render::ResourceServices services(*profile);
    const std::shared_ptr<Mlt::Producer> made =
        services.producer(pictureResource(path).get(), render::ResourceServices::Streams::Picture);
    ASSERT_TRUE(made);
    reader->set("length", made->get_length());
    reader->set("out", made->get_out());
    for (const int position : {40, 0, made->get_out()}) {
        const QImage expected = renderedAt(*reader, position).picture;
        ASSERT_FALSE(expected.isNull()) << "frame " << position;
        EXPECT_EQ(renderedAt(*made, position).picture, expected) << "frame " << position;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureProducer, ::testing::ValuesIn(kPictures), [](const auto& info) {
    return QString::fromLatin1(info.param.name).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
});

// Making a picture's producer reads nothing of the picture: a graph of many pictures is built
// without decoding them. Shown here by a file that changes after its producer was made: its
// first frame shows the picture the file holds then.
TEST_F(RenderTest, APictureIsReadAtItsFirstFrame)
{
    const QString path = testsupport::makeScratchFolder(QStringLiteral("later")) + QStringLiteral("/later.png");
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services(*profile);
    const std::shared_ptr<Mlt::Producer> made =
        services.producer(pictureResource(path).get(), render::ResourceServices::Streams::Picture);
    ASSERT_TRUE(made);

    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path));
    const QImage shown = renderedAt(*made, 0).picture;
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(80, 45), QColor(Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(Containers, MediaProducer, ::testing::ValuesIn(kContainers), [](const auto& info) {
    return QString::fromLatin1(info.param.name).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
});

// Counts the filters MLT makes while it lives.
class MadeFilters {
public:
    MadeFilters() { mlt_events_listen(mlt_factory_event_object(), this, "filter-create-done", made); }
    ~MadeFilters() { mlt_events_disconnect(mlt_factory_event_object(), this); }
    MadeFilters(const MadeFilters&) = delete;
    MadeFilters& operator=(const MadeFilters&) = delete;
    int count() const { return _count; }

private:
    static void made(mlt_properties, void* self, mlt_event_data) { ++static_cast<MadeFilters*>(self)->_count; }
    int _count = 0;
};

// The same producer with the normalisers `made` holds attached to it at once, as MLT's loader
// attaches them.
std::unique_ptr<Mlt::Producer> attachedAtOnce(Mlt::Profile& profile, Mlt::Producer& made, const QString& path)
{
    auto producer = std::make_unique<Mlt::Producer>(profile, "avformat", path.toUtf8().constData());
    const std::unique_ptr<Mlt::Filter> normalise(made.filter(0));
    for (const QString& step : QString::fromUtf8(normalise->get("filters")).split(QLatin1Char(' '))) {
        const QByteArray service = step.section(QLatin1Char(':'), 0, 0).toUtf8();
        const QByteArray argument = step.section(QLatin1Char(':'), 1).toUtf8();
        Mlt::Filter filter(profile, service.constData(), argument.isEmpty() ? nullptr : argument.constData());
        if (filter.is_valid())
            producer->attach(filter);
    }
    return producer;
}

}  // namespace

// A graph holds hundreds of media producers and renders few of them at a time: a producer
// makes its normalising filters when its first frame is asked, not when it is made, and its
// frames are those of the same filters attached at once, interlaced pictures too (their
// deinterlacer asks the producer for the frames around).
TEST_F(RenderTest, AMediaFileMakesItsNormalisersAtItsFirstFrame)
{
    const QStringList pattern{"-f", "lavfi", "-i", "testsrc2=s=160x90:r=50", "-f", "lavfi", "-i", "sine", "-ac", "2"};
    const QStringList interlaced{
        "-t", "2", "-vf", "tinterlace=interleave_top", "-flags", "+ilme+ildct", "-c:v", "mpeg2video", "-c:a", "mp2"};
    const QString path = ffmpegFile(QStringLiteral("interlaced.ts"), pattern + interlaced);
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services(*profile);
    MadeFilters made;
    const std::shared_ptr<Mlt::Producer> producer =
        services.producer(fileResource(path).get(), render::ResourceServices::Streams::Both);
    ASSERT_TRUE(producer);
    EXPECT_EQ(made.count(), 1);  // "editor_normalise" alone
    const std::unique_ptr<Mlt::Producer> reference = attachedAtOnce(*profile, *producer, path);
    for (const int position : {0, 20, 7}) {
        const Rendered expected = renderedAt(*reference, position);
        const Rendered actual = renderedAt(*producer, position);
        ASSERT_FALSE(expected.picture.isNull()) << "frame " << position;
        EXPECT_EQ(actual.picture, expected.picture) << "frame " << position;
        EXPECT_EQ(actual.sound, expected.sound) << "frame " << position;
    }
}
