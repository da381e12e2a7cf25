// SPDX-License-Identifier: GPL-3.0-or-later
// The whole timeline rendered on generated media, checked by pixel probes and sample sums.

#include "RenderFixtures.h"

#include "engine/interfaces/IEffectResource.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/com/WideString.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/library/ResourceDescriptor.h"
#include "engine/program/MediaStream.h"
#include "engine/program/PipSettings.h"
#include "engine/program/Program.h"
#include "engine/render/GraphBuilder.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/ProducerFrames.h"
#include "engine/render/StreamGraph.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <mlt++/Mlt.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace rendertest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

using TimelineRender = RenderTest;

// Two seconds at 160 by 90: red for the first second, blue for the second.
QString redThenBlueFile()
{
    return ffmpegFile(QStringLiteral("red-then-blue.mkv"),
                      {"-f", "lavfi", "-i", "color=c=red:s=160x90:r=25:d=2", "-vf",
                       "drawbox=x=0:y=0:w=iw:h=ih:color=blue:t=fill:enable='gte(t,1)'", "-c:v", "ffv1"});
}

// A clip of `path` from `sourceStart` for `length` ms at `position` on `track`.
ComPtr<IClip> addPiece(Timeline& t, ITrack* track, int32_t kind, const QString& path, int64_t sourceStart,
                       int64_t length, int64_t position)
{
    ComPtr<IClip> clip = t.addFile(track, kind, path, position);
    clip->SetSourceStart(sourceStart);
    clip->SetSourceEnd(sourceStart + length);
    return clip;
}

// 150 clips of one file on the main track, far more than one segment of the track holds: the
// even ones from its red second, the odd ones from its blue second, every third one mirrored
// (a filter on its cut, which shows nothing on a plain colour), and a dissolve after every tenth.
std::vector<ComPtr<IClip>> addLongTrackOfOneFile(Timeline& t, const QString& file)
{
    std::vector<ComPtr<IClip>> clips;
    int64_t position = 0;
    for (int i = 0; i < 150; ++i) {
        ComPtr<IClip> clip = addPiece(t, t.main.get(), NLE_CLIP_VIDEO, file, i % 2 ? 1000 : 0, 400, position);
        if (i % 3 == 0)
            clip.as<IVideoClipProcessor>()->SetMirrorFlags(1);
        clips.push_back(clip);
        if (i % 10 == 9) {
            ComPtr<IClip> transition = t.addClip(t.main.get(), NLE_CLIP_TRANSITION, nullptr, position + 320);
            transition->SetSourceEnd(80);
            position += 320;
        } else {
            position += 400;
        }
    }
    return clips;
}

int64_t positionOf(Timeline& t, IClip* clip, ITrack* track = nullptr)
{
    int64_t position = -1;
    (track ? track : t.main.get())->GetClipPosition(clip, &position);
    return position;
}

// The timeline's picture at a time, as the program's stream draws it.
std::function<QImage(int64_t)> timelinePictureSource(IProgram* program)
{
    return [program](int64_t time) { return timelinePicture(program, time); };
}

// A clip of red-then-blue file from its red or blue second shows that colour in its middle,
// at `x` across the picture (a clip of `track`, the main track when none).
void expectOwnFrames(Timeline& t, IClip* clip, const std::function<QImage(int64_t)>& picture, ITrack* track = nullptr,
                     double x = 0.5)
{
    int64_t sourceStart = 0;
    clip->GetSourceStart(&sourceStart);
    const int64_t middle = positionOf(t, clip, track) + clip->GetDuration() / 2;
    const QColor shown = colourAt(picture(middle), x, 0.5);
    EXPECT_TRUE(near(shown, sourceStart < 1000 ? kRed : kBlue))
        << "the clip at " << middle - clip->GetDuration() / 2 << " ms shows " << shown.name().toStdString();
}

// The producers the program's graph holds once built.
std::size_t producersOfGraph(IProgram* program)
{
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services(*profile);
    render::GraphBuilder builder(*profile, services);
    const std::unique_ptr<Mlt::Tractor> tractor =
        builder.build(render::TimelineSnapshot::of(*dynamic_cast<engine::Program*>(program)));
    return services.cachedProducers();
}

// Every main-track clip and transition from `from` ms on moved by `by` ms, in an order that
// never lays one over another.
void moveClipsFrom(Timeline& t, int64_t from, int64_t by)
{
    std::vector<std::pair<int64_t, ComPtr<IClip>>> later;
    int32_t count = 0;
    t.main->GetClipCount(&count);
    for (int32_t index = 0; index < count; ++index) {
        ComPtr<IClip> clip;
        t.main->GetClip(index, clip.put());
        if (positionOf(t, clip.get()) >= from)
            later.emplace_back(positionOf(t, clip.get()), clip);
    }
    std::sort(later.begin(), later.end(),
              [by](const auto& a, const auto& b) { return by < 0 ? a.first < b.first : a.first > b.first; });
    for (const auto& [position, clip] : later)
        t.main->SetClipPosition(clip.get(), position + by);
}

// The clips of one track, probed at `x` across the picture.
struct ProbedClips {
    ITrack* track;
    const std::vector<ComPtr<IClip>>& clips;
    double x;
};

// The program's own graph, rebuilt after each edit, and a builder beside it that builds the
// same snapshots, to count the segments each rebuild takes over.
struct Rebuilds {
    explicit Rebuilds(Timeline& timeline) : t(timeline)
    {
        ComPtr<IMediaStream> stream;
        t.program->GetVideoStream(stream.put());
        graph = render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(stream.get()));
    }

    // Every probed clip shows its own frames through the graph; then the builder builds.
    void expectEveryClipsOwnFrames(const char* when, std::initializer_list<ProbedClips> groups)
    {
        SCOPED_TRACE(when);
        const auto picture = [&](int64_t time) { return graph->picture(time, QSize(160, 90)); };
        for (const ProbedClips& group : groups) {
            for (const ComPtr<IClip>& clip : group.clips)
                expectOwnFrames(t, clip.get(), picture, group.track, group.x);
        }
        builder.build(render::TimelineSnapshot::of(*dynamic_cast<engine::Program*>(t.program.get())));
    }

    Timeline& t;
    std::shared_ptr<render::StreamGraph> graph;
    const std::unique_ptr<Mlt::Profile> profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services{*profile};
    render::GraphBuilder builder{*profile, services};
};

// A builder's own graph of the timeline, rebuilt after each edit as a stream's graph is (the last
// graph goes after the build), and compared with a graph built afresh.
struct RebuiltGraph {
    explicit RebuiltGraph(Timeline& timeline) : t(timeline), graph(builder.build(snapshot())) {}

    render::TimelineSnapshot snapshot() const
    {
        return render::TimelineSnapshot::of(*dynamic_cast<engine::Program*>(t.program.get()));
    }

    void rebuild()
    {
        std::unique_ptr<Mlt::Tractor> next = builder.build(snapshot(), true);
        graph = std::move(next);
    }

    QImage pictureAt(int64_t time) const { return render::ProducerFrames::pictureAt(*graph, time, QSize(160, 90)); }

    // The pictures at 400 and 1200 ms, and with `sound` the samples from 200 ms for 800 ms, are
    // those of a graph built afresh.
    void expectAsAFreshGraph(const char* when, bool sound) const
    {
        SCOPED_TRACE(when);
        render::ResourceServices freshServices(*profile);
        render::GraphBuilder freshBuilder(*profile, freshServices);
        const std::unique_ptr<Mlt::Tractor> fresh = freshBuilder.build(snapshot());
        for (const int64_t time : {400, 1200})
            EXPECT_EQ(pictureAt(time), render::ProducerFrames::pictureAt(*fresh, time, QSize(160, 90)))
                << time << " ms";
        if (sound) {
            EXPECT_EQ(render::ProducerFrames::samplesOf(*graph, 200, 800, {48000, 2}),
                      render::ProducerFrames::samplesOf(*fresh, 200, 800, {48000, 2}));
        }
    }

    Timeline& t;
    const std::unique_ptr<Mlt::Profile> profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services{*profile};
    render::GraphBuilder builder{*profile, services};
    std::unique_ptr<Mlt::Tractor> graph;
};

// A red clip on the main track under `overlay`, a blue one in the top left quarter, and a graph
// of `t`'s timeline of its own.
std::shared_ptr<render::StreamGraph> redUnderABlueOverlay(Timeline& t, ComPtr<IClip>& overlay)
{
    t.addFile(t.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    overlay = t.addFile(t.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    ComPtr<IMediaStream> stream;
    t.program->GetVideoStream(stream.put());
    return render::StreamGraph::separate(*dynamic_cast<engine::MediaStream*>(stream.get()));
}

}  // namespace

TEST_F(TimelineRender, ARedClipThenABlueClipCutAtTheirBoundary)
{
    ComPtr<IClip> red = timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    red->SetSourceEnd(1000);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0), 1000);

    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 0), 0.5, 0.5), kRed));
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 960), 0.5, 0.5), kRed));
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 1000), 0.5, 0.5), kBlue));
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 2960), 0.5, 0.5), kBlue));
    int32_t result = NLE_OK;
    EXPECT_TRUE(timelinePicture(timeline.program.get(), 3000, &result).isNull());
    EXPECT_EQ(result, NLE_OUT_OF_RANGE);
}

TEST_F(TimelineRender, ATransitionMixesTheOverlapOfTwoClips)
{
    const struct {
        const char* name;
        QString lumaResource;
        QColor left;  // at the transition's midpoint
        QColor right;
    } cases[] = {
        {"dissolve", QString(), QColor(128, 0, 128), QColor(128, 0, 128)},
        {"wipe from the left", QStringLiteral("wipe:left"), kBlue, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        t.addFile(t.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
        // The transition overlaps the last second of the red clip and the first of the blue.
        t.addFile(t.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0), 1000);
        const NLERenderRecipe recipe{NLERenderRecipe::Role::Transition, QStringLiteral("luma"), c.lumaResource, {}};
        ComPtr<IClip> transition =
            t.addClip(t.main.get(), NLE_CLIP_TRANSITION, recipeResource(NLE_RESOURCE_TRANSITION, recipe).get(), 1000);
        transition->SetSourceEnd(1000);

        const QImage before = timelinePicture(t.program.get(), 960);
        const QImage middle = timelinePicture(t.program.get(), 1480);
        const QImage after = timelinePicture(t.program.get(), 2000);
        EXPECT_TRUE(near(colourAt(before, 0.5, 0.5), kRed));
        EXPECT_TRUE(near(colourAt(middle, 0.1, 0.5), c.left, 40)) << colourAt(middle, 0.1, 0.5).name().toStdString();
        EXPECT_TRUE(near(colourAt(middle, 0.9, 0.5), c.right, 40)) << colourAt(middle, 0.9, 0.5).name().toStdString();
        EXPECT_TRUE(near(colourAt(after, 0.5, 0.5), kBlue));
    }
}

// Clips of one file that play at the same time each decode their own frames (a decoder each),
// while cuts of it that play one after the other share one.
TEST_F(TimelineRender, TwoOverlappingClipsOfOneFileShowTheirOwnFrames)
{
    const QString file = redThenBlueFile();
    {
        SCOPED_TRACE("a dissolve from the red second into the blue second");
        Timeline t;
        addPiece(t, t.main.get(), NLE_CLIP_VIDEO, file, 0, 1000, 0);
        addPiece(t, t.main.get(), NLE_CLIP_VIDEO, file, 1000, 1000, 600);
        ComPtr<IClip> transition = t.addClip(t.main.get(), NLE_CLIP_TRANSITION, nullptr, 600);
        transition->SetSourceEnd(400);
        EXPECT_TRUE(near(colourAt(timelinePicture(t.program.get(), 560), 0.5, 0.5), kRed));
        const QColor middle = colourAt(timelinePicture(t.program.get(), 800), 0.5, 0.5);
        EXPECT_TRUE(near(middle, QColor(128, 0, 128), 40)) << middle.name().toStdString();
        EXPECT_TRUE(near(colourAt(timelinePicture(t.program.get(), 1000), 0.5, 0.5), kBlue));
        EXPECT_EQ(producersOfGraph(t.program.get()), 2u);
    }
    {
        SCOPED_TRACE("two overlays of the file side by side, a second apart in it");
        Timeline t;
        t.addFile(t.main.get(), NLE_CLIP_VIDEO, mediaFile("black", 0), 0);
        ComPtr<ITrack> upper = t.addTrack(true, NLE_TRACK_PIP, 5);
        ComPtr<IClip> left = addPiece(t, t.pip.get(), NLE_CLIP_PIP_VIDEO, file, 0, 1000, 0);
        ComPtr<IClip> right = addPiece(t, upper.get(), NLE_CLIP_PIP_VIDEO, file, 1000, 1000, 0);
        placeOverlay(left.get(), 0.25, 0.5, 0.5, 1.0);
        placeOverlay(right.get(), 0.75, 0.5, 0.5, 1.0);
        for (int64_t time = 0; time < 1000; time += 120) {
            const QImage picture = timelinePicture(t.program.get(), time);
            EXPECT_TRUE(near(colourAt(picture, 0.25, 0.5), kRed)) << time;
            EXPECT_TRUE(near(colourAt(picture, 0.75, 0.5), kBlue)) << time;
        }
        EXPECT_EQ(producersOfGraph(t.program.get()), 3u);  // the black clip's and the file's two
    }
    {
        SCOPED_TRACE("the same cuts one after the other");
        Timeline t;
        addPiece(t, t.main.get(), NLE_CLIP_VIDEO, file, 1000, 1000, 0);
        addPiece(t, t.main.get(), NLE_CLIP_VIDEO, file, 0, 1000, 1000);
        EXPECT_TRUE(near(colourAt(timelinePicture(t.program.get(), 960), 0.5, 0.5), kBlue));
        EXPECT_TRUE(near(colourAt(timelinePicture(t.program.get(), 1000), 0.5, 0.5), kRed));
        EXPECT_EQ(producersOfGraph(t.program.get()), 1u);
    }
}

TEST_F(TimelineRender, EveryClipOfALongTrackOfOneFileShowsItsOwnFrames)
{
    const QString file = redThenBlueFile();
    Timeline t;
    const std::vector<ComPtr<IClip>> clips = addLongTrackOfOneFile(t, file);
    for (std::size_t i = 0; i < clips.size(); i += 7)
        expectOwnFrames(t, clips[i].get(), timelinePictureSource(t.program.get()));
    EXPECT_EQ(producersOfGraph(t.program.get()), 2u);  // both sides of a dissolve play at once
}

// A rebuild after an edit takes over the segments of the graph before that the edit left as
// they were: every clip still shows its own frames, those the edit left in place and those it
// moved, edit after edit.
TEST_F(TimelineRender, EveryClipShowsItsOwnFramesAfterEditsThatLeaveMostSegmentsAsTheyWere)
{
    const QString file = redThenBlueFile();
    Timeline t;
    const std::vector<ComPtr<IClip>> clips = addLongTrackOfOneFile(t, file);
    Rebuilds rebuilds(t);
    const render::GraphBuilder& builder = rebuilds.builder;
    const auto expectEveryClipsOwnFrames = [&](const char* when) {
        rebuilds.expectEveryClipsOwnFrames(when, {{t.main.get(), clips, 0.5}});
    };
    expectEveryClipsOwnFrames("as laid");
    const int64_t movedBefore = positionOf(t, clips[120].get());

    clips[75]->SetSourceStart(0);  // from its blue second to its red one
    clips[75]->SetSourceEnd(400);
    expectEveryClipsOwnFrames("after a clip in the middle took other frames");
    EXPECT_GT(builder.keptSegments(), 0u);
    EXPECT_LT(builder.keptSegments(), builder.segments());

    // The 40th 200 ms shorter, and every clip and transition after it 200 ms earlier, the
    // first first.
    clips[40]->SetSourceEnd(200);
    moveClipsFrom(t, positionOf(t, clips[40].get()) + 1, -200);
    EXPECT_EQ(positionOf(t, clips[120].get()), movedBefore - 200);
    expectEveryClipsOwnFrames("after every clip after one moved");
    EXPECT_GT(builder.keptSegments(), 0u);
    EXPECT_LT(builder.keptSegments(), builder.segments());
    EXPECT_EQ(rebuilds.graph->builds(), 3);
}

// The timeline sets the thumbnail size of a project's clips as it draws them, after their first
// graph: that renders nothing, so the next build takes over every segment, and the same size
// set again is no change at all.
TEST_F(TimelineRender, AThumbnailSizeChangesNothingThatRenders)
{
    const QString file = redThenBlueFile();
    Timeline t;
    const std::vector<ComPtr<IClip>> clips = addLongTrackOfOneFile(t, file);
    Rebuilds rebuilds(t);
    rebuilds.expectEveryClipsOwnFrames("as laid", {{t.main.get(), clips, 0.5}});
    for (const ComPtr<IClip>& clip : clips)
        ASSERT_EQ(clip->SetThumbnailSize(80, 45), NLE_OK);
    rebuilds.expectEveryClipsOwnFrames("with their thumbnail size", {{t.main.get(), clips, 0.5}});
    EXPECT_EQ(rebuilds.builder.keptSegments(), rebuilds.builder.segments());
    const auto& program = *dynamic_cast<engine::Program*>(t.program.get());
    const uint64_t revision = program.revision();
    ASSERT_EQ(clips.front()->SetThumbnailSize(80, 45), NLE_OK);
    EXPECT_EQ(program.revision(), revision);
}

// An insert in the middle of a long track moves every clip after it; the rebuild still takes
// over the segments laid after the next boundary, and every clip shows its own frames, before
// the insert and after it. An overlay edited once its segment was taken over shows its new
// frames.
TEST_F(TimelineRender, EveryClipShowsItsOwnFramesAfterAnInsertInTheMiddleOfALongTrack)
{
    const QString file = redThenBlueFile();
    Timeline t;
    // 120 clips on the main track, from the red and the blue second in turn, each from a
    // point and for a length of its own, with a dissolve after every tenth; 40 overlays on
    // the right half, 400 ms every 600 ms, red and blue in turn.
    std::vector<ComPtr<IClip>> clips;
    int64_t position = 0;
    for (int i = 0; i < 120; ++i) {
        const int64_t length = 400 + 40 * (i % 5);
        clips.push_back(
            addPiece(t, t.main.get(), NLE_CLIP_VIDEO, file, (i % 2 ? 1000 : 0) + (i * 40) % 440, length, position));
        position += length;
        if (i % 10 == 9) {
            position -= 80;
            t.addClip(t.main.get(), NLE_CLIP_TRANSITION, nullptr, position)->SetSourceEnd(80);
        }
    }
    std::vector<ComPtr<IClip>> overlays;
    for (int i = 0; i < 40; ++i) {
        overlays.push_back(addPiece(t, t.pip.get(), NLE_CLIP_PIP_VIDEO, file, (i % 2 ? 1000 : 0) + (i * 40) % 440, 400,
                                    int64_t{600} * i));
        placeOverlay(overlays.back().get(), 0.75, 0.5, 0.5, 1.0);
    }
    Rebuilds rebuilds(t);
    const render::GraphBuilder& builder = rebuilds.builder;
    const auto expectEveryClipsOwnFrames = [&](const char* when) {
        rebuilds.expectEveryClipsOwnFrames(when, {{t.main.get(), clips, 0.25}, {t.pip.get(), overlays, 0.75}});
    };
    expectEveryClipsOwnFrames("as laid");

    // 400 ms of the red second after the 60th clip, every clip and transition after it
    // 400 ms later, the last first.
    const int64_t at = positionOf(t, clips[61].get());
    moveClipsFrom(t, at, 400);
    clips.insert(clips.begin() + 61, addPiece(t, t.main.get(), NLE_CLIP_VIDEO, file, 300, 400, at));
    expectEveryClipsOwnFrames("after a clip was inserted in the middle");
    // Only the segments around the insert are laid anew; the overlays' are all taken over,
    // and so is the row that holds them.
    EXPECT_GE(builder.keptSegments() + 2, builder.segments());
    EXPECT_GT(builder.keptRows(), 0u);
    EXPECT_LT(builder.keptRows(), builder.rows());

    overlays[21]->SetSourceStart(200);  // from its blue second to its red one
    overlays[21]->SetSourceEnd(600);
    expectEveryClipsOwnFrames("after an overlay took other frames");
    EXPECT_LT(builder.keptSegments(), builder.segments());
    EXPECT_GT(builder.keptRows(), 0u);  // the main track's
    EXPECT_LT(builder.keptRows(), builder.rows());
    EXPECT_EQ(rebuilds.graph->builds(), 3);
}

TEST_F(TimelineRender, TransitionsInARowKeepEveryClipInPlace)
{
    const QColor green(0, 128, 0);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0), 1600);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("green", 0), 3200);
    for (int64_t at : {1600, 3200}) {
        ComPtr<IClip> transition = timeline.addClip(timeline.main.get(), NLE_CLIP_TRANSITION, nullptr, at);
        transition->SetSourceEnd(400);
    }
    const struct {
        int64_t time;
        QColor colour;
    } probes[] = {{1000, kRed}, {2400, kBlue}, {3400, QColor(0, 64, 128)}, {4500, green}, {5160, green}};
    for (const auto& probe : probes) {
        const QColor shown = colourAt(timelinePicture(timeline.program.get(), probe.time), 0.5, 0.5);
        EXPECT_TRUE(near(shown, probe.colour, 40)) << probe.time << " ms shows " << shown.name().toStdString();
    }
    int32_t result = NLE_OK;
    timelinePicture(timeline.program.get(), 5200, &result);
    EXPECT_EQ(result, NLE_OUT_OF_RANGE);
}

TEST_F(TimelineRender, APictureInPictureClipShowsInItsRectangleUntilItsTrackIsSwitchedOff)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);

    QImage picture = timelinePicture(timeline.program.get(), 400);
    EXPECT_TRUE(near(colourAt(picture, 0.25, 0.25), kBlue));
    EXPECT_TRUE(near(colourAt(picture, 0.05, 0.05), kBlue));
    EXPECT_TRUE(near(colourAt(picture, 0.55, 0.25), kRed));
    EXPECT_TRUE(near(colourAt(picture, 0.25, 0.55), kRed));
    EXPECT_TRUE(near(colourAt(picture, 0.75, 0.75), kRed));

    // Turned by 90 degrees, a wide overlay stands upright: its top middle is now main track.
    placeOverlay(overlay.get(), 0.5, 0.5, 0.8, 0.2, 90);
    picture = timelinePicture(timeline.program.get(), 400);
    EXPECT_TRUE(near(colourAt(picture, 0.5, 0.5), kBlue));
    EXPECT_TRUE(near(colourAt(picture, 0.2, 0.5), kRed));
    EXPECT_TRUE(near(colourAt(picture, 0.5, 0.2), kBlue));

    overlay->SetSourceEnd(1000);  // the overlay leaves after a second
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 960), 0.5, 0.5), kBlue));
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 1000), 0.5, 0.5), kRed));

    timeline.pip->SetEnabled(false);
    picture = timelinePicture(timeline.program.get(), 400);
    EXPECT_TRUE(near(colourAt(picture, 0.5, 0.5), kRed));
    EXPECT_TRUE(near(colourAt(picture, 0.5, 0.2), kRed));
}

// Gives an overlay a 0.4 by 0.4 motion from `fromX` to `toX` across the middle, over its length.
void moveOverlay(IClip* clip, float fromX, float toX)
{
    NLEMotionSegment segment = engine::PipSettings::stillMotion({fromX, 0.5f}, {0.4f, 0.4f}, 0).front();
    segment.points[2] = segment.points[3] = {toX, 0.5f};
    setOverlayMotion(clip, segment);
}

// The clips of one overlay track, laid by one transition: each moves along its own path from
// its own first frame, and the gap between them shows the main track as it is.
TEST_F(TimelineRender, OverlaysOfOneTrackMoveFromTheirOwnStartsAndLeaveTheGapAlone)
{
    for (int64_t at : {0, 2000})
        timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), at);
    ComPtr<IClip> rightward = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 400);
    ComPtr<IClip> leftward = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 2000);
    for (IClip* overlay : {rightward.get(), leftward.get()})
        overlay->SetSourceEnd(1000);
    moveOverlay(rightward.get(), 0.25f, 0.75f);
    moveOverlay(leftward.get(), 0.75f, 0.25f);
    const struct {
        int64_t time;
        double blueX;  // where the overlay is; the other side shows the main track
    } probes[] = {{400, 0.25}, {1360, 0.75}, {2000, 0.75}, {2960, 0.25}};
    for (const auto& probe : probes) {
        const QImage picture = timelinePicture(timeline.program.get(), probe.time);
        EXPECT_TRUE(near(colourAt(picture, probe.blueX, 0.5), kBlue)) << probe.time;
        EXPECT_TRUE(near(colourAt(picture, 1.0 - probe.blueX, 0.5), kRed)) << probe.time;
    }
    const QImage gap = timelinePicture(timeline.program.get(), 1700);
    timeline.pip->SetEnabled(false);
    EXPECT_EQ(gap, timelinePicture(timeline.program.get(), 1700));
}

// A rebuild after nothing reads the last graph any more plants that graph's sound mixes and
// overlay transitions again. What it shows and sounds is what a graph built afresh shows and
// sounds, and follows each edit: an overlay moved under its track's kept transition, then a
// sound clip cut short.
TEST_F(TimelineRender, TransitionsTakenOverByARebuildShowAndSoundAsNewOnes)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    ComPtr<IClip> tone = timeline.addFile(timeline.audio.get(), NLE_CLIP_AUDIO, mediaFile("black", 440), 0);
    timeline.addFile(timeline.music.get(), NLE_CLIP_AUDIO, mediaFile("black", 1000), 0);

    RebuiltGraph rebuilt(timeline);
    const std::vector<int16_t> bothTones = render::ProducerFrames::samplesOf(*rebuilt.graph, 600, 200, {48000, 2});

    placeOverlay(overlay.get(), 0.75, 0.75, 0.5, 0.5);
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptTransitions(), 4u);  // the three sound mixes and the overlay track's own
    QImage picture = rebuilt.pictureAt(400);
    EXPECT_TRUE(near(colourAt(picture, 0.75, 0.75), kBlue));
    EXPECT_TRUE(near(colourAt(picture, 0.25, 0.25), kRed));
    rebuilt.expectAsAFreshGraph("after the overlay moved", true);

    tone->SetSourceEnd(500);
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptTransitions(), 4u);
    picture = rebuilt.pictureAt(400);
    EXPECT_TRUE(near(colourAt(picture, 0.75, 0.75), kBlue));
    EXPECT_TRUE(near(colourAt(picture, 0.25, 0.25), kRed));
    const std::vector<int16_t> musicOnly = render::ProducerFrames::samplesOf(*rebuilt.graph, 600, 200, {48000, 2});
    EXPECT_NE(musicOnly, bothTones);
    EXPECT_NEAR(toneFrequency(musicOnly), 1000.0, 50.0);
    rebuilt.expectAsAFreshGraph("after the sound clip was cut short", true);
}

// A built-in effect that takes the colour out through libavfilter ("eq"), its saturation set
// by its one parameter (0 grey, 100 as it was).
ComPtr<INLEResource> saturationEffect()
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_EFFECT;
    descriptor->identifier = QStringLiteral("effect.saturation");
    descriptor->name = QStringLiteral("Saturation");
    descriptor->effect.filter = QStringLiteral("avfilter.eq");
    descriptor->effect.parameters = {{QStringLiteral("Amount"),
                                      NLE_EFFECT_PARAM_INTEGER,
                                      0,
                                      0,
                                      100,
                                      {{QStringLiteral("av.saturation"), true, 0, 1}}}};
    return engine::makeLibraryResource(descriptor);
}

// A rebuild after nothing reads the last graph any more plants that graph's filters of
// built-in effects again when they keep their values, wherever the effect now lies; what it
// shows is what a graph built afresh shows. An effect given other values gets a new filter.
TEST_F(TimelineRender, EffectsTakenOverByARebuildShowAsNewOnes)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    ComPtr<IClip> effect = timeline.addClip(timeline.effect.get(), NLE_CLIP_EFFECT, saturationEffect().get(), 0);
    effect->SetSourceEnd(1000);

    RebuiltGraph rebuilt(timeline);
    const auto greyAt = [&](int64_t time) {  // the main track's red, beside the overlay
        const QColor colour = colourAt(rebuilt.pictureAt(time), 0.75, 0.75);
        return near(colour, QColor(colour.green(), colour.green(), colour.green()), 3);
    };
    EXPECT_TRUE(greyAt(400));
    EXPECT_FALSE(greyAt(1200));

    placeOverlay(overlay.get(), 0.25, 0.75, 0.5, 0.5);
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptEffects(), 1u);
    rebuilt.expectAsAFreshGraph("after the overlay moved", false);

    effect->SetSourceEnd(1600);
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptEffects(), 1u);
    EXPECT_TRUE(greyAt(1200));
    rebuilt.expectAsAFreshGraph("after the effect was made longer", false);

    NLEEffectValueBlock values{};
    values.values[0] = 100;
    ASSERT_EQ(effect.as<IEffectResource>()->SetValues(values), NLE_OK);
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptEffects(), 0u);
    EXPECT_FALSE(greyAt(400));
    rebuilt.expectAsAFreshGraph("after the effect's values changed", false);
}

// A rebuild after nothing reads the last graph any more attaches that graph's sound crossfades
// again where two clips of one track overlap for as long as before, wherever the overlap now
// lies; what it sounds is what a graph built afresh sounds. An overlap of another length gets
// new ones.
TEST_F(TimelineRender, CrossfadesTakenOverByARebuildSoundAsNewOnes)
{
    ITrack* track = timeline.linkedSound.get();
    ComPtr<IClip> first = timeline.addFile(track, NLE_CLIP_AUDIO, mediaFile("black", 440), 0);
    ComPtr<IClip> second = timeline.addFile(track, NLE_CLIP_AUDIO, mediaFile("black", 1000), 400);
    RebuiltGraph rebuilt(timeline);

    timeline.addFile(timeline.music.get(), NLE_CLIP_AUDIO, mediaFile("black", 660), 0);
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptCrossfades(), 2u);  // the first clip's fade out, the second's fade in
    rebuilt.expectAsAFreshGraph("after a song was added", true);

    // Both 200 ms later, the second first: the overlap is as long as before, and lies later.
    track->SetClipPosition(second.get(), 600);
    track->SetClipPosition(first.get(), 200);
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptCrossfades(), 2u);
    rebuilt.expectAsAFreshGraph("after both clips moved", true);

    track->SetClipPosition(second.get(), 800);  // 200 ms less overlap
    rebuilt.rebuild();
    EXPECT_EQ(rebuilt.builder.keptCrossfades(), 0u);
    rebuilt.expectAsAFreshGraph("after the overlap shrank", true);
}

// A stream's graph whose producer someone still holds (a player playing it) makes new
// transitions for its next build: the graph held still shows what it showed.
TEST_F(TimelineRender, AGraphStillHeldKeepsItsPicturesWhenTheStreamRebuilds)
{
    ComPtr<IClip> overlay;
    const std::shared_ptr<render::StreamGraph> graph = redUnderABlueOverlay(timeline, overlay);
    const QSize size(160, 90);

    const std::shared_ptr<Mlt::Producer> held = graph->producer();
    placeOverlay(overlay.get(), 0.75, 0.75, 0.5, 0.5);
    const std::shared_ptr<Mlt::Producer> next = graph->producer();
    ASSERT_NE(next, held);
    const QImage before = render::ProducerFrames::pictureAt(*held, 400, size);
    EXPECT_TRUE(near(colourAt(before, 0.25, 0.25), kBlue));
    EXPECT_TRUE(near(colourAt(before, 0.75, 0.75), kRed));
    const QImage after = render::ProducerFrames::pictureAt(*next, 400, size);
    EXPECT_TRUE(near(colourAt(after, 0.75, 0.75), kBlue));
    EXPECT_TRUE(near(colourAt(after, 0.25, 0.25), kRed));
}

// A player reads a graph through producer(), which keeps the graph an edit replaced until it
// releases it once its picture is made; the new graph shows the edit.
TEST_F(TimelineRender, TheGraphAnEditReplacedIsClosedWhenItsReaderReleasesIt)
{
    ComPtr<IClip> overlay;
    const std::shared_ptr<render::StreamGraph> graph = redUnderABlueOverlay(timeline, overlay);
    const std::weak_ptr<Mlt::Producer> replaced = graph->producer();

    placeOverlay(overlay.get(), 0.75, 0.75, 0.5, 0.5);
    const std::shared_ptr<Mlt::Producer> next = graph->producer();
    EXPECT_FALSE(replaced.expired());
    graph->releaseRetired();
    EXPECT_TRUE(replaced.expired());
    EXPECT_TRUE(near(colourAt(render::ProducerFrames::pictureAt(*next, 400, QSize(160, 90)), 0.75, 0.75), kBlue));
}

TEST_F(TimelineRender, AnEffectChangesTheMainPictureForItsSpanBelowTheOverlays)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
    const NLERenderRecipe greyscale{NLERenderRecipe::Role::Filter, QStringLiteral("greyscale"), QString(), {}};
    ComPtr<IClip> effect = timeline.addClip(timeline.effect.get(), NLE_CLIP_EFFECT,
                                            recipeResource(NLE_RESOURCE_EFFECT, greyscale).get(), 0);
    effect->SetSourceEnd(1000);

    const QImage during = timelinePicture(timeline.program.get(), 500);
    const QColor grey = colourAt(during, 0.05, 0.05);
    EXPECT_TRUE(near(grey, QColor(grey.red(), grey.red(), grey.red()), 8)) << grey.name().toStdString();
    EXPECT_FALSE(near(grey, kRed));
    EXPECT_TRUE(near(colourAt(during, 0.5, 0.5), kBlue));
    const QColor after = colourAt(timelinePicture(timeline.program.get(), 1500), 0.05, 0.05);
    EXPECT_TRUE(near(after, kRed)) << after.name().toStdString();
}

TEST_F(TimelineRender, TheSoundOfTwoTracksIsMixed)
{
    timeline.addFile(timeline.audio.get(), NLE_CLIP_AUDIO, mediaFile("black", 440), 0);
    timeline.addFile(timeline.music.get(), NLE_CLIP_AUDIO, mediaFile("black", 1000), 0);
    const std::vector<int16_t> both = timelineSound(timeline.program.get(), 500, 200);
    timeline.music->SetEnabled(false);
    const std::vector<int16_t> audioOnly = timelineSound(timeline.program.get(), 500, 200);
    timeline.music->SetEnabled(true);
    timeline.audio->SetEnabled(false);
    const std::vector<int16_t> musicOnly = timelineSound(timeline.program.get(), 500, 200);

    ASSERT_EQ(both.size(), 200u * 48 * 2);
    ASSERT_EQ(audioOnly.size(), both.size());
    ASSERT_EQ(musicOnly.size(), both.size());
    EXPECT_GT(loudness(audioOnly), 1000.0);
    EXPECT_GT(loudness(musicOnly), 1000.0);
    int worst = 0;
    for (std::size_t i = 0; i < both.size(); ++i)
        worst = std::max(worst, std::abs(both[i] - (audioOnly[i] + musicOnly[i])));
    EXPECT_LE(worst, 2);
}

TEST_F(TimelineRender, OverlappingSoundOnOneTrackCrossesOver)
{
    // The linked sound of two clips under a transition overlaps by a second, [1000, 2000).
    ComPtr<IClip> first = timeline.addFile(timeline.linkedSound.get(), NLE_CLIP_AUDIO, mediaFile("black", 440), 0);
    ComPtr<IClip> second = timeline.addFile(timeline.linkedSound.get(), NLE_CLIP_AUDIO, mediaFile("black", 1000), 1000);
    const std::vector<int16_t> both = timelineSound(timeline.program.get(), 1200, 200);
    const std::vector<int16_t> after = timelineSound(timeline.program.get(), 2200, 200);
    timeline.linkedSound->RemoveClip(second.get());
    const std::vector<int16_t> firstOnly = timelineSound(timeline.program.get(), 1200, 200);
    timeline.linkedSound->RemoveClip(first.get());
    timeline.linkedSound->AddClip(second.get(), 1000);
    const std::vector<int16_t> secondOnly = timelineSound(timeline.program.get(), 1200, 200);
    const std::vector<int16_t> secondLater = timelineSound(timeline.program.get(), 2200, 200);

    ASSERT_EQ(both.size(), 200u * 48 * 2);
    ASSERT_EQ(firstOnly.size(), both.size());
    ASSERT_EQ(secondOnly.size(), both.size());
    EXPECT_GT(loudness(firstOnly), 1000.0);
    EXPECT_GT(loudness(secondOnly), 1000.0);
    int worst = 0;
    for (std::size_t i = 0; i < both.size(); ++i) {
        const std::size_t frame = i / 2;                              // two samples a frame
        const double into = (200.0 + double(frame) / 48.0) / 1000.0;  // how far the crossover has come
        const double expected = firstOnly[i] * (1.0 - into) + secondOnly[i] * into;
        worst = std::max(worst, int(std::lround(std::abs(both[i] - expected))));
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(after, secondLater);
}

TEST_F(TimelineRender, AClipWhoseFileDisappearedIsBlackAndSilentAndTheRestPlays)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("vanishing"));
    const QString doomed = folder + QStringLiteral("/doomed.mkv");
    ASSERT_TRUE(QFile::copy(mediaFile("blue", 440), doomed));
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, doomed, 2000);
    timeline.addFile(timeline.linkedSound.get(), NLE_CLIP_AUDIO, doomed, 2000);
    ASSERT_TRUE(QFile::remove(doomed));

    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 1000), 0.5, 0.5), kRed));
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 3000), 0.5, 0.5), kBlack));
    EXPECT_EQ(loudness(timelineSound(timeline.program.get(), 2500, 500)), 0.0);
}

TEST_F(TimelineRender, AnEmptyProjectRendersNothingAndLastsZero)
{
    ComPtr<IMediaStream> stream;
    timeline.program->GetVideoStream(stream.put());
    ComPtr<IStreamInfo> info;
    ASSERT_EQ(stream->GetStreamInfo(info.put()), NLE_OK);
    EXPECT_EQ(info->GetDuration(), 0.0);
    int32_t result = NLE_OK;
    EXPECT_TRUE(timelinePicture(timeline.program.get(), 0, &result).isNull());
    EXPECT_EQ(result, NLE_OUT_OF_RANGE);
    EXPECT_TRUE(timelineSound(timeline.program.get(), 0, 1000).empty());
}

TEST_F(TimelineRender, ALoadedProjectShowsInTheNextPicture)
{
    Timeline red;
    red.addFile(red.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    const QString path = testsupport::makeScratchFolder(QStringLiteral("projects")) + QStringLiteral("/red.nle");
    ASSERT_EQ(red.program.as<ISerialize>()->Save(getWCharString(path).c_str()), NLE_OK);

    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0), 0);
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 0), 0.5, 0.5), kBlue));
    ASSERT_EQ(timeline.program.as<ISerialize>()->Load(getWCharString(path).c_str()), NLE_OK);
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline.program.get(), 0), 0.5, 0.5), kRed));
}

TEST_F(TimelineRender, AnOverlayWithNothingBelowItShowsOnBlack)
{
    // The main track is empty: what the overlay does not cover is black, not blank, and the
    // overlay keeps its place.
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    const QImage picture = timelinePicture(timeline.program.get(), 400);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(near(colourAt(picture, 0.25, 0.25), kBlue));
    EXPECT_TRUE(near(colourAt(picture, 0.75, 0.75), kBlack));
    EXPECT_EQ(qAlpha(picture.pixel(picture.width() * 3 / 4, picture.height() * 3 / 4)), 255);
}
