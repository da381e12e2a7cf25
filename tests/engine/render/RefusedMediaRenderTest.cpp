// SPDX-License-Identifier: GPL-3.0-or-later
// Files a project may name as media that the media list refuses: an MLT XML graph given as a
// picture, an HLS playlist given as a video, and a join of DVD title files. Loaded from a
// project file, they render as black and silence, like a missing file; MLT's loader would have
// shown what they point at.

#include "RenderFixtures.h"

#include "MediaFixtures.h"

#include "engine/media/MediaFile.h"
#include "engine/render/MltRuntime.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <mlt++/Mlt.h>

#include <QFile>
#include <QProcess>

#include <memory>

using namespace rendertest;

namespace {

QString writeFile(const QString& name, const QByteArray& content)
{
    QString path = testsupport::makeScratchFolder(QStringLiteral("refused-media")) + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    return path;
}

// An MLT graph of ten seconds of red.
QString graphAsPicture()
{
    return writeFile(
        QStringLiteral("graph.mlt"),
        "<?xml version=\"1.0\"?>\n<mlt><producer id=\"red\"><property name=\"mlt_service\">color</property>"
        "<property name=\"resource\">red</property><property name=\"length\">250</property></producer>"
        "<playlist id=\"main\"><entry producer=\"red\" in=\"0\" out=\"249\"/></playlist></mlt>\n");
}

// A playlist of one red segment with a tone, read through FFmpeg's HLS demuxer.
QString playlistAsVideo()
{
    const QString segment = testsupport::makeScratchFolder(QStringLiteral("refused-media")) + QStringLiteral("/red.ts");
    EXPECT_EQ(QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", mediaFile("red", 440), "-c:v",
                                                           "mpeg2video", "-c:a", "mp2", segment}),
              0);
    return writeFile(QStringLiteral("list.m3u8"), "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n"
                                                      + segment.toUtf8() + "\n#EXT-X-ENDLIST\n");
}

// What MLT's loader makes of the file: the colour of its picture at frame 10.
QColor loaderColour(const QString& path)
{
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    Mlt::Producer producer(*profile, path.toUtf8().constData());
    if (!producer.is_valid())
        return {};
    producer.seek(10);
    std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    mlt_image_format format = mlt_image_rgba;
    int width = 160, height = 90;
    const uint8_t* image = frame->get_image(format, width, height);
    return image && format == mlt_image_rgba ? QColor(image[0], image[1], image[2]) : QColor();
}

class RefusedMediaRender : public RenderTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RefusedMediaRender, RendersBlackAndSilentAfterALoad)
{
    const int32_t kind = GetParam();
    const QString path = GetParam() == NLE_RESOURCE_IMAGE ? graphAsPicture() : playlistAsVideo();
    ASSERT_TRUE(near(loaderColour(path), Qt::red)) << "the file is no trap: MLT's loader does not show it red";

    const auto resource = enginetest::makeResource(kind, path, 2000);
    const bool still = kind == NLE_RESOURCE_IMAGE;
    timeline.addClip(timeline.main.get(), still ? NLE_CLIP_IMAGE : NLE_CLIP_VIDEO, resource.get(), 0);
    if (!still)
        timeline.addClip(timeline.linkedSound.get(), NLE_CLIP_AUDIO, resource.get(), 0);
    const QString project =
        testsupport::makeScratchFolder(QStringLiteral("refused-project")) + QStringLiteral("/p.xml");
    ASSERT_EQ(enginetest::saveProgram(timeline.program.get(), project), NLE_OK);
    Timeline loaded;
    ASSERT_EQ(enginetest::loadProgram(loaded.program.get(), project), NLE_OK);

    const QImage picture = timelinePicture(loaded.program.get(), 400);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(near(colourAt(picture, 0.5, 0.5), Qt::black));
    EXPECT_EQ(loudness(timelineSound(loaded.program.get(), 400, 200)), 0.0);
}

INSTANTIATE_TEST_SUITE_P(GraphAsPictureAndPlaylistAsVideo, RefusedMediaRender,
                         ::testing::Values(NLE_RESOURCE_IMAGE, NLE_RESOURCE_VIDEO));

// The renderer joins a DVD title set's title files itself; a project that names such a join
// (or any other protocol) as its media path names no file, and gets black. The title set's
// first title file plays the whole title.
TEST_F(RenderTest, AJoinOfTitleFilesIsPlayedOnlyFromTheFirstTitleFile)
{
    const QString dvd = enginetest::splitTitleSet();
    ASSERT_FALSE(dvd.isEmpty());
    const QString first = dvd + QStringLiteral("/VTS_01_1.VOB");
    const QString join = QString::fromUtf8(engine::MediaFile::inputUrl(first));
    ASSERT_TRUE(join.startsWith(QStringLiteral("concat:")));
    timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, fileResource(join, 6000).get(), 0);
    timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, fileResource(first, 6000).get(), 6000);
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 5000), 0.5, 0.5), Qt::black));
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 6000 + 5000), 0.5, 0.5), Qt::blue));
}

}  // namespace
