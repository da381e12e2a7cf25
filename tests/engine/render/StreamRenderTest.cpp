// SPDX-License-Identifier: GPL-3.0-or-later
// Clip and resource streams, the graph's upkeep, MLT XML for melt and numbers under a
// decimal-comma locale.

#include "RenderFixtures.h"

#include "engine/interfaces/IAudioSampleSource.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/program/MediaStream.h"
#include "engine/render/FrameTime.h"
#include "engine/render/ProducerFrames.h"
#include "engine/render/StreamGraph.h"
#include "engine/render/TrackMedia.h"
#include "support/GermanNumbers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <mlt++/Mlt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <clocale>

using namespace rendertest;

namespace {

// Renders short timelines through clip, resource and program streams and through
// render::StreamGraph, then checks pixel colours, sample loudness, build counts and open files. A
// test first lays clips on the fixture's timeline, then takes the program's video stream and gets
// from it either the program's shared graph or a separate one. The graph builds its producer when
// a picture, samples or the producer itself is asked for, and builds again after the model has
// changed, so the order of edits and requests decides what a test proves. Stream and clip times
// are in milliseconds, while the graph's clip starts and readied positions are frames of 40 ms.
class StreamRender : public RenderTest {
protected:
    // A red main track with a blue overlay in the top left quarter.
    void buildOverlay()
    {
        timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
        ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
        // The overlay's centre is at a quarter of the width and height and its size is half of
        // each, so it covers 0 to 0.5 both ways. A probe at (0.25, 0.25) therefore hits blue, and
        // one at (0.75, 0.75) hits the red below.
        placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    }

    // `clips` main-track clips of 0.2 s, red and green in turn, and a blue overlay over the top
    // left quarter from 20 s to 21 s.
    void buildLongTimeline(std::size_t clips)
    {
        // The clips share one resource for each colour, so a long timeline doesn't make a new
        // resource per clip.
        const ComPtr<INLEResource> red = fileResource(mediaFile("red", 0));
        const ComPtr<INLEResource> green = fileResource(mediaFile("green", 0));
        for (std::size_t index = 0; index < clips; ++index) {
            // The clips lie end to end: index 2 starts at 400 ms and is red, index 101 starts at
            // 20,200 ms and is green.
            const auto position = static_cast<int64_t>(index) * 200;
            timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, (index % 2 ? green : red).get(), position)
                ->SetSourceEnd(200);
        }
        // The overlay counts as a clip too, so the timeline holds one clip more than `clips`.
        ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 20'000);
        overlay->SetSourceEnd(1000);
        placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    }

    // A graph of the timeline of its own, as a player takes it.
    std::shared_ptr<render::StreamGraph> separateTimelineGraph()
    {
        ComPtr<IMediaStream> stream;
        timeline.program->GetVideoStream(stream.put());
        // Each call makes a new graph that has built nothing yet, which tests of a first build, or
        // of decoders not yet used, depend on.
        return render::StreamGraph::separate(*dynamic_cast<engine::MediaStream*>(stream.get()),
                                             render::ResourceServices::Pictures::Preview);
    }

    // Gives the program's shared graph: while a caller holds it, a second call returns the same
    // object with its build count and decoders.
    std::shared_ptr<render::StreamGraph> timelineGraph()
    {
        ComPtr<IMediaStream> stream;
        timeline.program->GetVideoStream(stream.put());
        return render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(stream.get()));
    }
};

// The files this process holds open.
QStringList openFiles()
{
    QStringList files;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // The entries are links to what each descriptor has open. Pipes and sockets have no file
    // behind them and give an empty path, and a file opened twice is listed twice, so the list
    // suits only a test for whether a path is in it. Paths compared with it must be canonical.
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::System | QDir::Files))
        files << QFileInfo(descriptor.symLinkTarget()).canonicalFilePath();
    return files;
}

// Asks for size 0 by 0, which leaves the size to the program. A stream that gives no frames, or a
// failed request, fails the test without stopping it, and the caller gets whatever is in `result`,
// a null image if nothing was written.
QImage picture(IMediaStream* stream, int64_t time)
{
    QImage result;
    ComPtr<IVideoFrameSource> source = ComPtr<IMediaStream>(stream).as<IVideoFrameSource>();
    EXPECT_TRUE(source && source->GetPicture(time, 0, 0, &result) == NLE_OK);
    return result;
}

}  // namespace

TEST_F(StreamRender, AClipStreamShowsTheClipAloneFromItsInPoint)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    ComPtr<IClip> blue = timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0), 2000);
    // The file lasts 2 s, so starting 1 s in leaves a clip of 1 s.
    blue->SetSourceStart(1000);
    ComPtr<IMediaStream> stream = blue.as<IMediaStream>();
    ASSERT_TRUE(stream);
    // Time 0 is the clip's own start, not the timeline's, where red plays at 0 and blue only from
    // 2 s.
    const QImage first = picture(stream.get(), 0);
    EXPECT_EQ(first.size(), QSize(544, 306));  // the preview's reference size
    EXPECT_TRUE(near(colourAt(first, 0.5, 0.5), QColor(0, 0, 255)));
    QImage past;
    // The end is exclusive: with 1000 ms left of the clip, the last frame starts at 960 ms and a
    // request at 1000 is already out of range.
    EXPECT_EQ(stream.as<IVideoFrameSource>()->GetPicture(1000, 0, 0, &past), NLE_OUT_OF_RANGE);
}

TEST_F(StreamRender, AResourceStreamShowsTheMediaFile)
{
    ComPtr<INLEResource> resource = fileResource(mediaFile("red", 440));
    ComPtr<IMediaStream> video, audio;
    ASSERT_EQ(resource->GetStreams(video.put(), audio.put()), NLE_OK);
    EXPECT_TRUE(near(colourAt(picture(video.get(), 1000), 0.5, 0.5), QColor(255, 0, 0)));
    std::vector<int16_t> sound;
    // The request runs from 1900 to 2400 ms but the file ends at 2000, so 100 ms come back: 100 x
    // 48 samples x 2 channels = 9600 values. A short read still counts as success.
    ASSERT_EQ(audio.as<IAudioSampleSource>()->GetSamples(1900, 500, &sound), NLE_OK);
    EXPECT_EQ(sound.size(), 100u * 48 * 2);  // cut at the resource's end
    EXPECT_GT(loudness(sound), 1000.0);
}

TEST_F(StreamRender, PicturesComeAtTheAskedOrTheProgramsRenderSize)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    ComPtr<IMediaStream> stream;
    timeline.program->GetVideoStream(stream.put());
    EXPECT_EQ(picture(stream.get(), 0).size(), QSize(544, 306));
    timeline.program->SetRenderSize(320, 180);
    // The stream was taken before the size changed, so it must look the size up for each picture
    // and not keep the one it started with.
    EXPECT_EQ(picture(stream.get(), 0).size(), QSize(320, 180));
    QImage sized;
    ComPtr<IVideoFrameSource> source = stream.as<IVideoFrameSource>();
    EXPECT_EQ(source->GetPicture(0, 64, 36, &sized), NLE_OK);
    EXPECT_EQ(sized.size(), QSize(64, 36));
    // Only 0 for both sides means the program's size; one side alone being 0 is refused.
    EXPECT_EQ(source->GetPicture(0, 64, 0, &sized), NLE_INVALID_ARG);
    EXPECT_EQ(source->GetPicture(-1, 0, 0, &sized), NLE_OUT_OF_RANGE);
}

TEST_F(StreamRender, TheGraphIsRebuiltOnlyWhenTheModelMoved)
{
    buildOverlay();
    const std::shared_ptr<render::StreamGraph> graph = timelineGraph();
    EXPECT_EQ(graph, timelineGraph());  // one graph per program
    ComPtr<IMediaStream> stream;
    timeline.program->GetVideoStream(stream.put());
    EXPECT_NE(render::StreamGraph::separate(*dynamic_cast<engine::MediaStream*>(stream.get())), graph);
    graph->picture(0);
    // The count is read after the first picture, so the checks below compare with it and don't
    // depend on how many builds came before.
    const int builds = graph->builds();
    graph->picture(40);
    graph->samples(0, 200);
    EXPECT_EQ(graph->builds(), builds);
    // Switching a track counts as a change of the model even though this title track has no clips.
    timeline.title->SetEnabled(false);
    // The profile is the one of the producer taken: asking for it builds nothing, and the
    // graph still says it is behind.
    graph->profile();
    EXPECT_EQ(graph->builds(), builds);
    EXPECT_FALSE(graph->isCurrent());
    graph->picture(40);
    EXPECT_EQ(graph->builds(), builds + 1);
    EXPECT_TRUE(graph->isCurrent());
}

TEST_F(StreamRender, TheNextMainTrackClipStartComesFromTheGraphBuiltLast)
{
    // Clips at 0, 1 s and 1.8 s (a dissolve of 0.2 s into the third), an overlay at 0.6 s.
    for (const int64_t position : {0, 1000})
        timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), position)->SetSourceEnd(1000);
    // The transition lies over the last 200 ms of the second clip, 1800 to 2000 ms, and starts
    // with the third clip, so it adds no start of its own.
    timeline.addClip(timeline.main.get(), NLE_CLIP_TRANSITION, nullptr, 1800)->SetSourceEnd(200);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 1800)->SetSourceEnd(1000);
    timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 600)->SetSourceEnd(200);
    const std::shared_ptr<render::StreamGraph> graph = timelineGraph();
    graph->picture(0);
    // At 40 ms a frame the clips start at frames 0, 25 and 45. The answer is strictly later than
    // the frame asked, so 25 gives 45 and not 25, and -1 means no later clip. The overlay starts
    // at frame 15, yet 14 gives 25: only the main track counts.
    const struct {
        int64_t frame;
        int64_t next;
    } cases[] = {{0, 25}, {14, 25}, {24, 25}, {25, 45}, {44, 45}, {45, -1}, {60, -1}};
    for (const auto& [frame, next] : cases)
        EXPECT_EQ(graph->nextClipStart(frame), next) << frame;
    // A clip added after the last build counts once the graph follows the model again.
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 2800)->SetSourceEnd(400);
    // Asking for the next start doesn't rebuild, so the answer still comes from the old graph.
    // Only the picture below brings in the new clip, at 2800 / 40 = frame 70.
    EXPECT_EQ(graph->nextClipStart(45), -1);
    graph->picture(0);
    EXPECT_EQ(graph->nextClipStart(45), 70);
}

// A player readies the main track where its next clip starts, unless that moves a decoder the
// playhead reads: the end of a clip dissolving into the next is read through the same decoder.
TEST_F(StreamRender, TheMainTrackSharesADecoderWithThePlayheadOnlyWhereAClipDissolvesIntoTheNext)
{
    // Red from 0, dissolving into green from 0.8 s to 1 s; blue from 1.8 s, cut in.
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0)->SetSourceEnd(1000);
    timeline.addClip(timeline.main.get(), NLE_CLIP_TRANSITION, nullptr, 800)->SetSourceEnd(200);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("green", 0), 800)->SetSourceEnd(1000);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0), 1800)->SetSourceEnd(1000);
    const std::shared_ptr<render::StreamGraph> graph = timelineGraph();
    graph->picture(0);
    Mlt::Tractor tractor(*graph->producer());
    // track() hands back a new wrapper that the caller owns, hence the unique_ptr. Track 0 is the
    // main track in the built graph.
    const std::unique_ptr<Mlt::Producer> main(tractor.track(0));
    ASSERT_TRUE(main && main->is_valid());
    // Green starts at frame 20 and blue at 45. Readying 20 touches red's tail and green's head, so
    // it clashes with a playhead in red (10) or in green (30). Readying 45 touches blue alone,
    // which is free while red or green plays but not once the playhead is in blue itself (50).
    const struct {
        int64_t next;
        int64_t playhead;
        bool shares;
    } cases[] = {{20, 10, true}, {20, 30, true}, {45, 30, false}, {45, 10, false}, {45, 50, true}};
    for (const auto& [next, playhead, shares] : cases)
        EXPECT_EQ(render::sharesTrackMedia(*main, next, tractor, playhead), shares) << next << " " << playhead;
}

TEST_F(StreamRender, AGraphWithoutSoundShowsTheSamePicturesAndLeavesEverySoundOut)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 440), 0);
    timeline.addFile(timeline.linkedSound.get(), NLE_CLIP_AUDIO, mediaFile("red", 440), 0);
    timeline.addFile(timeline.music.get(), NLE_CLIP_AUDIO, mediaFile("green", 330), 0);
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 660), 0);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    ComPtr<IMediaStream> stream;
    timeline.program->GetVideoStream(stream.put());
    // The reference points into the object `stream` holds, so `stream` must outlive both calls
    // that use it.
    const auto& timelineStream = *dynamic_cast<engine::MediaStream*>(stream.get());
    const auto pictures = render::ResourceServices::Pictures::Preview;
    const std::shared_ptr<render::StreamGraph> mixed = render::StreamGraph::separate(timelineStream, pictures);
    // The last argument leaves the sound out; the other arguments match those of `mixed`, so any
    // difference between the two comes from the sound alone.
    const std::shared_ptr<render::StreamGraph> silent = render::StreamGraph::separate(timelineStream, pictures, false);

    EXPECT_GT(loudness(mixed->samples(0, 1000)), 1000.0);
    EXPECT_EQ(loudness(silent->samples(0, 1000)), 0.0);
    // Leaving the sound out must not shorten the graph, or positions in the two would no longer
    // match.
    EXPECT_EQ(silent->frames(), mixed->frames());
    const QImage withSound = mixed->picture(400, QSize(160, 90));
    const QImage withoutSound = silent->picture(400, QSize(160, 90));
    // One place lies in the overlay and the other on the main track. The colours must be equal
    // exactly, not just near, as both graphs draw the same preview pictures.
    for (const QPointF place : {QPointF(0.25, 0.25), QPointF(0.75, 0.75)})
        EXPECT_EQ(colourAt(withoutSound, place.x(), place.y()), colourAt(withSound, place.x(), place.y()));
    EXPECT_TRUE(near(colourAt(withoutSound, 0.25, 0.25), QColor(0, 0, 255)));
}

TEST_F(StreamRender, NumbersStayInTheCLocaleUnderADecimalCommaLocale)
{
    buildOverlay();
    const QString path = testsupport::makeScratchFolder(QStringLiteral("xml")) + QStringLiteral("/german.mlt");
    testsupport::GermanNumbers german;
    // The test stops here if the locale is missing, since under a point locale the checks below
    // would pass without proving anything.
    ASSERT_TRUE(german.active) << "no German locale could be built (localedef and the locale sources are needed)";
    const QImage shown = timelineGraph()->picture(400, QSize(160, 90));
    // Read after the picture was made, so it shows which decimal point is in force once the graph
    // has been built and drawn.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_TRUE(near(colourAt(shown, 0.25, 0.25), QColor(0, 0, 255)));
    EXPECT_TRUE(near(colourAt(shown, 0.75, 0.75), QColor(255, 0, 0)));

    ASSERT_TRUE(timelineGraph()->writeXml(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("editor_pip"));
    EXPECT_TRUE(xml.contains("0.25 0.25")) << xml.toStdString();  // the motion's points
    // A comma here would mean the overlay's place was written with the locale's numbers, which a
    // reader expecting points would take for other values.
    EXPECT_FALSE(xml.contains("0,25"));
}

TEST_F(StreamRender, MeltRendersTheWrittenGraphWithTheEditorsModule)
{
    buildOverlay();
    const QString graph = testsupport::makeScratchFolder(QStringLiteral("melt")) + QStringLiteral("/graph.mlt");
    ASSERT_TRUE(timelineGraph()->writeXml(graph));
    // Frame 10 is 400 ms, well inside both 2 s clips, so the same two probes as for the graph's
    // own pictures apply.
    const QImage frame = meltFrame(graph, 10, QSize(160, 90));
    EXPECT_TRUE(near(colourAt(frame, 0.25, 0.25), QColor(0, 0, 255)));
    EXPECT_TRUE(near(colourAt(frame, 0.75, 0.75), QColor(255, 0, 0)));
}

TEST_F(StreamRender, ReadyingAFrameOpensTheMediaTheTracksPlayThereAndNoOther)
{
    // openFiles() lists canonical paths, so a path through a link would never match and the checks
    // that a file is not open would pass for the wrong reason.
    const QString red = QFileInfo(mediaFile("red", 0)).canonicalFilePath();
    const QString green = QFileInfo(mediaFile("green", 0)).canonicalFilePath();
    const QString blue = QFileInfo(mediaFile("blue", 0)).canonicalFilePath();
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, red, 0)->SetSourceEnd(1000);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, green, 1000)->SetSourceEnd(1000);
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, blue, 0);
    // The overlay plays 500 to 1500 ms of its file from the timeline's start, so its media is read
    // away from the file's beginning.
    overlay->SetSourceStart(500);
    overlay->SetSourceEnd(1500);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    const std::shared_ptr<render::StreamGraph> graph = timelineGraph();
    graph->producer();  // built, nothing decoded yet
    // If red were open already, finding it open after readyMedia() would prove nothing, so the
    // test stops here.
    ASSERT_FALSE(openFiles().contains(red));
    // Frame 5 is 200 ms: red and the overlay play there, while green starts only at frame 25.
    graph->readyMedia(5);
    EXPECT_TRUE(openFiles().contains(red));
    EXPECT_TRUE(openFiles().contains(blue));
    EXPECT_FALSE(openFiles().contains(green)) << "the second clip plays later";
    // The readied decoders give the pictures of their frames.
    const QImage shown = graph->picture(200);
    EXPECT_TRUE(near(colourAt(shown, 0.75, 0.75), QColor(255, 0, 0)));
    EXPECT_TRUE(near(colourAt(shown, 0.25, 0.25), QColor(0, 0, 255)));
}

// A readied picture is the frame asked, whatever the file's container: an MP4's decoder seeks
// to the key frame before it (its seeks are exact), an MPEG transport stream's as MLT seeks it,
// two seconds early (its seek may land late, and this open GOP would give a later frame).
TEST_F(StreamRender, AReadiedPictureIsTheFrameAskedInEveryContainer)
{
    // At 25 frames a second, a key frame at least every 25 frames means one a second. The test
    // pattern changes from frame to frame, so a decoder that lands one frame off gives a different
    // picture.
    const QStringList encode{"-f",   "lavfi",   "-i",           "testsrc2=s=320x180:r=25:d=6",
                             "-c:v", "libx264", "-g",           "25",
                             "-bf",  "3",       "-x264-params", "open-gop=1"};
    // Both files come from the same arguments and differ only in the container, which follows from
    // the file's ending.
    const QString movie = ffmpegFile(QStringLiteral("open-gop.mp4"), encode);
    const QString stream = ffmpegFile(QStringLiteral("open-gop.ts"), encode);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, movie, 0)->SetSourceEnd(6000);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, stream, 6000)->SetSourceEnd(6000);
    const QSize size(320, 180);
    for (const int64_t time : {4400, 6000 + 4400}) {  // 0.4 s after a key frame of each
        SCOPED_TRACE(time);
        // A new graph for each time, so no decoder is left standing at a place an earlier pass had
        // read.
        const std::shared_ptr<render::StreamGraph> readied = separateTimelineGraph();
        readied->producer();
        readied->readyMedia(render::framesFromMilliseconds(time));
        // The reference is another new graph that was never readied, which finds the frame by its
        // ordinary seek; the two pictures must match pixel for pixel.
        EXPECT_EQ(readied->picture(time, size), separateTimelineGraph()->picture(time, size));
    }
}

TEST_F(StreamRender, AFirstBuildForOnePictureOfALongTimelineLaysTheClipsThereAloneAndTheNextUseLaysThemAll)
{
    buildLongTimeline(render::StreamGraph::kFocusedBuildClips);
    const std::shared_ptr<render::StreamGraph> graph = separateTimelineGraph();
    // 20,200 / 200 is index 101, an odd one and so green, and the overlay runs from 20 to 21 s.
    constexpr int64_t kAtOverlay = 20'200;  // a green clip under the overlay
    const QSize size(160, 90);
    // Must come before the first producer(), since the focus applies only to a graph that has
    // built nothing.
    graph->focusFirstBuild(render::framesFromMilliseconds(kAtOverlay));
    const std::shared_ptr<Mlt::Producer> focused = graph->producer();
    EXPECT_FALSE(graph->isCurrent()) << "built for one picture";
    // Read straight from the producer: graph->picture() would find the graph not current and build
    // the whole timeline first.
    const QImage there = render::ProducerFrames::pictureAt(*focused, kAtOverlay, size);
    EXPECT_TRUE(near(colourAt(there, 0.75, 0.75), QColor(0, 128, 0)));
    EXPECT_TRUE(near(colourAt(there, 0.25, 0.25), QColor(0, 0, 255)));
    // 400 ms is the start of index 2, a red clip far from the picture asked for.
    EXPECT_FALSE(near(colourAt(render::ProducerFrames::pictureAt(*focused, 400, size), 0.5, 0.5), QColor(255, 0, 0)))
        << "the red clip at 0.4 s is not laid";

    const int builds = graph->builds();
    // This request triggers the whole build. `focused` keeps the small graph alive meanwhile, and
    // the picture must be the same from both.
    EXPECT_EQ(graph->picture(kAtOverlay, size), there);
    EXPECT_EQ(graph->builds(), builds + 1);
    EXPECT_TRUE(graph->isCurrent());
    EXPECT_TRUE(near(colourAt(graph->picture(400, size), 0.5, 0.5), QColor(255, 0, 0)));
}

TEST_F(StreamRender, AFirstBuildForOnePictureInADissolveMixesItAsTheWholeGraphDoes)
{
    buildLongTimeline(render::StreamGraph::kFocusedBuildClips);
    // After the last clip: red from 40 s, dissolving from 40.8 s into green.
    const int64_t end = static_cast<int64_t>(render::StreamGraph::kFocusedBuildClips) * 200;
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), end)->SetSourceEnd(1000);
    timeline.addClip(timeline.main.get(), NLE_CLIP_TRANSITION, nullptr, end + 800)->SetSourceEnd(200);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("green", 0), end + 800)->SetSourceEnd(1000);
    const std::shared_ptr<render::StreamGraph> graph = separateTimelineGraph();
    // 100 ms into a dissolve of 200 ms, so both clips must be laid for this one picture.
    const int64_t halfway = end + 900;
    const QSize size(160, 90);
    graph->focusFirstBuild(render::framesFromMilliseconds(halfway));
    const QImage focused = render::ProducerFrames::pictureAt(*graph->producer(), halfway, size);
    const QColor mixed = colourAt(focused, 0.5, 0.5);
    // Midway, red is near 128 and green near 64, half of 255 and 128. The limits are about half of
    // that, which a picture of one clip alone would miss in one channel.
    EXPECT_GT(mixed.red(), 60);
    EXPECT_GT(mixed.green(), 30);
    // picture() builds the whole timeline first, so this compares the small graph's mix with the
    // full one's.
    EXPECT_EQ(graph->picture(halfway, size), focused);
}

TEST_F(StreamRender, ATimelineOfFewerClipsOrAGraphBuiltBeforeIsBuiltWholeForItsFirstPicture)
{
    // The limit counts overlays as well: two fewer main-track clips plus the overlay make one clip
    // less than kFocusedBuildClips.
    buildLongTimeline(render::StreamGraph::kFocusedBuildClips - 2);  // with the overlay, one short
    const std::shared_ptr<render::StreamGraph> graph = separateTimelineGraph();
    graph->focusFirstBuild(render::framesFromMilliseconds(20'200));
    graph->producer();
    EXPECT_TRUE(graph->isCurrent());
    // This clip brings the count up to the limit, so from here on only the earlier build can be
    // the reason for building the timeline whole.
    timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, fileResource(mediaFile("red", 0)).get(), 40'000)
        ->SetSourceEnd(200);
    graph->focusFirstBuild(render::framesFromMilliseconds(20'200));
    graph->producer();
    EXPECT_TRUE(graph->isCurrent()) << "only a first build is made for one picture";
}
