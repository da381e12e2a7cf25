// SPDX-License-Identifier: GPL-3.0-or-later
// Every member an effect chain can hold, applied by the graph of the chain's output
// (EffectGraph, what a player or an export plays) to real media: each one changes the picture
// or the sound as it says, and changes made while the graph exists reach it.

#include "RenderFixtures.h"
#include "support/CaseNames.h"

#include "player/CAudioEffectStream.h"
#include "player/CVideoEffectStream.h"
#include "player/ComponentFactory.h"
#include "player/EffectGraph.h"
#include "player/PlaybackSource.h"

#include <gtest/gtest.h>
#include <mlt++/Mlt.h>

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

using namespace rendertest;

namespace {

// The colours of the test media and of the bars, compared with a tolerance by near().
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// A test opens media, adds members to one of the chains and asks for a graph. The helpers link the
// chain at that moment, so members added earlier in the test are part of what is rendered.
class EffectMembers : public RenderTest {
protected:
    // The picture and sound streams of the media file at `path`.
    void open(const QString& path, int64_t duration = 1000)
    {
        resource = fileResource(path, duration);
        // A failed ASSERT leaves only this function, so the calling test would go on with empty
        // streams.
        ASSERT_EQ(resource->GetStreams(video.put(), audio.put()), NLE_OK);
    }
    // A graph of the video chain's output, pictures only.
    std::unique_ptr<playback::EffectGraph> pictureGraph()
    {
        // Linking again on each call picks up members added since the last one and restores inputs
        // that setAllNULL() took away.
        const ComPtr<IMediaStream> out = videoChain.getStream(video.get());
        return std::make_unique<playback::EffectGraph>(std::make_shared<const playback::PlaybackSource>(out.get()),
                                                       nullptr);
    }
    std::unique_ptr<playback::EffectGraph> soundGraph()
    {
        // The sound counterpart of pictureGraph(): the picture source is null, so the graph has
        // sound alone.
        const ComPtr<IMediaStream> out = audioChain.getStream(audio.get());
        return std::make_unique<playback::EffectGraph>(nullptr,
                                                       std::make_shared<const playback::PlaybackSource>(out.get()));
    }
    // Makes a new graph per call. Tests that check whether a change is followed keep one graph
    // instead.
    QImage picture(QSize size = QSize(160, 90)) { return pictureGraph()->picture(400, size); }
    // The bytes of the chain's picture at frame 10 asked for in yuv420p at its own size, as an
    // export's encoder asks for it; empty when it does not come so.
    QByteArray encoderPicture()
    {
        const std::unique_ptr<playback::EffectGraph> graph = pictureGraph();
        const std::shared_ptr<Mlt::Producer> producer = graph->producer();
        producer->seek(10);
        // The caller owns the frame. The image below points into its memory, so the frame must
        // live until the bytes are copied.
        const std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
        // get_image() takes the format and size by reference and writes back what it delivered.
        // They are a wish before the call and have to be compared after it.
        mlt_image_format format = mlt_image_yuv420p;
        int width = 160;
        int height = 90;
        const uint8_t* image = frame->get_image(format, width, height);
        if (!image || format != mlt_image_yuv420p || width != 160 || height != 90)
            return {};
        // For 160 x 90 in yuv420p this is 160 * 90 * 3 / 2 = 21600 bytes, a full brightness plane
        // and two colour planes of a quarter each.
        return QByteArray(reinterpret_cast<const char*>(image), mlt_image_format_size(format, width, height, nullptr));
    }

    // An export's crop, rotation and resizer, changing nothing to the 160 x 90 picture.
    void addExportReframes()
    {
        // Crop and rotation keep their defaults, and the resizer gets the size the picture already
        // has.
        ASSERT_TRUE(videoChain.add(videoChain.crop, CLSID_CVideoCrop));
        ASSERT_TRUE(videoChain.add(videoChain.rotation, CLSID_CVideoRotation));
        ASSERT_TRUE(videoChain.add(videoChain.resizer, CLSID_CVideoResizer));
        ASSERT_EQ(videoChain.resizer->SetOutputSize(160, 90), NLE_OK);
    }

    ComPtr<INLEResource> resource;
    ComPtr<IMediaStream> video, audio;
    // Declared after the streams, so the chains are destroyed first and detach their members while
    // the streams still exist.
    CVideoEffectStream videoChain;
    CAudioEffectStream audioChain;
};

// The colour at `at` (fractions) of a picture of the corner file through one member.
struct PictureCase {
    const char* name;
    // Adds the member and sets it up. An ASSERT that fails inside ends only this function, not the
    // test that called it.
    std::function<void(CVideoEffectStream&)> add;
    // Fractions of the width and height, so one case works at whatever size the picture comes out.
    QPointF at;
    QColor expected;
    friend void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }
};

class PictureMembers : public EffectMembers, public ::testing::WithParamInterface<PictureCase> {};

// The corner picture is blue in its upper left quarter and red elsewhere. Each point is chosen so
// that the untouched picture would show another colour there than the expected one.
TEST_P(PictureMembers, ChangeTheCornerPicture)
{
    open(cornerFile());
    GetParam().add(videoChain);
    const QImage shown = pictureGraph()->picture(400);  // at the chain's own size
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(near(colourAt(shown, GetParam().at.x(), GetParam().at.y()), GetParam().expected))
        << qPrintable(colourAt(shown, GetParam().at.x(), GetParam().at.y()).name());
}

INSTANTIATE_TEST_SUITE_P(EveryPictureMember, PictureMembers,
                         ::testing::Values(PictureCase{"CropToTheBlueQuarter",
                                                       [](CVideoEffectStream& chain) {
                                                           ASSERT_TRUE(chain.add(chain.crop, CLSID_CVideoCrop));
                                                           // 80 x 45 is the upper left quarter of 160 x 90, so
                                                           // even the lower right corner of the result is blue.
                                                           ASSERT_EQ(chain.crop->SetCropRect({0, 0, 80, 45}), NLE_OK);
                                                       },
                                                       {0.9, 0.9},
                                                       kBlue},
                                           PictureCase{"TurnHalfWay",
                                                       [](CVideoEffectStream& chain) {
                                                           ASSERT_TRUE(chain.add(chain.rotation, CLSID_CVideoRotation));
                                                           // Half a turn takes the blue from the upper left to
                                                           // the lower right.
                                                           ASSERT_EQ(chain.rotation->SetRotation(180), NLE_OK);
                                                       },
                                                       {0.75, 0.75},
                                                       kBlue},
                                           PictureCase{"MirrorLeftToRight",
                                                       [](CVideoEffectStream& chain) {
                                                           ASSERT_TRUE(chain.add(chain.rotation, CLSID_CVideoRotation));
                                                           // Mirrored, the blue stays at the top and changes to
                                                           // the right side.
                                                           ASSERT_EQ(chain.rotation->SetFlipFlag(1), NLE_OK);
                                                       },
                                                       {0.75, 0.25},
                                                       kBlue},
                                           PictureCase{"TurnAQuarterWithBars",
                                                       [](CVideoEffectStream& chain) {
                                                           ASSERT_TRUE(chain.add(chain.rotation, CLSID_CVideoRotation));
                                                           // Turned upright, the picture has to fit a height of
                                                           // 90, so it is about 51 wide (90 * 90 / 160). That
                                                           // leaves bars of about 55 on each side, a third of
                                                           // the width, and 0.1 lies inside the left one.
                                                           ASSERT_EQ(chain.rotation->SetRotation(90), NLE_OK);
                                                       },
                                                       {0.1, 0.5},
                                                       kBlack},
                                           PictureCase{"TakeTheColourOut",
                                                       [](CVideoEffectStream& chain) {
                                                           ASSERT_TRUE(chain.add(chain.effect, CLSID_CVideoEffect));
                                                           // Without saturation only brightness is left, and
                                                           // for pure red that is 0.299 * 255, about 76.
                                                           ASSERT_EQ(chain.effect->SetSaturation(-100), NLE_OK);
                                                       },
                                                       {0.75, 0.75},
                                                       QColor(76, 76, 76)},
                                           PictureCase{"ResizeToASquareWithBars",
                                                       [](CVideoEffectStream& chain) {
                                                           ASSERT_TRUE(chain.add(chain.resizer, CLSID_CVideoResizer));
                                                           // Scaled to a width of 90 the picture is about 51
                                                           // high, so the bars above and below are about 20
                                                           // each. The point at 0.05 is some 4 rows down, in
                                                           // the upper bar.
                                                           ASSERT_EQ(chain.resizer->SetOutputSize(90, 90), NLE_OK);
                                                       },
                                                       {0.5, 0.05},
                                                       kBlack},
                                           PictureCase{"ResizeToASquareFilled",
                                                       [](CVideoEffectStream& chain) {
                                                           ASSERT_TRUE(chain.add(chain.resizer, CLSID_CVideoResizer));
                                                           ASSERT_EQ(chain.resizer->SetOutputSize(90, 90), NLE_OK);
                                                           // Filling scales by the height and cuts the sides,
                                                           // so there are no bars and the same point now shows
                                                           // the picture. Its middle column is where the blue
                                                           // quarter has just ended, hence red.
                                                           ASSERT_EQ(chain.resizer->SetResizeMode(IVideoResizer::Fill),
                                                                     NLE_OK);
                                                       },
                                                       {0.5, 0.05},
                                                       kRed}),
                         testsupport::RowName());

// A player takes the producer and then the profile to lay it out in. When the model moves
// in between, the graph still says that the producer taken is behind, so that the next
// picture comes from a new build instead of the old placement.
TEST_F(EffectMembers, TheModelMovingAfterTheProducerWasTakenLeavesTheGraphBehind)
{
    // Red lies on the main track with a smaller blue overlay above it, so the colour at a point
    // tells where the overlay was placed.
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("red", 0), 0);
    const ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
    placeOverlay(overlay.get(), 0.25, 0.25, 0.5, 0.5);
    ComPtr<IMediaStream> stream;
    ASSERT_EQ(timeline.program->GetVideoStream(stream.put()), NLE_OK);
    playback::EffectGraph graph(std::make_shared<const playback::PlaybackSource>(stream.get()), nullptr);
    // Held for the rest of the test, so a newly built producer cannot get the same address and the
    // comparison below means something.
    const std::shared_ptr<Mlt::Producer> taken = graph.producer();
    placeOverlay(overlay.get(), 0.75, 0.75, 0.5, 0.5);
    // Asking for the profile after the move must not mark the graph as current, as the producer
    // already taken still has the old placement.
    graph.profile();
    EXPECT_FALSE(graph.isCurrent());
    // Asking again is what triggers the new build.
    EXPECT_NE(graph.producer(), taken);
    const QImage shown = graph.picture(0, QSize(160, 90));
    EXPECT_TRUE(near(colourAt(shown, 0.75, 0.75), kBlue));
    EXPECT_TRUE(near(colourAt(shown, 0.25, 0.25), kRed));
}

TEST_F(EffectMembers, AResizerSetsThePicturesSize)
{
    open(cornerFile());
    ASSERT_TRUE(videoChain.add(videoChain.resizer, CLSID_CVideoResizer));
    ASSERT_EQ(videoChain.resizer->SetOutputSize(90, 90), NLE_OK);
    const QImage square = pictureGraph()->picture(400);
    EXPECT_EQ(square.size(), QSize(90, 90));
    // In the square the picture fills rows 20 to 70. Row 36 (0.4 * 90) is about a third of the way
    // down it and so still in the blue half.
    EXPECT_TRUE(near(colourAt(square, 0.25, 0.4), kBlue));
}

// An export's chain holds a crop, a rotation and a resizer that change nothing: the picture
// comes through them pixel for pixel.
TEST_F(EffectMembers, ACropRotationAndResizerThatChangeNothingKeepEveryPixel)
{
    open(cornerFile());
    // The copy is in the chain for both pictures, so the three members added in between are the
    // only difference.
    ASSERT_TRUE(videoChain.add(videoChain.copy, CLSID_CVideoCopy));
    const QImage plain = picture();
    ASSERT_FALSE(plain.isNull());
    // The helper's own ASSERTs only end the helper; this wrapper makes the test stop as well.
    ASSERT_NO_FATAL_FAILURE(addExportReframes());
    EXPECT_EQ(picture(), plain);
}

// An export's encoder asks for yuv420p: the copy, crop, rotation and resizer that change
// nothing let a yuv420p file's picture through byte for byte, never converted to RGBA and back,
// and the copy gives it in RGBA when it is read.
TEST_F(EffectMembers, AnEncodersPictureGoesThroughAnExportsChainInItsOwnFormat)
{
    // ffv1 is lossless, so the decoded planes are exact, and the detailed test picture would show
    // a conversion to RGBA and back as changed bytes.
    open(ffmpegFile(QStringLiteral("testsrc-yuv420p.mkv"),
                    {"-f", "lavfi", "-i", "testsrc2=s=160x90:r=25:d=1", "-c:v", "ffv1", "-pix_fmt", "yuv420p"}));
    ASSERT_TRUE(videoChain.add(videoChain.copy, CLSID_CVideoCopy));
    // Kept as the RGBA reference for the copy at the end of the test.
    const QImage shown = picture();
    const QByteArray plain = encoderPicture();
    // Without this, two failed renders would both be empty and compare as equal.
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_NO_FATAL_FAILURE(addExportReframes());
    EXPECT_EQ(encoderPicture(), plain);

    QImage kept;
    // The copy last saw the encoder's frame 10. At 25 frames a second that is position 400 (10 *
    // 40 ms), the one `shown` was taken at, so the two can be compared. The tolerance of 12 allows
    // for different rounding in the two conversions.
    ASSERT_EQ(videoChain.copy->GetPicture(&kept), NLE_OK);
    ASSERT_EQ(kept.size(), shown.size());
    EXPECT_EQ(kept.format(), QImage::Format_RGBA8888);
    for (const QPointF at : {QPointF(0.1, 0.2), QPointF(0.5, 0.5), QPointF(0.8, 0.3), QPointF(0.3, 0.9)})
        EXPECT_TRUE(near(colourAt(kept, at.x(), at.y()), colourAt(shown, at.x(), at.y()), 12))
            << at.x() << " " << at.y();
}

TEST_F(EffectMembers, TextIsDrawnAndFollowsItsChanges)
{
    open(mediaFile("red", 0, 1000));
    ASSERT_TRUE(videoChain.add(videoChain.text, CLSID_CPCSText));
    // One graph serves the whole test, so text that appears later must have reached it without
    // being linked again.
    const std::unique_ptr<playback::EffectGraph> graph = pictureGraph();
    const auto whitePixels = [&] {
        const QImage shown = graph->picture(400, QSize(320, 180));
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                count += near(shown.pixelColor(x, y), Qt::white, 40);
        }
        return count;
    };
    // Shows that the background has no white of its own, so the later count comes from the
    // letters.
    EXPECT_EQ(whitePixels(), 0);  // no text yet
    ASSERT_EQ(videoChain.text->SetFont(L"Sans", 60), NLE_OK);
    ASSERT_EQ(videoChain.text->SetPosition(50, 50), NLE_OK);
    ASSERT_EQ(videoChain.text->SetText(L"HELLO"), NLE_OK);
    EXPECT_TRUE(graph->isCurrent());  // followed without a new graph
    EXPECT_GT(whitePixels(), 500);
    const wchar_t* text = nullptr;
    ASSERT_EQ(videoChain.text->GetText(&text), NLE_OK);
    // Compared as a string, since the pointer returned is not the literal that was set.
    EXPECT_EQ(std::wstring(text), L"HELLO");
    EXPECT_EQ(videoChain.text->SetFont(L"Sans", 0), NLE_INVALID_ARG);
}

// Covers an item's life in a compositor: placed, made half transparent, fed the compositor's own
// output, and removed. One graph is used throughout, which shows what it follows and what makes it
// fall behind.
TEST_F(EffectMembers, CompositorItemsAreLaidOverInTheirRectangles)
{
    open(mediaFile("red", 0, 1000));
    const ComPtr<INLEResource> blue = fileResource(mediaFile("blue", 0, 1000), 1000);
    ComPtr<IMediaStream> blueVideo, blueAudio;
    ASSERT_EQ(blue->GetStreams(blueVideo.put(), blueAudio.put()), NLE_OK);
    ASSERT_TRUE(videoChain.add(videoChain.compositor1, CLSID_CVideoCompositor));
    ComPtr<IVideoCompositonItem> item;
    // Items are components of their own and not members of the chain: the test gives each its
    // input and then adds it to the compositor.
    ASSERT_EQ(CoCreateInstance(CLSID_CVideoCompositonItem, IID_IVideoCompositonItem, item.putVoid()), NLE_OK);
    item.as<IVideoInput>()->SetInput(blueVideo.get());
    // Left, top, width and height as fractions: the lower right quarter, so (0.75, 0.75) is
    // covered and (0.25, 0.25) is not.
    ASSERT_EQ(item->SetRect({0.5f, 0.5f, 0.5f, 0.5f}), NLE_OK);
    ASSERT_EQ(videoChain.compositor1->AddItem(item.get()), NLE_OK);
    // An item may be in the list once; adding it again is refused.
    EXPECT_EQ(videoChain.compositor1->AddItem(item.get()), NLE_INVALID_ARG);

    const std::unique_ptr<playback::EffectGraph> graph = pictureGraph();
    QImage shown = graph->picture(400, QSize(160, 90));
    EXPECT_TRUE(near(colourAt(shown, 0.25, 0.25), kRed));
    EXPECT_TRUE(near(colourAt(shown, 0.75, 0.75), kBlue)) << qPrintable(colourAt(shown, 0.75, 0.75).name());

    ASSERT_EQ(item->SetOpacity(50), NLE_OK);  // followed
    shown = graph->picture(400, QSize(160, 90));
    // Half of blue over red gives about 128 of each. The tolerance of 32 leaves room for the
    // conversions on the way.
    EXPECT_TRUE(near(colourAt(shown, 0.75, 0.75), QColor(128, 0, 128), 32))
        << qPrintable(colourAt(shown, 0.75, 0.75).name());

    // An item given the compositor's own output is left out, not drawn into itself.
    ComPtr<IVideoCompositonItem> loop;
    ASSERT_EQ(CoCreateInstance(CLSID_CVideoCompositonItem, IID_IVideoCompositonItem, loop.putVoid()), NLE_OK);
    ComPtr<IMediaStream> output;
    // The compositor is the only member, so the back of the list is the compositor itself.
    videoChain.list.back().as<IVideoOutput>()->GetOutput(output.put());
    loop.as<IVideoInput>()->SetInput(output.get());
    // Position 0 puts the looping item before the blue one. Following its input would lead back
    // into the compositor without end, so the picture arriving at all is part of the check.
    ASSERT_EQ(videoChain.compositor1->InsertItem(0, loop.get()), NLE_OK);
    EXPECT_TRUE(near(colourAt(graph->picture(400, QSize(160, 90)), 0.25, 0.25), kRed));

    videoChain.setAllNULL();  // takes the items out: a new graph without the layers
    // Starts at -1, so a call that wrote nothing could not pass for an empty list.
    int32_t count = -1;
    videoChain.compositor1->GetItemCount(&count);
    EXPECT_EQ(count, 0);
    // A change of opacity is followed, but a change in the number of layers needs a new build,
    // which the next picture() call makes.
    EXPECT_FALSE(graph->isCurrent());
    EXPECT_TRUE(near(colourAt(graph->picture(400, QSize(160, 90)), 0.75, 0.75), kRed));
}

TEST_F(EffectMembers, ACopyKeepsTheLastPictureRenderedThroughIt)
{
    open(cornerFile());
    ASSERT_TRUE(videoChain.add(videoChain.copy, CLSID_CVideoCopy));
    QImage kept;
    // Before anything was rendered there is no picture to give, and the copy says so instead of
    // returning an empty one.
    EXPECT_EQ(videoChain.copy->GetPicture(&kept), NLE_NOT_FOUND);
    // Rendering is what fills the copy; linking the chain alone does not.
    const QImage shown = picture();
    ASSERT_EQ(videoChain.copy->GetPicture(&kept), NLE_OK);
    EXPECT_EQ(kept.size(), shown.size());
    EXPECT_TRUE(near(colourAt(kept, 0.25, 0.25), kBlue));
    EXPECT_TRUE(near(colourAt(kept, 0.75, 0.75), kRed));
}

// Each setting is moved off its default first, so a reset that missed one would be seen. The chain
// keeps its members and is used again afterwards.
TEST_F(EffectMembers, ResetTheVideoChainPutsEveryEffectBack)
{
    open(cornerFile());
    videoChain.add(videoChain.crop, CLSID_CVideoCrop);
    videoChain.add(videoChain.effect, CLSID_CVideoEffect);
    videoChain.add(videoChain.rotation, CLSID_CVideoRotation);
    videoChain.add(videoChain.resizer, CLSID_CVideoResizer);
    videoChain.crop->SetCropRect({0, 0, 80, 45});
    videoChain.effect->SetHue(90);
    videoChain.rotation->SetRotation(180);
    videoChain.rotation->SetFlipFlag(2);
    videoChain.resizer->SetResizeMode(IVideoResizer::Stretch);
    videoChain.setAllNULL();
    // Starts with ones, so the comparison with an empty rectangle holds only if the getter wrote
    // it.
    NLECropRect crop{1, 1, 1, 1};
    videoChain.crop->GetCropRect(&crop);
    EXPECT_EQ(crop, NLECropRect{});
    EXPECT_EQ(videoChain.effect->GetHue(), 0);
    EXPECT_EQ(videoChain.rotation->GetRotation(), 0);
    EXPECT_EQ(videoChain.rotation->GetFlipFlag(), 0);
    EXPECT_EQ(videoChain.resizer->GetResizeMode(), IVideoResizer::Fit);
    // setAllNULL() also took the inputs away; picture() links the members again through
    // getStream().
    const QImage shown = picture();  // linked again: the picture as it is
    EXPECT_TRUE(near(colourAt(shown, 0.25, 0.25), kBlue));
    EXPECT_TRUE(near(colourAt(shown, 0.75, 0.75), kRed));
}

TEST_F(EffectMembers, TheVolumeIsHeardAndFollowedWhileTheGraphLives)
{
    open(mediaFile("red", 440, 1000));
    ASSERT_TRUE(audioChain.add(audioChain.volume, CLSID_CVolumeSetting));
    const std::unique_ptr<playback::EffectGraph> graph = soundGraph();
    const double full = loudness(graph->samples(200, 400));
    // Makes sure the tone is heard, and keeps the division below from dividing by silence.
    ASSERT_GT(full, 1000.0);
    ASSERT_EQ(audioChain.volume->SetVolume(50), NLE_OK);
    EXPECT_TRUE(graph->isCurrent());
    // The same stretch is measured both times, so the tone's own level cancels out: volume 50 of
    // 100 leaves half.
    EXPECT_NEAR(loudness(graph->samples(200, 400)) / full, 0.5, 0.02);
}

// With 1000 ms of sound the fades cover 0 to 400 and 600 to 1000. The middle sample, 460 to 540,
// lies between them at full level.
TEST_F(EffectMembers, AFadeRisesFromSilenceAndFallsToIt)
{
    open(mediaFile("red", 440, 1000));
    ASSERT_TRUE(audioChain.add(audioChain.fade, CLSID_CAudioFade));
    ASSERT_EQ(audioChain.fade->SetFadeIn(400), NLE_OK);
    ASSERT_EQ(audioChain.fade->SetFadeOut(400), NLE_OK);
    // The refused value leaves the 400 in place, as the quiet start below confirms.
    EXPECT_EQ(audioChain.fade->SetFadeIn(-1), NLE_INVALID_ARG);
    const std::unique_ptr<playback::EffectGraph> graph = soundGraph();
    const double start = loudness(graph->samples(0, 40));
    const double middle = loudness(graph->samples(460, 80));
    const double end = loudness(graph->samples(960, 40));
    EXPECT_GT(middle, 1000.0);
    // A straight rise has reached 40 / 400 = 0.1 at the end of these first 40 ms, so their average
    // stays below a tenth.
    EXPECT_LT(start, middle * 0.1);
    EXPECT_LT(end, middle * 0.1);
}

TEST_F(EffectMembers, ASpeedChangeShortensTheSoundAndRaisesIt)
{
    open(mediaFile("red", 440, 1000));
    ASSERT_TRUE(audioChain.add(audioChain.slider, CLSID_CAudioSlider));
    ASSERT_EQ(audioChain.slider->SetSpeed(2.0), NLE_OK);
    // Too fast a speed is refused and 2.0 stays, which the halved duration below depends on.
    EXPECT_EQ(audioChain.slider->SetSpeed(10.0), NLE_INVALID_ARG);
    const ComPtr<IMediaStream> out = audioChain.getStream(audio.get());
    const auto source = std::make_shared<const playback::PlaybackSource>(out.get());
    // 1000 ms at double speed last 500. The stream's own information gives the same length in
    // seconds.
    EXPECT_EQ(source->duration(), 500);
    ComPtr<IStreamInfo> info;
    ASSERT_EQ(out->GetStreamInfo(info.put()), NLE_OK);
    EXPECT_DOUBLE_EQ(info->GetDuration(), 0.5);
    playback::EffectGraph graph(nullptr, source);
    // 500 ms at 25 frames a second are 12.5 frames. A frame that has begun counts in full, or the
    // end of the sound would be cut off.
    EXPECT_EQ(graph.frames(), 13);  // 12.5 frames, the last one started
    // The pitch rises with the speed, 440 * 2 = 880 Hz, as on a tape played faster.
    EXPECT_NEAR(toneFrequency(graph.samples(100, 300)), 880.0, 30.0);
}

// A speed change cannot be followed and makes the graph build anew. The test hangs a counter on
// the source of each build, and MLT calls it when that source is closed, so a build that is kept
// too long shows as a count that lags.
TEST_F(EffectMembers, EachBuildOfASpeedChangeLetsTheStreamBelowItGo)
{
    open(mediaFile("red", 440, 1000));
    ASSERT_TRUE(audioChain.add(audioChain.slider, CLSID_CAudioSlider));
    // Declared before the graph, so it still exists if the graph's destruction triggers the
    // callbacks that write to it.
    int closed = 0;  // streams below a speed change closed so far
    std::unique_ptr<playback::EffectGraph> graph = soundGraph();
    const double speeds[] = {2.0, 1.5, 0.5};
    for (int built = 0; built < 3; ++built) {
        SCOPED_TRACE(built);
        ASSERT_EQ(audioChain.slider->SetSpeed(speeds[built]), NLE_OK);
        // Released at the end of each pass. Holding it longer would keep the old build open and
        // spoil the count.
        const std::shared_ptr<Mlt::Producer> made = graph->producer();
        EXPECT_EQ(closed, built);  // the builds before this one are gone, this one plays
        ASSERT_EQ(made->type(), mlt_service_chain_type);
        // The speed change is a link in a chain, and the source under it is the stream that has to
        // be let go.
        const mlt_producer below = mlt_chain_get_source(reinterpret_cast<mlt_chain>(made->get_producer()));
        ASSERT_NE(below, nullptr);
        // No real data is stored: the property exists for its destructor, which MLT runs with the
        // counter's address when the source's properties are closed.
        mlt_properties_set_data(
            MLT_PRODUCER_PROPERTIES(below), "closed", &closed, 0, [](void* count) { ++*static_cast<int*>(count); },
            nullptr);
        EXPECT_GT(loudness(graph->samples(100, 200)), 1000.0);
    }
    // The last build has no successor to replace it, so it closes with the graph and brings the
    // count to three.
    graph.reset();
    EXPECT_EQ(closed, 3);
}

TEST_F(EffectMembers, TheFormatIsTheLastConversionsOnTheWay)
{
    open(mediaFile("red", 440, 1000));
    ASSERT_TRUE(audioChain.add(audioChain.process, CLSID_CAudioProcess));
    ASSERT_EQ(audioChain.process->SetSampleRate(44100), NLE_OK);
    ASSERT_EQ(audioChain.process->SetChannels(1), NLE_OK);
    const std::unique_ptr<playback::EffectGraph> graph = soundGraph();
    EXPECT_EQ(graph->sampleRate(), 44100);
    EXPECT_EQ(graph->channels(), 1);
    const std::vector<int16_t> samples = graph->samples(0, 500);
    // Half a second at 44100 Hz in one channel: 44100 * 0.5 * 1 = 22050 samples. A second channel
    // would double it.
    EXPECT_EQ(samples.size(), 22050u);
    EXPECT_GT(loudness(samples), 1000.0);
}

// Sharing depends on both sources playing the same stream at the same pace. Rotation and volume
// leave the timing alone, so one graph can serve both.
TEST_F(EffectMembers, OneGraphGivesPicturesAndSoundOfOneStream)
{
    open(cornerFile());
    ASSERT_TRUE(videoChain.add(videoChain.rotation, CLSID_CVideoRotation));
    ASSERT_TRUE(audioChain.add(audioChain.volume, CLSID_CVolumeSetting));
    const auto pictures = std::make_shared<const playback::PlaybackSource>(videoChain.getStream(video.get()).get());
    const auto sound = std::make_shared<const playback::PlaybackSource>(audioChain.getStream(audio.get()).get());
    EXPECT_TRUE(playback::EffectGraph::canShare(*pictures, *sound));
    ASSERT_TRUE(audioChain.add(audioChain.slider, CLSID_CAudioSlider));
    // At double speed the sound no longer keeps step with the pictures, although both still come
    // from the same file.
    audioChain.slider->SetSpeed(2.0);
    const auto faster = std::make_shared<const playback::PlaybackSource>(audioChain.getStream(audio.get()).get());
    EXPECT_FALSE(playback::EffectGraph::canShare(*pictures, *faster));  // retimed sound has its own graph
}

}  // namespace
