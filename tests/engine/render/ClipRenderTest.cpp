// SPDX-License-Identifier: GPL-3.0-or-later
// A clip's own settings in the rendered timeline: colour, mirror and turn, sound level, pitch
// and speed, and built-in transitions drawn as their descriptors say.

#include "RenderFixtures.h"

#include "engine/EngineFactories.h"
#include "engine/com/WideString.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/interfaces/IAudioClipProcessor.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/render/LumaMaps.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace rendertest;

namespace {

// Puts clips on a timeline, changes their settings through the video and audio processor
// interfaces, and renders a picture or a stretch of sound to see the effect. Pictures are probed
// at fractions of the frame, away from colour edges, and sound is measured by loudness and tone.
// Table cases either build a timeline of their own or set every varied value again, so one case
// does not leak into the next.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// Renders from the fixture's timeline, with times and lengths in milliseconds. Tests that build
// their own Timeline call timelinePicture directly.
class ClipRender : public RenderTest {
protected:
    QImage pictureAt(int64_t time) { return timelinePicture(timeline.program.get(), time); }
    std::vector<int16_t> soundOf(int64_t start, int64_t length)
    {
        return timelineSound(timeline.program.get(), start, length);
    }
};

// Wraps a render description in a library resource, so that a transition can be tested without an
// entry in the library. The identifier and name are only placeholders.
ComPtr<INLEResource> builtInTransition(engine::TransitionRender render)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_TRANSITION;
    descriptor->identifier = QStringLiteral("transition.test");
    descriptor->name = QStringLiteral("Test");
    descriptor->transition = std::move(render);
    return engine::makeLibraryResource(descriptor);
}

}  // namespace

TEST_F(ClipRender, ColourSettingsChangeThePicture)
{
    const struct {
        const char* name;
        const char* colour;
        // The setter as a member pointer, so one loop can drive four different settings.
        int32_t (IVideoClipProcessor::*set)(int32_t);
        int32_t value;
        std::function<bool(const QColor&)> shows;
    } cases[] = {
        {"no saturation is grey", "red", &IVideoClipProcessor::SetSaturation, -100,
         [](const QColor& c) { return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12; }},
        {"a third of a turn of hue makes red green", "red", &IVideoClipProcessor::SetHue, 120,
         [](const QColor& c) { return c.green() > 150 && c.red() < 80; }},
        {"darker", "red", &IVideoClipProcessor::SetBrightness, -100, [](const QColor& c) { return c.red() < 200; }},
        {"less contrast takes white towards grey", "white", &IVideoClipProcessor::SetContrast, -80,
         [](const QColor& c) { return c.red() < 200 && c.red() > 100; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh timeline for each case, as the settings would otherwise add up on one clip.
        Timeline t;
        const ComPtr<IClip> clip = t.addFile(t.main.get(), NLE_CLIP_VIDEO, mediaFile(c.colour, 0), 0);
        ((*clip.as<IVideoClipProcessor>()).*c.set)(c.value);
        const QColor shown = colourAt(timelinePicture(t.program.get(), 500), 0.5, 0.5);
        EXPECT_TRUE(c.shows(shown)) << shown.name().toStdString();
    }
}

TEST_F(ClipRender, MirrorFlagsAndQuarterTurnsMoveTheBlueCorner)
{
    const ComPtr<IClip> clip = timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, cornerFile());
    const auto picture = clip.as<IVideoClipProcessor>();
    // Where the blue quarter shows (probes as fractions of the frame), and a probe that stays
    // red. An upright picture (a quarter turn) stands in the middle third, black beside it.
    const struct {
        // A half turn is shown through the mirror flags, not the angle: 180 with no flags leaves
        // blue at the top left like 0 degrees, and 180 with both flags matches 0 with both.
        int32_t rotation, mirror;
        // A 16:9 picture stood upright in a 16:9 frame is (9/16)² = 0.32 of its width, from 0.34
        // to 0.66. The probes at 0.42 and 0.58 are the middles of its two halves.
        QPointF blue, red;
    } cases[] = {
        {0, 0, {0.25, 0.25}, {0.75, 0.25}},
        {0, 1, {0.75, 0.25}, {0.25, 0.25}},    // left to right
        {0, 2, {0.25, 0.75}, {0.25, 0.25}},    // top to bottom
        {0, 3, {0.75, 0.75}, {0.25, 0.25}},    // both: a half turn
        {180, 3, {0.75, 0.75}, {0.25, 0.25}},  // a stored half turn comes with its flags toggled
        {180, 0, {0.25, 0.25}, {0.75, 0.75}},
        {90, 0, {0.58, 0.25}, {0.42, 0.25}},  // clockwise: the top left goes to the top right
        {270, 0, {0.42, 0.75}, {0.42, 0.25}},
        {90, 1, {0.42, 0.25}, {0.58, 0.25}},  // turned, then mirrored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 degrees, mirror %2").arg(c.rotation).arg(c.mirror).toStdString());
        // Both values are set in every round because all cases share one clip.
        picture->SetRotation(c.rotation);
        picture->SetMirrorFlags(c.mirror);
        const QImage shown = pictureAt(500);
        EXPECT_TRUE(near(colourAt(shown, c.blue.x(), c.blue.y()), kBlue, 40))
            << colourAt(shown, c.blue.x(), c.blue.y()).name().toStdString();
        EXPECT_TRUE(near(colourAt(shown, c.red.x(), c.red.y()), kRed, 40))
            << colourAt(shown, c.red.x(), c.red.y()).name().toStdString();
        // True for 90 and 270 only, where the probe at 0.1 lies left of the upright picture.
        if (c.rotation % 180 != 0) {
            EXPECT_TRUE(near(colourAt(shown, 0.1, 0.5), kBlack));
        }
    }
}

TEST_F(ClipRender, VolumePitchAndSpeedShapeTheSound)
{
    const ComPtr<IClip> clip = timeline.addFile(timeline.audio.get(), NLE_CLIP_AUDIO, mediaFile("black", 440));
    const auto sound = clip.as<IAudioClipProcessor>();
    // The level at the default volume is the measure for all later loudness checks.
    const double full = loudness(soundOf(400, 400));
    EXPECT_NEAR(toneFrequency(soundOf(400, 400)), 440, 15);

    sound->SetVolume(50);
    // Volume is a linear percentage of the amplitude: 50 halves it.
    EXPECT_NEAR(loudness(soundOf(400, 400)) / full, 0.5, 0.02);
    sound->SetVolume(0);
    EXPECT_EQ(loudness(soundOf(400, 400)), 0.0);
    // Back to full volume, or the loop below would measure silence.
    sound->SetVolume(100);

    const struct {
        // The expected tone is 440 * 2^(semitones / 12), so 7 semitones give 659 Hz. Speed does
        // not enter into it.
        double semitones, speed, frequency;
        // The length is 2000 / speed: 1000 ms at double speed, 4000 ms at half speed.
        int64_t length;  // of the two-second tone
    } cases[] = {
        {12, 1.0, 880, 2000}, {-12, 1.0, 220, 2000}, {0, 2.0, 440, 1000},  // a faster clip keeps its pitch
        {0, 0.5, 440, 4000},  {7, 0.5, 659, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 semitones at %2").arg(c.semitones).arg(c.speed).toStdString());
        sound->SetPitch(c.semitones);
        sound->SetSpeed(c.speed);
        EXPECT_EQ(clip->GetDuration(), c.length);
        // Played from the start (the pitch filter follows a played stream better than a sought
        // one), measured once it has settled.
        const std::vector<int16_t> played = soundOf(0, 1000);
        // Skips the first 200 ms: 200 * 48 samples * 2 channels = 19200 values. The remaining 800
        // ms are measured, and even the shortest clip, 1000 ms long, fills them.
        const std::vector<int16_t> samples(played.begin() + std::ptrdiff_t{200} * 48 * 2, played.end());

        // A semitone is a step of about 6%, so 4% still tells neighbouring notes apart.
        EXPECT_NEAR(toneFrequency(samples) / c.frequency, 1.0, 0.04);
        EXPECT_GT(loudness(samples), full / 2);
    }
}

TEST_F(ClipRender, BuiltInTransitionsRenderAsTheirDescriptorsSay)
{
    // Left at its defaults, the description is a dissolve.
    engine::TransitionRender dissolve;
    engine::TransitionRender wipe;
    wipe.type = engine::TransitionRender::Type::Wipe;
    wipe.luma = render::LumaMaps::path(QStringLiteral("left"));
    const struct {
        const char* name;
        engine::TransitionRender render;
        // Halfway, a dissolve holds half of red and half of blue, (128, 0, 128), everywhere. The
        // wipe has by then uncovered the incoming blue on the left, while the right still shows
        // red.
        QColor left, right;  // at the transition's midpoint
    } cases[] = {
        {"dissolve", dissolve, QColor(128, 0, 128), QColor(128, 0, 128)},
        {"wipe from the left", wipe, kBlue, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        t.addFile(t.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
        t.addFile(t.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0), 1000);
        ComPtr<IClip> transition =
            t.addClip(t.main.get(), NLE_CLIP_TRANSITION, builtInTransition(c.render).get(), 1000);
        transition->SetSourceEnd(1000);
        // The transition runs for 1000 ms from 1000 ms, which is frames 25 to 49 at 40 ms each.
        // 1480 ms is frame 37, with twelve frames on either side.
        const QImage middle = timelinePicture(t.program.get(), 1480);
        EXPECT_TRUE(near(colourAt(middle, 0.1, 0.5), c.left, 40)) << colourAt(middle, 0.1, 0.5).name().toStdString();
        EXPECT_TRUE(near(colourAt(middle, 0.9, 0.5), c.right, 40)) << colourAt(middle, 0.9, 0.5).name().toStdString();
    }
}

TEST_F(ClipRender, AnOverlayShowsItsOwnColourMirrorAndTurn)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("green", 0));
    const ComPtr<IClip> clip = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, cornerFile());
    // Centred at full size, the overlay covers the whole frame, so the probes used for a
    // main-track clip fit here too.
    placeOverlay(clip.get(), 0.5, 0.5, 1.0, 1.0);
    const auto picture = clip.as<IVideoClipProcessor>();
    ASSERT_TRUE(picture);

    picture->SetMirrorFlags(1);
    QImage shown = pictureAt(500);
    shown.save("/tmp/t21/turned0.png");
    EXPECT_TRUE(near(colourAt(shown, 0.75, 0.25), kBlue, 40)) << colourAt(shown, 0.75, 0.25).name().toStdString();
    EXPECT_TRUE(near(colourAt(shown, 0.25, 0.25), kRed, 40));

    // A quarter turn stands the picture upright; beside it the main track shows through.
    picture->SetMirrorFlags(0);
    picture->SetRotation(90);
    shown = pictureAt(500);
    EXPECT_TRUE(near(colourAt(shown, 0.58, 0.25), kBlue, 40));
    // The main track's green has a level of 128, not 255.
    EXPECT_TRUE(near(colourAt(shown, 0.1, 0.5), QColor(0, 128, 0), 40))
        << colourAt(shown, 0.1, 0.5).name().toStdString();

    // The turn must be undone first: at 90 degrees the probe at 0.25 would miss the picture and
    // hit the green main track, whose red and blue are both 0, and the grey check would pass for
    // the wrong reason.
    picture->SetRotation(0);
    picture->SetSaturation(-100);
    // This probe lies in the blue quarter, where red and blue are far apart until the saturation
    // is gone.
    const QColor grey = colourAt(pictureAt(500), 0.25, 0.25);
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 16) << grey.name().toStdString();
}

TEST_F(ClipRender, AVideoStoredTurnedCountsAndCropsAsItIsShown)
{
    ComPtr<INLEResource> turned;
    ASSERT_EQ(CreateMediaFileResource(getWCharString(turnedCornerFile()).c_str(), turned.put()), NLE_OK);
    ComPtr<IMediaStream> video, audio;
    ComPtr<IStreamInfo> info;
    ASSERT_EQ(turned->GetStreams(video.put(), audio.put()), NLE_OK);
    ASSERT_EQ(video->GetStreamInfo(info.put()), NLE_OK);
    // The format gives the size after the stored turn, taller than wide, and the crop below counts
    // in these same pixels.
    EXPECT_EQ(info->GetVideoFormat()->width, 90);
    EXPECT_EQ(info->GetVideoFormat()->height, 160);

    // Upright in the middle of the frame, the blue quarter at its bottom left.
    const ComPtr<IClip> clip = timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, turned.get(), 0);
    QImage shown = pictureAt(500);
    EXPECT_TRUE(near(colourAt(shown, 0.45, 0.8), kBlue));
    EXPECT_TRUE(near(colourAt(shown, 0.55, 0.2), kRed));
    EXPECT_TRUE(near(colourAt(shown, 0.1, 0.5), kBlack));

    // The crop is in the pixels shown: the left half of the upright picture, its bottom blue.
    clip.as<IVideoClipProcessor>()->SetCropRect({0, 0, 45, 160});
    // The remaining 45 x 160 strip stands in the middle of the frame, about 0.16 of its width, so
    // both probes are at 0.5. Uncropped, that column is the border between the halves.
    shown = pictureAt(500);
    EXPECT_TRUE(near(colourAt(shown, 0.5, 0.8), kBlue));
    EXPECT_TRUE(near(colourAt(shown, 0.5, 0.2), kRed));
}

TEST_F(ClipRender, FilesNamedLikeNumberedSequencesRenderAsThemselves)
{
    const QString folder = testsupport::makeScratchFolder("sequence-names");
    const struct {
        // Names with number patterns and question marks, which a loader could read as a sequence
        // or as options instead of a plain file name.
        const char* name;
        QString source;
        int32_t resourceKind, clipKind;
    } cases[] = {
        {"corner%d.png", cornerFile(true), NLE_RESOURCE_IMAGE, NLE_CLIP_IMAGE},
        {"corner%03d x?.png", cornerFile(true), NLE_RESOURCE_IMAGE, NLE_CLIP_IMAGE},
        {"corner%d.mkv", cornerFile(false), NLE_RESOURCE_VIDEO, NLE_CLIP_VIDEO},
        {"corner%s?.mkv", cornerFile(false), NLE_RESOURCE_VIDEO, NLE_CLIP_VIDEO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.name);
        // QFile::copy does not overwrite, so each name in the table must be different within the
        // folder.
        ASSERT_TRUE(QFile::copy(c.source, path));
        Timeline t;
        t.addClip(t.main.get(), c.clipKind, enginetest::makeResource(c.resourceKind, path, 2000).get(), 0);
        const QImage shown = timelinePicture(t.program.get(), 500);
        // Blue at the top left and red at the bottom right show that the file itself was opened
        // and drawn.
        EXPECT_TRUE(near(colourAt(shown, 0.2, 0.2), kBlue)) << colourAt(shown, 0.2, 0.2).name().toStdString();
        EXPECT_TRUE(near(colourAt(shown, 0.8, 0.8), kRed)) << colourAt(shown, 0.8, 0.8).name().toStdString();
    }
}
