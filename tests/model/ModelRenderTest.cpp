// SPDX-License-Identifier: GPL-3.0-or-later
// Model edits seen in the rendered timeline: what the model lays out is what plays.

#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "engine/interfaces/INLEService.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/library/MediaFileManager.h"
#include "engine/program/MediaStream.h"
#include "engine/program/MotionPath.h"
#include "engine/program/Program.h"
#include "engine/com/WideString.h"
#include "engine/render/StreamGraph.h"
#include "engine/render/StreamSource.h"
#include "model/clips/EffectClip.h"
#include "support/TestEnvironment.h"

#include <QProcess>

using namespace rendertest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);

// A 2000 ms file whose pictures are red for the first second and blue for the second, under a
// 440 Hz tone throughout.
QString redThenBlueFile()
{
    QString path = testsupport::makeScratchFolder(QStringLiteral("media")) + QStringLiteral("/red-then-blue.mkv");
    const char* const filters =
        "color=c=red:s=160x90:r=25:d=1[r];color=c=blue:s=160x90:r=25:d=1[b];[r][b]concat=n=2:v=1:a=0[v];"
        "sine=frequency=440:sample_rate=48000:duration=2[a]";
    const int result = QProcess::execute(QStringLiteral("ffmpeg"),
                                         {"-v", "error", "-y", "-filter_complex", filters, "-map", "[v]", "-map", "[a]",
                                          "-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", path});
    EXPECT_EQ(result, 0) << "ffmpeg could not make " << path.toStdString();
    return path;
}

class ModelRender : public TimelineFixture {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        render::StreamSource::attach();
    }

    // A main-track clip of a generated file, with its linked sound.
    static std::shared_ptr<VideoClip> fileClip(const QString& colour, int64_t length, int toneHz = 0)
    {
        return pathClip(mediaFile(colour, toneHz, static_cast<int>(length)), length);
    }

    // An effect clip of `effect`, `length` ms long.
    static std::shared_ptr<EffectClip> effectClip(const ComPtr<INLEResource>& effect, int64_t length)
    {
        ComPtr<IClip> engineEffect;
        timeline().service()->CreateClip({NLE_CLIP_EFFECT, effect.get()}, engineEffect.put());
        engineEffect->SetSourceEnd(length);
        auto clip = EffectClip::clipWithPointer(engineEffect.get());
        clip->setClipType(ClipType::Effect);
        return clip;
    }

    static std::shared_ptr<VideoClip> pathClip(const QString& path, int64_t length)
    {
        const ComPtr<INLEResource> resource = fileResource(path, length);
        ComPtr<IClip> picture, sound;
        timeline().service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, picture.put());
        timeline().service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, sound.put());
        auto audio = AudioClip::clipWithPointer(sound.get());
        audio->setClipType(ClipType::Audio);
        auto clip = std::make_shared<VideoClip>(picture.get(), audio);
        clip->setClipType(ClipType::Video);
        return clip;
    }

    static QColor shownAt(int64_t time, double x = 0.5, double y = 0.5)
    {
        return colourAt(timelinePicture(timeline().program(), time), x, y);
    }

    static double loudnessAt(int64_t start, int64_t length)
    {
        return loudness(timelineSound(timeline().program(), start, length));
    }

    // The graph the program's pictures are drawn from.
    static std::shared_ptr<render::StreamGraph> programGraph()
    {
        ComPtr<IMediaStream> stream;
        timeline().program()->GetVideoStream(stream.put());
        return render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(stream.get()));
    }

    static uint64_t revision() { return dynamic_cast<engine::Program*>(timeline().program())->revision(); }
};

}  // namespace

TEST_F(ModelRender, AnEditAndItsUndoShowInTheNextFrame)
{
    auto red = fileClip("red", 1000);
    auto blue = fileClip("blue", 1000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(red, 0));
    ASSERT_TRUE(track(TrackType::Video)->addClip(blue, 1000));
    EXPECT_TRUE(near(shownAt(500), kRed));
    EXPECT_TRUE(near(shownAt(1500), kBlue));

    track(TrackType::Video)->removeClip(red);
    expectConsistent();
    EXPECT_TRUE(near(shownAt(500), kBlue));  // the main track closed the gap

    undoManager().undo();
    expectConsistent();
    EXPECT_TRUE(near(shownAt(500), kRed));
    EXPECT_TRUE(near(shownAt(1500), kBlue));
}

TEST_F(ModelRender, TheLaidOutMainTrackPlaysWhereTheModelPutsIt)
{
    auto red = fileClip("red", 2000);
    auto blue = fileClip("blue", 2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(red, 0));
    ASSERT_TRUE(track(TrackType::Video)->addClip(blue, 2000));
    giveTransition(*red, 1000);  // lays the track out again: blue starts under the transition
    expectConsistent();
    ASSERT_EQ(blue->position(), 1000);
    ASSERT_EQ(timeline().timelineLength(), 3000);

    EXPECT_TRUE(near(shownAt(200), kRed));
    const QColor middle = shownAt(1480);  // inside the dissolve: both colours
    EXPECT_GT(middle.red(), 60);
    EXPECT_GT(middle.blue(), 60);
    EXPECT_TRUE(near(shownAt(2500), kBlue));
    EXPECT_TRUE(timelinePicture(timeline().program(), 3000).isNull());  // nothing after the model's end
}

TEST_F(ModelRender, ALayoutThatChangesNothingKeepsTheGraphAndEveryRealEditIsShown)
{
    auto red = fileClip("red", 2000);
    auto blue = fileClip("blue", 2000);
    auto lime = fileClip("lime", 2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(red, 0));
    ASSERT_TRUE(track(TrackType::Video)->addClip(blue, 2000));
    ASSERT_TRUE(track(TrackType::Video)->addClip(lime, 4000));
    giveTransition(*red, 1000);
    giveTransition(*blue, 600);
    const std::shared_ptr<render::StreamGraph> graph = programGraph();
    EXPECT_TRUE(near(shownAt(2000), kBlue));
    const int builds = graph->builds();

    // Laid out again with nothing to move (every clip, sound and transition is set to what it
    // has): the program stays at its revision and the graph is kept.
    const uint64_t before = revision();
    timeline().sortVideoTrackClips();
    EXPECT_EQ(revision(), before);
    EXPECT_TRUE(graph->isCurrent());
    EXPECT_TRUE(near(shownAt(2000), kBlue));
    EXPECT_EQ(graph->builds(), builds);

    // Real edits, each followed by the layout as the timeline does: each one moves the
    // revision and shows in the next picture.
    red->setClipEndTime(1600);  // its transition is cut to 800: blue from 800, lime from 2200
    timeline().sortVideoTrackClips();
    EXPECT_GT(revision(), before);
    EXPECT_FALSE(graph->isCurrent());
    EXPECT_TRUE(near(shownAt(1900), kBlue));
    EXPECT_TRUE(near(shownAt(2900), kGreen));

    uint64_t edited = revision();
    blue->setTransitionDuration(200);  // lime from 2600, after the dissolve from 2800
    timeline().sortVideoTrackClips();
    EXPECT_GT(revision(), edited);
    EXPECT_TRUE(near(shownAt(2500), kBlue));
    EXPECT_TRUE(near(shownAt(2850), kGreen));

    edited = revision();
    timeline().sortVideoTrackClips();
    EXPECT_EQ(revision(), edited);
    expectConsistent();
}

TEST_F(ModelRender, BothPiecesOfASplitPlayTheirOwnPartOfTheSource)
{
    auto clip = pathClip(redThenBlueFile(), 2000);
    ASSERT_TRUE(timeline().addClip(clip, track(TrackType::Video), 0));
    clip->setFadeIn(600);
    clip->setFadeOut(600);
    const double full = loudnessAt(900, 200);

    ASSERT_TRUE(timeline().spliteClip(clip, track(TrackType::Video), 1000, true));
    ASSERT_TRUE(timeline().addClip(fileClip("lime", 1000), track(TrackType::Video), 1000));  // between the pieces
    expectConsistent();
    EXPECT_TRUE(near(shownAt(500), kRed));
    EXPECT_TRUE(near(shownAt(960), kRed));
    EXPECT_TRUE(near(shownAt(1500), kGreen));
    EXPECT_TRUE(near(shownAt(2000), kBlue));
    EXPECT_TRUE(near(shownAt(2960), kBlue));
    // No fade at the cut: the first piece sounds in full to its end, the second from its start;
    // the fades at the clip's own ends stay.
    EXPECT_NEAR(loudnessAt(900, 80) / full, 1.0, 0.05);
    EXPECT_NEAR(loudnessAt(2020, 80) / full, 1.0, 0.05);
    EXPECT_LT(loudnessAt(0, 40), full / 4);
    EXPECT_LT(loudnessAt(2960, 40), full / 4);
}

TEST_F(ModelRender, SwitchedOffSoundIsSilentAndThePictureStays)
{
    ASSERT_TRUE(timeline().addClip(fileClip("red", 1000, 440), track(TrackType::Video), 0));
    ComPtr<IClip> sound;
    timeline().service()->CreateClip({NLE_CLIP_AUDIO, fileResource(mediaFile("black", 660, 1000), 1000).get()},
                                     sound.put());
    auto music = AudioClip::clipWithPointer(sound.get());
    music->setClipType(ClipType::Music);
    ASSERT_TRUE(timeline().addClip(music, track(TrackType::Music), 0));
    timeline().enableSound(false);
    EXPECT_EQ(loudnessAt(200, 400), 0.0);
    EXPECT_TRUE(near(shownAt(500), kRed));
    timeline().enableSound(true);
    EXPECT_GT(loudnessAt(200, 400), 1000.0);
}

TEST_F(ModelRender, BrightnessRaisesThePixelValues)
{
    auto grey = fileClip("gray", 1000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(grey, 0));
    const int before = shownAt(500).red();
    grey->setBrightness(60);
    EXPECT_GT(shownAt(500).red(), before + 40);
    undoManager().undo();
    EXPECT_EQ(shownAt(500).red(), before);
}

TEST_F(ModelRender, FourQuarterTurnsForwardTakeTheCornerRoundAndBack)
{
    auto clip = pathClip(cornerFile(), 2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    // The rotation and mirror flags the rotation editor stores for "+90" from 0 (a stored 180
    // comes with the flags toggled by 3), and where the blue top left quarter then shows: each
    // step a quarter turn further anticlockwise. An upright picture stands in the middle third.
    const struct {
        int rotation, flags;
        QPointF blue;
    } steps[] = {{270, 0, {0.42, 0.75}}, {180, 3, {0.75, 0.75}}, {90, 0, {0.58, 0.25}}, {0, 0, {0.25, 0.25}}};
    EXPECT_TRUE(near(shownAt(500, 0.25, 0.25), QColor(0, 0, 255)));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.rotation);
        clip->setRotation(step.rotation);
        clip->setFlipFlag(step.flags);
        EXPECT_TRUE(near(shownAt(500, step.blue.x(), step.blue.y()), QColor(0, 0, 255), 40));
        EXPECT_FALSE(near(shownAt(500, 0.25, 0.25), QColor(0, 0, 255), 40) && step.rotation != 0);
    }
}

TEST_F(ModelRender, ACropShowsTheCroppedPartOverTheWholeFrame)
{
    auto clip = pathClip(cornerFile(), 2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    EXPECT_TRUE(near(shownAt(500, 0.75, 0.75), kRed));
    clip->setCropRect({0, 0, 80, 45});  // the blue quarter, in source pixels
    EXPECT_TRUE(near(shownAt(500, 0.75, 0.75), kBlue, 40));
    EXPECT_TRUE(near(shownAt(500, 0.05, 0.05), kBlue, 40));
    clip->setCropRect({40, 0, 120, 45});  // half blue, half red
    EXPECT_TRUE(near(shownAt(500, 0.25, 0.5), kBlue, 40));
    EXPECT_TRUE(near(shownAt(500, 0.75, 0.5), kRed, 40));
}

TEST_F(ModelRender, HalfSpeedDoublesTheClipPictureAndSound)
{
    auto red = fileClip("red", 1000, 440);
    auto blue = fileClip("blue", 1000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(red, 0));
    ASSERT_TRUE(track(TrackType::Video)->addClip(blue, 1000));
    red->setSpeedValue(0.5);
    expectConsistent();
    EXPECT_EQ(red->duration(), 2000);
    EXPECT_EQ(timeline().timelineLength(), 3000);
    EXPECT_TRUE(near(shownAt(1900), kRed));
    EXPECT_TRUE(near(shownAt(2040), kBlue));
    EXPECT_GT(loudnessAt(1600, 300), 1000.0);  // the tone lasts as long as the picture
    EXPECT_EQ(loudnessAt(2200, 300), 0.0);
}

TEST_F(ModelRender, AFadeInStartsSilent)
{
    auto clip = fileClip("red", 2000, 440);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    const double full = loudnessAt(1200, 200);
    clip->setFadeIn(1000);
    EXPECT_LT(loudnessAt(0, 20), full / 40);
    EXPECT_NEAR(loudnessAt(480, 40) / full, 0.5, 0.05);
    EXPECT_NEAR(loudnessAt(1200, 200) / full, 1.0, 0.02);
}

TEST_F(ModelRender, AnEffectParameterChangesThePicture)
{
    auto grey = fileClip("gray", 2000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(grey, 0));
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_EFFECT;
    descriptor->identifier = QStringLiteral("effect.lighten");
    descriptor->name = QStringLiteral("Lighten");
    descriptor->effect.filter = QStringLiteral("avfilter.eq");
    descriptor->effect.parameters = {{QStringLiteral("Amount"),
                                      NLE_EFFECT_PARAM_INTEGER,
                                      0,
                                      0,
                                      100,
                                      {{QStringLiteral("av.brightness"), true, 0.0, 0.5, false}}}};
    const auto effect = effectClip(engine::makeLibraryResource(descriptor), 2000);
    ASSERT_TRUE(track(TrackType::Effect)->addClip(effect, 0));

    const int plain = shownAt(500).red();
    effect->setEffectParams({80});
    EXPECT_GT(shownAt(500).red(), plain + 60);
    effect->setEffectParams({20});
    const int lighter = shownAt(500).red();
    EXPECT_GT(lighter, plain + 10);
    EXPECT_LT(lighter, plain + 60);
}

TEST_F(ModelRender, AnEffectPastTheMainTracksEndTintsItsBlackFillAsTheExportDoes)
{
    // Past the main track's end the timeline is black, under an effect too: the filter works on
    // the black fill in its own format, and the picture must still come out in the one asked
    // (it came out as the filter's YUV bytes, which read as black where the export shows the
    // tint).
    ASSERT_TRUE(track(TrackType::Video)->addClip(fileClip("gray", 1000), 0));
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_EFFECT;
    descriptor->identifier = QStringLiteral("effect.sepia");
    descriptor->name = QStringLiteral("Sepia");
    descriptor->effect.filter = QStringLiteral("sepia");
    ASSERT_TRUE(track(TrackType::Effect)->addClip(effectClip(engine::makeLibraryResource(descriptor), 2000), 0));

    // MLT's sepia on black (Y 16, U 75, V 150): a dark red.
    const QColor tinted = shownAt(1500);
    EXPECT_NEAR(tinted.red(), 35, 6);
    EXPECT_LT(tinted.green(), 8);
    EXPECT_LT(tinted.blue(), 8);
    EXPECT_GT(shownAt(500).red(), 100);  // the grey clip, tinted
}

TEST_F(ModelRender, AnImageMovesAlongItsMotion)
{
    ComPtr<IClip> picture;
    const ComPtr<INLEResource> still = enginetest::makeResource(NLE_RESOURCE_IMAGE, cornerFile(true), 0);
    timeline().service()->CreateClip({NLE_CLIP_IMAGE, still.get()}, picture.put());
    picture->SetSourceEnd(2000);
    auto image = VideoClip::clipWithPointer(picture.get());
    image->setClipType(ClipType::Image);
    ASSERT_TRUE(track(TrackType::Video)->addClip(image, 0));
    EXPECT_TRUE(near(shownAt(1000, 0.75, 0.75), kRed));

    // From off the left edge into the middle, as large as the frame.
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = QStringLiteral("motion.slide");
    descriptor->name = QStringLiteral("Slide");
    engine::MotionPath::KeyPoint from, to;
    from.center = {-0.5f, 0.5f};
    descriptor->motion.segments = engine::MotionPath::segmentsThrough({from, to});
    image->setMotion(CommonResource::resourceWithPointer(engine::makeLibraryResource(descriptor).get()));

    EXPECT_TRUE(near(shownAt(0, 0.5, 0.5), QColor(0, 0, 0)));  // still outside
    EXPECT_TRUE(near(shownAt(1000, 0.25, 0.75), kRed, 40));    // half way: the right half shows on the left
    EXPECT_TRUE(near(shownAt(1000, 0.75, 0.5), QColor(0, 0, 0)));
    EXPECT_TRUE(near(shownAt(1960, 0.25, 0.25), kBlue, 40));  // arrived
    EXPECT_TRUE(near(shownAt(1960, 0.75, 0.75), kRed, 40));
}

TEST_F(ModelRender, TheOriginSizeIsTheSourcePictures)
{
    ComPtr<INLEResource> probed;
    ASSERT_EQ(
        makeCom<engine::MediaFileManager>(false)->CreateResource(getWCharString(cornerFile()).c_str(), probed.put()),
        NLE_OK);
    ComPtr<IClip> picture;
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, probed.get()}, picture.put());
    EXPECT_EQ(VideoClip::clipWithPointer(picture.get())->getOriginSize(), QSize(160, 90));
    EXPECT_EQ(std::make_shared<VideoClip>(static_cast<IClip*>(nullptr))->getOriginSize(), QSize());
}
