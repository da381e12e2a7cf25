// SPDX-License-Identifier: GPL-3.0-or-later
// Picture-in-picture clips edited through the model and checked in the rendered timeline
// (160 by 90 pictures of generated media): place, turn, path, mask, key, border, shadow and
// the order of the tracks.

#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "engine/interfaces/INLEService.h"
#include "engine/library/MaskResource.h"
#include "engine/program/MotionPath.h"
#include "engine/library/MotionResource.h"
#include "engine/render/StreamSource.h"
#include "model/core/GlobalFunction.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/PIPClip.h"
#include "support/TestEnvironment.h"

#include <QPainter>

using namespace rendertest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);  // ffmpeg's "green"

// The same map as the setters take, with the angle left at 0 unless a test turns the overlay.
QVariantMap placement(double x, double y, double width, double height, double angle = 0)
{
    return {{kPIPPointXKey, x},
            {kPIPPointYKey, y},
            {kPIPScaleWidthKey, width},
            {kPIPScaleHeightKey, height},
            {kPIPAngleKey, angle}};
}

// Every test lays its overlays over a red main track two seconds long.
class PIPRender : public TimelineFixture {
protected:
    // The base fixture has to come first, since the lines below use its timeline. A failed ASSERT
    // in SetUp makes GoogleTest skip the test body, so no picture is checked without the red track
    // beneath it.
    void SetUp() override
    {
        TimelineFixture::SetUp();
        render::StreamSource::attach();
        ComPtr<IClip> red;
        timeline().service()->CreateClip({NLE_CLIP_VIDEO, fileResource(mediaFile("red", 0)).get()}, red.put());
        auto main = std::make_shared<VideoClip>(red.get());
        main->setClipType(ClipType::Video);
        ASSERT_TRUE(track(TrackType::Video)->addClip(main, 0));
    }

    // A two-second overlay of `colour` on picture-in-picture track `index`, placed by `where`.
    static std::shared_ptr<PIPClip> overlay(const char* colour, const QVariantMap& where, int index = 0)
    {
        ComPtr<IClip> picture;
        timeline().service()->CreateClip({NLE_CLIP_PIP_VIDEO, fileResource(mediaFile(colour, 0)).get()}, picture.put());
        auto clip = PIPClip::clipWithPointer(picture.get());
        clip->setClipType(ClipType::PIPVideo);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a clip.
        EXPECT_TRUE(track(TrackType::PIP, index)->addClip(clip, 0));
        // The upkeep appends an empty track once the last one is filled. That gives a later call
        // with the next index its track, so overlays have to be added from the lowest index
        // upward.
        timeline().autoAdjustPIPTracks();
        clip->setPIPPositionConfig(where, 0);
        return clip;
    }

    // x and y are fractions of the picture. The timeline is rendered anew on each call, so an edit
    // shows in the next reading without any refresh.
    static QColor shown(double x, double y, int64_t time = 400)
    {
        return colourAt(timelinePicture(timeline().program(), time), x, y);
    }

    // Fails with the colour seen when it is not near `expected`.
    static void expectShown(double x, double y, const QColor& expected, int64_t time = 400, int tolerance = 24)
    {
        const QColor seen = shown(x, y, time);
        EXPECT_TRUE(near(seen, expected, tolerance))
            << "at (" << x << ", " << y << ") " << time << " ms: " << seen.name().toStdString();
    }
};

}  // namespace

TEST_F(PIPRender, AnOverlayShowsInItsRectangleAndTurnsByItsAngle)
{
    // The place is the centre of the overlay: centre 0.25 and size 0.5 cover 0 to 0.5 in both
    // directions, so 0.55 already shows the red track.
    const auto clip = overlay("blue", placement(0.25, 0.25, 0.5, 0.5));
    expectShown(0.25, 0.25, kBlue);
    expectShown(0.05, 0.05, kBlue);
    expectShown(0.55, 0.25, kRed);
    expectShown(0.25, 0.55, kRed);

    // A wide, low overlay turned by a quarter stands upright.
    clip->setPIPPositionConfig(placement(0.5, 0.5, 0.8, 0.2, 90), 0);
    // The turn is made in pixels. The overlay is 128 by 18 pixels before it and 18 by 128 after.
    // The point at x 0.2 lies 48 pixels from the centre, now outside the half width of 9, and the
    // one at y 0.15 lies 31.5 pixels above it, within the half height of 64.
    expectShown(0.5, 0.5, kBlue);
    expectShown(0.2, 0.5, kRed);
    expectShown(0.5, 0.15, kBlue);
    undoManager().undo();
    expectShown(0.5, 0.15, kRed);
    expectShown(0.25, 0.25, kBlue);
}

TEST_F(PIPRender, AMotionCarriesTheOverlayAlongItsPath)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = descriptor->name = QStringLiteral("motion.pan");
    descriptor->motion.segments =
        engine::MotionPath::segmentsThrough({{{0.2f, 0.5f}, {0.3f, 0.3f}, 0, {}}, {{0.8f, 0.5f}, {0.3f, 0.3f}, 0, {}}});
    // The overlay starts with a still placement, which the motion set next replaces.
    const auto clip = overlay("blue", placement(0.5, 0.5, 0.5, 0.5));
    clip->setMotionResource(CommonResource::resourceWithPointer(makeCom<engine::MotionResource>(descriptor).get()));

    // The overlay is 0.3 wide, so at the start it covers x 0.05 to 0.35 and at the end 0.65 to
    // 0.95. 1960 is the last of the 50 frames in two seconds, where the path has reached its end.
    expectShown(0.2, 0.5, kBlue, 0);
    expectShown(0.8, 0.5, kRed, 0);
    expectShown(0.5, 0.5, kBlue, 1000);
    expectShown(0.2, 0.5, kRed, 1960);
    expectShown(0.8, 0.5, kBlue, 1960);
}

TEST_F(PIPRender, AMaskCutsTheOverlayWhereItIsPlaced)
{
    const QString image = testsupport::makeScratchFolder(QStringLiteral("masks")) + QStringLiteral("/half.png");
    QImage half(320, 180, QImage::Format_Grayscale8);
    half.fill(Qt::black);
    // The painter is a temporary and is destroyed at the end of this statement, so the painting is
    // finished before the image is saved.
    QPainter(&half).fillRect(0, 0, 160, 180, Qt::white);
    ASSERT_TRUE(half.save(image));
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MASK;
    descriptor->identifier = descriptor->name = QStringLiteral("mask.half");
    descriptor->mainFile = descriptor->mask.image = image;
    descriptor->mask.placement = {{0, 0}, 0.5f, 0.5f, 1.0f, 1.0f};

    // The overlay fills the frame, so the mask's fractions of the overlay are also fractions of
    // the picture. White parts of the mask keep the overlay, black parts let the red track show.
    const auto clip = overlay("blue", placement(0.5, 0.5, 1.0, 1.0));
    clip->setMaskResource(CommonResource::resourceWithPointer(makeCom<engine::MaskResource>(descriptor).get()));
    expectShown(0.25, 0.5, kBlue);
    expectShown(0.75, 0.5, kRed);

    clip->setMaskParam({{0, 0}, 0.25f, 0.5f, 0.5f, 1.0f});  // the white half now covers [0, 0.25)
    expectShown(0.1, 0.5, kBlue);
    expectShown(0.4, 0.5, kRed);
}

TEST_F(PIPRender, TheKeyColourTurnsTransparent)
{
    const auto clip = overlay("green", placement(0.5, 0.5, 0.5, 0.5));
    expectShown(0.5, 0.5, kGreen);
    clip->setKeyParam({1, 0, GlobalFunction::getColorInt(kGreen), 10});
    expectShown(0.5, 0.5, kRed);
    // The key stays on and only its colour changes. The overlay's return shows that the key goes
    // by colour.
    clip->setKeyParam({1, 0, GlobalFunction::getColorInt(kBlue), 10});  // another colour keeps the overlay
    expectShown(0.5, 0.5, kGreen);
}

TEST_F(PIPRender, TheBorderFramesTheOverlayInItsGradient)
{
    // The overlay covers x 40..120 and y 22.5..67.5; a border 30 preview points wide is
    // about 9 pixels here.
    const auto clip = overlay("blue", placement(0.5, 0.5, 0.5, 0.5));
    // The colours hold red in the lowest byte: 0x00FFFF has red and green full and blue empty,
    // which is yellow.
    clip->SetBorderParam({1, 30, 0, 100, 0xFFFFFF, 0x00FFFF, 0});  // white to yellow
    expectShown(0.5, 0.5, kBlue);
    // This point is 4 pixels left of the overlay's upper left corner and 3.5 above it, the next
    // one as far beyond the lower right corner. The gradient runs between these corners, and the
    // wider tolerance allows for points that lie a little inside its ends.
    expectShown(36 / 160.0, 19 / 90.0, QColor(255, 255, 255), 400, 40);
    expectShown(124 / 160.0, 71 / 90.0, QColor(255, 255, 0), 400, 40);
    expectShown(0.05, 0.5, kRed);

    // The same border with the first field at 0, so its vanishing is due to that switch and not to
    // the width or the opacity.
    clip->SetBorderParam({0, 30, 0, 100, 0xFFFFFF, 0x00FFFF, 0});
    expectShown(36 / 160.0, 19 / 90.0, kRed);
}

TEST_F(PIPRender, TheShadowFallsRightAndDown)
{
    const auto clip = overlay("blue", placement(0.5, 0.5, 0.5, 0.5));
    clip->SetShadowParam({1, 60, 0, 100, 0x000000, 0});  // about 18 pixels
    expectShown(0.5, 0.5, kBlue);
    // 129 is 9 pixels right of the overlay's edge at 120, and 77 in the next line is 9.5 below its
    // edge at 67.5. Both are within reach of the shadow but outside the overlay.
    expectShown(129 / 160.0, 0.6, QColor(0, 0, 0), 400, 60);
    expectShown(0.5, 77 / 90.0, QColor(0, 0, 0), 400, 60);
    expectShown(34 / 160.0, 16 / 90.0, kRed);  // up and left of the overlay
}

TEST_F(PIPRender, AHigherTrackLiesOverALowerOne)
{
    // The blue overlay covers x 0.2 to 0.8 and the green one 0.4 to 0.6, so the three points below
    // each meet a different top layer.
    overlay("blue", placement(0.5, 0.5, 0.6, 0.6), 0);
    overlay("green", placement(0.5, 0.5, 0.2, 0.2), 1);
    expectShown(0.5, 0.5, kGreen);
    expectShown(0.3, 0.5, kBlue);
    expectShown(0.1, 0.5, kRed);
    expectConsistent();
}
