// SPDX-License-Identifier: GPL-3.0-or-later
// A DVD the editor made, imported back as File > Add Video Files... imports it: the title file
// VTS_01_1.VOB read from its VIDEO_TS folder, the same bytes copied out as an .mpg (read
// directly too) and as a .vob (read through its repaired copy), show the project's pictures in
// the preview, in the media list's preview, in the thumbnail and in an export. The title lasts
// as long as the disc's information file says, to the frame; a copy, which has no information
// file, as long as its pictures. For both TV standards.

#include "DvdExportFixture.h"
#include "DvdFixtures.h"
#include "RenderFixtures.h"

#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/ITrack.h"
#include "engine/program/MediaStream.h"
#include "engine/render/StreamGraph.h"
#include "export/EncodeParamFill.h"
#include "export/ExportKeys.h"
#include "export/MediaConverterControl.h"
#include "export/MediaParameter.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/resources/CommonResource.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>

#include <cmath>

using namespace rendertest;

namespace {

constexpr int kConvertTimeoutMs = 120'000;
const QSize kPictureSize(160, 90);

struct Standard {
    const char* label;
    int tag;         // the TV pop-up's: 0 NTSC, 1 PAL
    double frameMs;  // one frame of the disc's pictures

    friend void PrintTo(const Standard& standard, std::ostream* out) { *out << standard.label; }
};

// What the project shows when: the fixture's red clip, then green, then blue.
struct Sight {
    int64_t time;
    QColor colour;
};
const Sight kSights[] = {{1000, QColor(255, 0, 0)}, {2500, QColor(0, 128, 0)}, {3500, QColor(0, 0, 255)}};

// The colour at two places of a picture must be the one shown: black or a grey checkerboard
// is not.
void expectColour(const QImage& picture, const QColor& colour, const std::string& where)
{
    for (const QPointF place : {QPointF(0.5, 0.5), QPointF(0.35, 0.3)}) {
        const QColor seen = colourAt(picture, place.x(), place.y());
        EXPECT_TRUE(near(seen, colour)) << where << " at " << place.x() << "," << place.y() << ": "
                                        << seen.name().toStdString() << " instead of " << colour.name().toStdString();
    }
}

// The pictures of the video file at `path`, counted by FFmpeg; -1 when it cannot count them.
int pictureCount(const QString& path)
{
    const QString count = dvdtest::runTool(
        QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v", "-count_packets", "-show_entries",
                                    "stream=nb_read_packets", "-of", "default=noprint_wrappers=1:nokey=1", path});
    bool number = false;
    const int pictures = count.section(QLatin1Char('\n'), 0, 0).toInt(&number);
    return number ? pictures : -1;
}

// The picture of the video file at `path` at `time`, decoded by FFmpeg at the picture size.
QImage filePicture(const QString& path, int64_t time)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-ss", QString::number(time / 1000.0), "-i", path, "-frames:v", "1", "-vf",
                  QStringLiteral("scale=%1:%2").arg(kPictureSize.width()).arg(kPictureSize.height()), "-f", "rawvideo",
                  "-pix_fmt", "rgb24", "-"});
    if (!ffmpeg.waitForFinished(kConvertTimeoutMs))
        return {};
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    const int line = kPictureSize.width() * 3;
    if (bytes.size() != qsizetype{line} * kPictureSize.height())
        return {};
    return QImage(reinterpret_cast<const uchar*>(bytes.constData()), kPictureSize.width(), kPictureSize.height(), line,
                  QImage::Format_RGB888)
        .copy();
}

class DvdRoundTrip : public dvdtest::DvdExportFixture, public ::testing::WithParamInterface<Standard> {
protected:
    void SetUp() override
    {
        DvdExportFixture::SetUp();
        const auto main = timeline().CommonTrackByType({TrackType::Video, 0});
        for (const auto& [colour, position] : {std::pair{"green", 2000}, std::pair{"blue", 3000}}) {
            const QString file = mediaFile(QString::fromLatin1(colour), 440, 1000);
            ComPtr<IClip> clip;
            ASSERT_EQ(timeline().service()->CreateClip(
                          NLEClipDescriptor{NLE_CLIP_VIDEO, fileResource(file, 1000).get()}, clip.put()),
                      NLE_OK);
            ASSERT_EQ(main->trackPointerValue()->AddClip(clip.get(), position), NLE_OK);
        }
    }
    void TearDown() override
    {
        timeline().releaseObjects();
        DvdExportFixture::TearDown();
    }

    static CommonTimeline& timeline() { return CommonTimeline::defaultCommonTimeline(); }

    // The project authored to a VIDEO_TS folder by the DVD page; empty when the export fails.
    QString authorDisc()
    {
        chooseOutput(DVDPageViewController::FolderOutput);
        page->labelField()->setText(QString::fromLatin1(GetParam().label));
        choose(page->tvSystemPopUp(), GetParam().tag);
        if (!exportAndWait())
            return {};
        return outputs + QLatin1Char('/') + QLatin1String(GetParam().label) + QStringLiteral("/VIDEO_TS");
    }

    // A fresh project with the media list, holding `path` imported as a main-track clip alone;
    // null when the import refuses it.
    ComPtr<IClip> importAlone(const QString& path)
    {
        timeline().initService();
        timeline().initNLEResourceLib();
        imported = timeline().createMediaResourceByFile(path, nullptr);
        if (!imported)
            return {};
        ComPtr<IClip> clip;
        if (timeline().service()->CreateClip(NLEClipDescriptor{NLE_CLIP_VIDEO, imported->resource()}, clip.put())
                != NLE_OK
            || timeline().CommonTrackByType({TrackType::Video, 0})->trackPointerValue()->AddClip(clip.get(), 0)
                   != NLE_OK)
            return {};
        return clip;
    }

    // The pictures of `stream` as a player's graph makes them.
    static std::shared_ptr<render::StreamGraph> previewGraph(IMediaStream* stream)
    {
        const auto* engineStream = dynamic_cast<engine::MediaStream*>(stream);
        return engineStream ? render::StreamGraph::separate(*engineStream, render::ResourceServices::Pictures::Preview)
                            : nullptr;
    }

    // The project exported to a small H.264 file at `path`; false when the conversion fails.
    bool exportProject(const QString& path)
    {
        bool ended = false, failed = false;
        auto& centre = platform::NotificationCenter::defaultCenter();
        const auto end = centre.addObserver(ConvertDidEndNotification, QVariant(),
                                            [&](const platform::Notification&) { ended = true; });
        const auto failure = centre.addObserver(ConvertDidFailedNotification, QVariant(),
                                                [&](const platform::Notification&) { failed = true; });
        const QVariantMap streams = timeline().timelineStream();
        MediaConverterControl control;
        control.setConverterStream(
            {MyPlayer::streamOf(streams, kVideoStreamKey), MyPlayer::streamOf(streams, kAudioStreamKey)});
        const MediaParameter record{
            "MP4 "_fcc, {"H264"_fcc, 320, 180, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
        control.start(path, convertMediaParameterToEncodeParam(record));
        testsupport::waitUntil([&] { return ended || failed; }, kConvertTimeoutMs);
        centre.removeObserver(end);
        centre.removeObserver(failure);
        return ended && !failed;
    }

    std::shared_ptr<CommonResource> imported;
};

TEST_P(DvdRoundTrip, ItsTitleShowsItsPicturesAndLastsItsOwnLength)
{
    const QString videoTs = authorDisc();
    ASSERT_FALSE(videoTs.isEmpty());
    const QString title = videoTs + QStringLiteral("/VTS_01_1.VOB");
    const std::optional<dvdtest::DiscAttributes> disc = dvdtest::readBackDisc(videoTs);
    ASSERT_TRUE(disc && disc->titleFrames > 0);
    const int pictures = pictureCount(title);
    ASSERT_GT(pictures, 0);

    const QString copies = folder(QStringLiteral("copies"));
    struct Import {
        const char* name;
        QString path;
        int frames;  // how long it lasts
        QString exported;
    };
    const Import imports[] = {
        {"from VIDEO_TS", title, disc->titleFrames, copies + QStringLiteral("/direct.mp4")},
        {"copied as .mpg", copies + QStringLiteral("/title.mpg"), pictures, copies + QStringLiteral("/mpg.mp4")},
        {"copied as .vob", copies + QStringLiteral("/title.vob"), pictures, copies + QStringLiteral("/vob.mp4")}};
    for (const Import& form : imports) {
        SCOPED_TRACE(form.name);
        if (form.path != title) {
            ASSERT_TRUE(QFile::copy(title, form.path));
        }
        const ComPtr<IClip> clip = importAlone(form.path);
        ASSERT_TRUE(clip);
        EXPECT_LT(std::abs(double(clip->GetDuration()) - form.frames * GetParam().frameMs), GetParam().frameMs / 2)
            << clip->GetDuration() << " ms against " << form.frames << " frames";
        expectColour(imported->image(), kSights[0].colour, "the thumbnail");

        const QVariantMap streams = timeline().timelineStream();
        const auto preview = previewGraph(MyPlayer::streamOf(streams, kVideoStreamKey));
        const auto listPreview = previewGraph(MyPlayer::streamOf(imported->resourceStream(), kVideoStreamKey));
        ASSERT_TRUE(preview && listPreview);
        ASSERT_TRUE(exportProject(form.exported));
        for (const Sight& sight : kSights) {
            const std::string at = std::to_string(sight.time) + " ms";
            expectColour(preview->picture(sight.time, kPictureSize), sight.colour, "the preview at " + at);
            expectColour(listPreview->picture(sight.time, kPictureSize), sight.colour,
                         "the media list's preview at " + at);
            expectColour(filePicture(form.exported, sight.time), sight.colour, "the export at " + at);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothStandards, DvdRoundTrip,
                         ::testing::Values(Standard{"NTSC", 0, 1001.0 / 30.0}, Standard{"PAL", 1, 40.0}),
                         [](const ::testing::TestParamInfo<Standard>& info) { return std::string(info.param.label); });

}  // namespace
