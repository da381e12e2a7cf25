// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture clip: its motion, still placement, mask, key, border and shadow as
// the editors read and change them, with undo, and kept apart from the library's items.

#include "TimelineFixture.h"

#include "engine/library/MaskResource.h"
#include "engine/media/MediaFileResource.h"
#include "engine/program/MotionPath.h"
#include "engine/library/MotionResource.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/PIPClip.h"
#include "support/TestEnvironment.h"

#include <QColor>

#include <functional>

namespace {

using engine::MotionPath::KeyPoint;

// Wraps a hand-made engine motion as a library item. The engine object is held by a temporary
// pointer that goes away at the end of the return statement, so the wrapper has to hold a
// reference of its own. segmentsThrough joins neighbouring key points: three points give two
// segments.
std::shared_ptr<CommonResource> libraryMotion(const QString& identifier, const std::vector<KeyPoint>& points)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = descriptor->name = identifier;
    descriptor->motion.segments = engine::MotionPath::segmentsThrough(points);
    return CommonResource::resourceWithPointer(makeCom<engine::MotionResource>(descriptor).get());
}

// The image path is built from the identifier and no picture is written there, so the item serves
// tests that read names and placements. A test that renders a mask needs one with a real image
// file.
std::shared_ptr<CommonResource> libraryMask(const QString& identifier, NLEMaskRecord placement)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MASK;
    descriptor->identifier = descriptor->name = identifier;
    descriptor->mainFile = descriptor->mask.image = QStringLiteral("/library/%1.png").arg(identifier);
    descriptor->mask.placement = placement;
    return CommonResource::resourceWithPointer(makeCom<engine::MaskResource>(descriptor).get());
}

// Reads the motion through the engine interface, as the clip holds it now. A motion has one
// segment fewer than it has key points, so at least one key point is required.
// EverySetterIsUndoneAndRedone calls this before it sets a motion, which relies on a new clip
// already having one.
std::vector<NLEMotionSegment> segmentsOf(const PIPClip& clip)
{
    ComPtr<IMotion> motion;
    clip.pipResourcePointer()->GetMotion(motion.put());
    int32_t points = 0;
    motion->GetKeyPointCount(&points);
    std::vector<NLEMotionSegment> segments(std::size_t(points - 1));
    for (std::size_t i = 0; i < segments.size(); ++i)
        motion->GetSegment(int32_t(i), &segments[i]);
    return segments;
}

// Reads the library item's own engine object, past the clip, so that a test can tell whether an
// edit of a clip reached the shared item. The item must be a motion: for another kind the cast
// gives null.
std::vector<NLEMotionSegment> segmentsOf(const std::shared_ptr<CommonResource>& library)
{
    return dynamic_cast<engine::MotionResource*>(library->resource())->segments();
}

// The motion's numbers as text, for comparing whole motions.
QString motionText(const std::vector<NLEMotionSegment>& segments)
{
    // QString::arg writes fractions with six significant digits by default, so two motions that
    // differ by less than that give the same text.
    QStringList parts;
    for (const NLEMotionSegment& s : segments) {
        parts << QStringLiteral("%1x%2@%3 %4x%5@%6")
                     .arg(s.startWidth)
                     .arg(s.startHeight)
                     .arg(s.startAngle)
                     .arg(s.endWidth)
                     .arg(s.endHeight)
                     .arg(s.endAngle);
        for (const NLEPointF& p : s.points)
            parts << QStringLiteral("(%1,%2)").arg(p.x).arg(p.y);
    }
    return parts.join(' ');
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // ASSERT leaves this helper but not the test that called it. It is needed here because the
    // loop indexes both vectors by the size of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "at " << i;
}

// Builds the map that setMotionConfig and setPIPPositionConfig take and that the getters return.
// Places and sizes are fractions of the frame, the angle is in degrees.
QVariantMap placement(double x, double y, double width, double height, double angle)
{
    return {{kPIPPointXKey, x},
            {kPIPPointYKey, y},
            {kPIPScaleWidthKey, width},
            {kPIPScaleHeightKey, height},
            {kPIPAngleKey, angle}};
}

// Without the resource library: every library item here is made by the test.
class PIPClipTest : public TimelineFixture {
protected:
    // Times are in milliseconds, and 4000 make 100 frames of 40 ms. The cast is unchecked and
    // holds because the clip is asked for as PIPVideo.
    std::shared_ptr<PIPClip> overlay(int64_t position = 0, int64_t length = 4000)
    {
        return std::static_pointer_cast<PIPClip>(place(ClipType::PIPVideo, length, position));
    }

    // Three key points, the second with an angle and the third larger.
    const std::shared_ptr<CommonResource> zigzag =
        libraryMotion("motion.zigzag", {{{0.2f, 0.2f}, {0.3f, 0.3f}, 0, {}},
                                        {{0.8f, 0.5f}, {0.3f, 0.3f}, 45, {}},
                                        {{0.2f, 0.8f}, {0.5f, 0.5f}, 90, {}}});
    // The heart's default size is 1.0 and the star's is 0.8, so a test can tell from the width
    // alone whose default placement a clip has taken over.
    const std::shared_ptr<CommonResource> heart = libraryMask("mask.heart", {{0, 0}, 0.5f, 0.5f, 1.0f, 1.0f});
    const std::shared_ptr<CommonResource> star = libraryMask("mask.star", {{0, 0}, 0.5f, 0.5f, 0.8f, 0.8f});
};

// With the built-in library.
class PIPClipWithLibrary : public LibraryFixture {};

}  // namespace

// setMotionConfig takes the place wanted for the first key point and adds the difference from the
// present one to the whole path. Here x goes from 0.2 to 0.3, so the key points at 0.8 and 0.2 go
// to 0.9 and 0.3.
TEST_F(PIPClipTest, MovingTheMotionShiftsEveryKeyPointAndLeavesTheLibraryAsItWas)
{
    const auto clip = overlay();
    clip->setMotionResource(zigzag);
    const std::vector<NLEMotionSegment> before = segmentsOf(*clip);
    ASSERT_EQ(before.size(), 2u);
    // The config is read first and one entry changed, so the other values go back as they came and
    // their differences are zero. That is why the y values, angles and sizes below can be compared
    // exactly.
    QVariantMap config = clip->getMotionConfig();
    EXPECT_FLOAT_EQ(config[kPIPPointXKey].toFloat(), 0.2f);
    config[kPIPPointXKey] = config[kPIPPointXKey].toFloat() + 0.1f;
    clip->setMotionConfig(config);

    const std::vector<NLEMotionSegment> after = segmentsOf(*clip);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // A segment has four points, and the ones between its ends shape the curve. They have to
        // shift by the same amount as the ends, or the path would bend differently after a move.
        for (int p = 0; p < 4; ++p) {
            EXPECT_NEAR(after[i].points[p].x, before[i].points[p].x + 0.1f, 1e-6) << i << ' ' << p;
            EXPECT_EQ(after[i].points[p].y, before[i].points[p].y);
        }
        EXPECT_EQ(after[i].startAngle, before[i].startAngle);
        EXPECT_EQ(after[i].endWidth, before[i].endWidth);
    }
    EXPECT_EQ(motionText(segmentsOf(zigzag)), motionText(before));  // the shared item is untouched

    // One call to undo has to bring back the whole path, and one redo has to give exactly the
    // moved one again, not a path shifted a second time.
    undoManager().undo();
    EXPECT_EQ(motionText(segmentsOf(*clip)), motionText(before));
    undoManager().redo();
    EXPECT_EQ(motionText(segmentsOf(*clip)), motionText(after));
}

// Sizes and angles follow the same rule as places: the config names the first key point's new
// value and the others change by the same difference. Widths 0.3, 0.3 and 0.5 with a new first
// width of 0.1 become 0.1, 0.1 and 0.3.
TEST_F(PIPClipTest, SizesAndAnglesMoveTogetherAndNoSizeGoesBelowZero)
{
    const auto clip = overlay();
    clip->setMotionResource(zigzag);
    clip->setMotionConfig(placement(0.2, 0.2, 0.1, 0.25, -10.9));  // 0.2 narrower, 0.05 lower, 10 degrees back
    const std::vector<NLEMotionSegment> moved = segmentsOf(*clip);
    expectNear({moved[0].startWidth, moved[0].endWidth, moved[1].endWidth}, {0.1f, 0.1f, 0.3f});
    // The angle -10.9 is cut toward zero to -10, where rounding down would give -11. Added to 0,
    // 45 and 90 it gives -10, 35 and 80.
    EXPECT_EQ((std::vector{moved[0].startAngle, moved[1].startAngle, moved[1].endAngle}), (std::vector{-10, 35, 80}));

    clip->setMotionConfig(placement(0.2, 0.2, 0.0, 0.0, 0.0));  // 0.1 narrower again: the first key point reaches 0
    const std::vector<NLEMotionSegment> shrunk = segmentsOf(*clip);
    expectNear({shrunk[0].startWidth, shrunk[0].endWidth, shrunk[1].endWidth}, {0.0f, 0.0f, 0.2f});
    // Compared exactly, unlike the widths: the height must end at zero itself, with no small
    // remainder from float arithmetic on either side of it.
    EXPECT_EQ(shrunk[0].startHeight, 0.0f);
}

// The time is cut down to a whole frame of 40 ms and the path is spread over the 99 steps between
// the first and the last of 100 frames. 1000 and 1039 both fall in frame 25, so x is 25/99, and
// 1040 starts frame 26. Dividing by 99 and not by 100 lets the last frame reach the end of the
// path.
TEST_F(PIPClipTest, ThePlaceAtATimeIsTakenAtWholeFramesAlongThePath)
{
    const auto clip = overlay(0, 4000);  // 100 frames
    clip->setMotionResource(
        libraryMotion("motion.pan", {{{0.0f, 0.5f}, {0.2f, 0.2f}, 0, {}}, {{1.0f, 0.5f}, {0.4f, 0.2f}, 90, {}}}));
    const struct {
        int64_t time;
        double x;
    } cases[] = {{0, 0.0}, {1000, 25 / 99.0}, {1039, 25 / 99.0}, {1040, 26 / 99.0}, {4000, 1.0}, {-500, 0.0}};
    // Times outside the clip are held to its ends: 4000 would be frame 100 and gives the end of
    // the path, -500 gives its start.
    for (const auto& c : cases) {
        const QVariantMap at = clip->getPIPPositionConfigByCurClipTime(c.time);
        EXPECT_NEAR(at[kPIPPointXKey].toDouble(), c.x, 1e-5) << c.time;
    }
    // Size and angle advance with the same share of the path as the place: the width is 0.2 + 0.2
    // * 25/99, about 0.2505, and the angle 90 * 25/99, about 22.7. An angle read between key
    // points keeps its fraction, while one that is set is cut to whole degrees.
    const QVariantMap at1000 = clip->getPIPPositionConfigByCurClipTime(1000);
    EXPECT_NEAR(at1000[kPIPScaleWidthKey].toDouble(), 0.2 + 0.2 * 25 / 99.0, 1e-5);
    EXPECT_NEAR(at1000[kPIPAngleKey].toDouble(), 90 * 25 / 99.0, 1e-4);
    EXPECT_NEAR(at1000[kPIPPointYKey].toDouble(), 0.5, 1e-6);
}

TEST_F(PIPClipTest, AStillPlacementHoldsForTheWholeClipAndUndoBringsThePathBack)
{
    const auto clip = overlay(0, 4000);
    clip->setMotionResource(zigzag);
    const QString path = motionText(segmentsOf(*clip));
    // The time passed here does not limit the placement to that moment. It replaces the whole
    // path, as the readings at the first, a middle and the last frame (3960) show.
    clip->setPIPPositionConfig(placement(0.3, 0.4, 0.2, 0.25, 10.6), 2000);

    for (int64_t time : {0, 2000, 3960}) {
        const QVariantMap at = clip->getPIPPositionConfigByCurClipTime(time);
        EXPECT_FLOAT_EQ(at[kPIPPointXKey].toFloat(), 0.3f) << time;
        EXPECT_FLOAT_EQ(at[kPIPPointYKey].toFloat(), 0.4f);
        EXPECT_FLOAT_EQ(at[kPIPScaleWidthKey].toFloat(), 0.2f);
        EXPECT_FLOAT_EQ(at[kPIPScaleHeightKey].toFloat(), 0.25f);
        EXPECT_EQ(at[kPIPAngleKey].toDouble(), 10.0);  // whole degrees, cut toward zero
    }
    EXPECT_FALSE(clip->getMotionResource());  // a placement of the clip's own (no library here)
    EXPECT_EQ(motionText(segmentsOf(zigzag)), path);

    // A single undo has to restore both the path and the link to the library item, since the still
    // placement replaced the two together.
    undoManager().undo();
    EXPECT_EQ(motionText(segmentsOf(*clip)), path);
    ASSERT_TRUE(clip->getMotionResource());
    EXPECT_EQ(clip->getMotionResource()->name(), "motion.zigzag");
    undoManager().redo();
    EXPECT_EQ(clip->getPIPPositionConfigByCurClipTime(0)[kPIPPointXKey].toFloat(), 0.3f);

    // Keys missing from the placement keep what the clip shows at that time.
    clip->setPIPPositionConfig({{kPIPPointXKey, 0.6}}, 0);
    // The sizes and places are written as floats because the clip stores them in that precision.
    // The double 0.6 and the float 0.6f differ after about seven digits.
    EXPECT_EQ(clip->getPIPPositionConfigByCurClipTime(0), placement(0.6f, 0.4f, 0.2f, 0.25f, 10.0));
}

// Runs the setters one after another on a single clip. Each case ends with a redo, so its change
// stays and the next case builds on it: the motion start case moves the zigzag path set just
// before it. The order of the table therefore matters.
TEST_F(PIPClipTest, EverySetterIsUndoneAndRedone)
{
    const auto clip = overlay();
    // The mask placement case needs a mask: without one setMaskParam changes nothing and
    // getMaskParam is empty, so value() would throw. The step this records is cleared so that the
    // history starts with the first case.
    clip->setMaskResource(heart);
    undoManager().removeAllActions();
    // Turns the fields of a record into one string, so that records of different types can share
    // one read function type and be compared as text.
    const auto text = [](auto... values) { return QStringList{QString::number(values)...}.join(','); };
    const struct {
        const char* name;
        std::function<void(PIPClip&)> change;
        std::function<QString(const PIPClip&)> read;
    } cases[] = {
        {"key",
         [](PIPClip& c) {
             c.setKeyParam({1, 0, 0x00FF00, 40});
         },
         [&](const PIPClip& c) {
             const NLEChromaKey k = c.keyParam();
             return text(k.enabled, k.color, k.intensity);
         }},
        {"border",
         [](PIPClip& c) {
             c.SetBorderParam({1, 8, 0, 50, 0xFF0000, 0x0000FF, 0});
         },
         [&](const PIPClip& c) {
             const NLEOverlayBorder b = c.getBorderParam();
             return text(b.enabled, b.distance, b.opacity, b.startColor, b.endColor);
         }},
        {"shadow",
         [](PIPClip& c) {
             c.SetShadowParam({1, 20, 0, 30, 0x404040, 0});
         },
         [&](const PIPClip& c) {
             const NLEOverlayShadow s = c.getShadowParam();
             return text(s.enabled, s.distance, s.opacity, s.color);
         }},
        {"mask placement",
         [](PIPClip& c) {
             c.setMaskParam({{0, 0}, 0.3f, 0.6f, 0.4f, 0.2f});
         },
         [&](const PIPClip& c) {
             const NLEMaskRecord m = c.getMaskParam().value();
             return text(m.centerX, m.centerY, m.width, m.height);
         }},
        {"mask", [&](PIPClip& c) { c.setMaskResource(star); },
         [](const PIPClip& c) { return c.maskResource()->name(); }},
        {"motion", [&](PIPClip& c) { c.setMotionResource(zigzag); },
         [](const PIPClip& c) { return motionText(segmentsOf(c)); }},
        {"motion start", [](PIPClip& c) { c.setMotionConfig(placement(0.1, 0.9, 0.4, 0.4, 30)); },
         [](const PIPClip& c) { return motionText(segmentsOf(c)); }},
        {"still placement", [](PIPClip& c) { c.setPIPPositionConfig(placement(0.7, 0.2, 0.3, 0.3, -15), 400); },
         [](const PIPClip& c) { return motionText(segmentsOf(c)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = c.read(*clip);
        c.change(*clip);
        const QString after = c.read(*clip);
        // Without this check a setter that did nothing would pass the undo and redo checks below.
        // A new case must therefore use values that differ from what the cases before it have
        // left.
        EXPECT_NE(after, before);
        undoManager().undo();
        EXPECT_EQ(c.read(*clip), before);
        undoManager().redo();
        EXPECT_EQ(c.read(*clip), after);
    }
}

// Four steps are recorded: the placement without a mask, the star, the star's placement and the
// heart. The undos below take back the last three, which leaves the clip without a mask.
TEST_F(PIPClipTest, UndoingAMaskChangeBringsBackTheMaskWithItsPlacement)
{
    const auto clip = overlay();
    EXPECT_FALSE(clip->hasMaskResource());
    EXPECT_FALSE(clip->getMaskParam());
    clip->setMaskParam({{0, 0}, 0.1f, 0.1f, 0.1f, 0.1f});  // no mask: nothing changes, but a step is recorded
    EXPECT_FALSE(clip->getMaskParam());
    EXPECT_TRUE(undoManager().canUndo());

    clip->setMaskResource(star);
    ASSERT_TRUE(clip->hasMaskResource());
    EXPECT_EQ(clip->maskResource()->name(), "mask.star");
    // Choosing a mask resets the placement to that item's default, so the placement set for an
    // earlier mask is not carried over. The same shows in the width of 1.0 once the heart is set.
    EXPECT_EQ(clip->getMaskParam()->width, 0.8f);  // the item's default placement
    clip->setMaskParam({{0, 0}, 0.3f, 0.3f, 0.5f, 0.5f});
    clip->setMaskResource(heart);
    EXPECT_EQ(clip->getMaskParam()->width, 1.0f);

    undoManager().undo();  // back to the star where the user had put it
    EXPECT_EQ(clip->maskResource()->name(), "mask.star");
    EXPECT_EQ(clip->getMaskParam()->centerX, 0.3f);
    // This undo takes back the star's placement and the next one the star itself.
    undoManager().undo();
    undoManager().undo();
    EXPECT_FALSE(clip->hasMaskResource());
}

// Both clips get the same two library items, then the first is edited by three different setters.
// The second clip and the library items have to keep their values, so a clip must write to data of
// its own.
TEST_F(PIPClipTest, TwoClipsOfOneLibraryItemChangeApart)
{
    const auto first = overlay(0);
    const auto second = overlay(5000);
    for (const auto& clip : {first, second}) {
        clip->setMotionResource(zigzag);
        clip->setMaskResource(heart);
    }
    first->setMotionConfig(placement(0.5, 0.5, 0.3, 0.3, 0));
    first->setMaskParam({{0, 0}, 0.2f, 0.2f, 0.3f, 0.3f});
    first->setPIPPositionConfig(placement(0.9, 0.9, 0.1, 0.1, 5), 0);

    EXPECT_EQ(motionText(segmentsOf(*second)), motionText(segmentsOf(zigzag)));
    EXPECT_EQ(second->getMaskParam()->centerX, 0.5f);
    NLEMaskRecord shared{};
    // The wrapper hands out the general resource interface, so the mask record is reached by
    // asking that object for its mask interface. It is read from the library item and not from a
    // clip.
    ComPtr<INLEResource>(heart->resource()).as<IMaskResource>()->GetMaskRecord(&shared);
    EXPECT_EQ(shared.centerX, 0.5f);
}

// The side that is too long for the source's shape is shortened and the other stays. For 640x480
// in a 1280x720 frame the width becomes (4/3) / (16/9) = 0.75 of the height. For 1920x800 the
// height becomes (16/9) / 2.4, about 0.741 of the width.
TEST_F(PIPClipTest, KeepingTheSourceShapeFitsTheSizesToTheFrame)
{
    const struct {
        QSize source;
        float side;  // the motion's width and height before
        float width, height;
    } cases[] = {
        {{640, 480}, 1.0f, 0.75f, 1.0f},  // the frame is wider: the width gives way
        {{640, 480}, 0.5f, 0.375f, 0.5f},
        {{480, 640}, 1.0f, 0.421875f, 1.0f},
        {{1920, 800}, 1.0f, 1.0f, 0.740740741f},  // the source is wider: the height gives way
    };
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("shapes"));
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2 at %3").arg(c.source.width()).arg(c.source.height()).arg(c.side).toStdString());
        // The size is part of the file name, so sources of different shapes do not overwrite one
        // another. The first two cases share one file with the same content.
        const QString path = folder + QStringLiteral("/%1x%2.png").arg(c.source.width()).arg(c.source.height());
        QImage picture(c.source, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(path));
        ComPtr<engine::MediaFileResource> resource;
        QString error;
        ASSERT_EQ(engine::MediaFileResource::create(path, true, &resource, &error), NLE_OK) << error.toStdString();
        ComPtr<IClip> engineClip;
        // The clip is made directly from a real picture file because the fitting depends on the
        // pixel size of the source. It is not put on a track, so the frame size has to be passed
        // in below.
        timeline().service()->CreateClip({NLE_CLIP_PIP_IMAGE, resource.get()}, engineClip.put());
        const auto clip = PIPClip::clipWithPointer(engineClip.get());
        clip->setMotionResource(zigzag);
        clip->setMotionConfig(placement(0.2, 0.2, c.side, c.side, 0));
        // Setting up the motion records steps of its own. They are cleared here so that canUndo at
        // the end speaks for keepScaleWithTrackSize alone, which must record none.
        undoManager().removeAllActions();

        clip->keepScaleWithTrackSize({1280, 720});
        const std::vector<NLEMotionSegment> segments = segmentsOf(*clip);
        expectNear({segments[0].startWidth, segments[0].startHeight, segments[0].endWidth, segments[0].endHeight},
                   {c.width, c.height, c.width, c.height});
        const float last = segments[1].endHeight;  // the path grows by 0.2 on its last key point
        EXPECT_NEAR(segments[1].endWidth / last, c.width / c.height, 1e-5);
        EXPECT_FALSE(undoManager().canUndo());
    }
}

TEST_F(PIPClipTest, TheKeyEditImageShowsWhatTheKeyLeaves)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    // The left half stays green and the right half becomes red, so one image shows both what the
    // key removes and what it keeps.
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            picture.setPixelColor(x, y, Qt::red);
    ComPtr<IClip> engineClip;
    timeline().service()->CreateClip({NLE_CLIP_PIP_VIDEO, media(NLE_RESOURCE_VIDEO, 4000, "green", picture).get()},
                                     engineClip.put());
    const auto clip = PIPClip::clipWithPointer(engineClip.get());
    EXPECT_EQ(clip->keyEditImage().pixelColor(5, 5).alpha(), 255);  // the key is off

    // 200 << 8 puts 200 in the green byte, which is exactly the fill colour of the left half. An
    // intensity as low as 5 is therefore enough to remove it.
    clip->setKeyParam({1, 0, 200 << 8, 5});
    const QImage keyed = clip->keyEditImage();
    EXPECT_EQ(keyed.pixelColor(5, 5).alpha(), 0);
    // Comparing QColor values includes alpha, so this also checks that the red half stays fully
    // opaque.
    EXPECT_EQ(keyed.pixelColor(30, 5), QColor(Qt::red));
}

// With the library present, a clip can report which item it uses while it holds changed values of
// its own. The paths of both motions are noted first, because the second one is taken up by
// setPIPPositionConfig and not by a call that names it.
TEST_F(PIPClipWithLibrary, LibraryItemsAreNamedButNeverWritten)
{
    const auto orbit = resourceNamed(ResourceType::Motion, "Orbit");
    const auto still = resourceNamed(ResourceType::Motion, "Still");
    const auto heart = resourceNamed(ResourceType::Mask, "Heart");
    ASSERT_TRUE(orbit && still && heart);
    const QString orbitPath = motionText(segmentsOf(orbit));
    const QString stillPath = motionText(segmentsOf(still));
    const auto clip = std::static_pointer_cast<PIPClip>(place(ClipType::PIPVideo, 4000));

    clip->setMotionResource(orbit);
    EXPECT_TRUE(clip->getMotionResource()->isSameResource(orbit.get()));
    clip->setMotionConfig(placement(0.1, 0.1, 0.5, 0.5, 30));
    clip->setPIPPositionConfig(placement(0.3, 0.3, 0.4, 0.4, 0), 1000);
    EXPECT_TRUE(clip->getMotionResource()->isSameResource(still.get()));  // the still template
    clip->setMaskResource(heart);
    clip->setMaskParam({{0, 0}, 0.2f, 0.2f, 0.3f, 0.3f});
    // The clip still counts as using the heart after its placement was changed, so this comparison
    // does not depend on the placement.
    EXPECT_TRUE(clip->maskResource()->isSameResource(heart.get()));
    EXPECT_EQ(clip->maskResource()->name(), "Heart");

    EXPECT_EQ(motionText(segmentsOf(orbit)), orbitPath);
    EXPECT_EQ(motionText(segmentsOf(still)), stillPath);
    NLEMaskRecord shared{};
    ComPtr<INLEResource>(heart->resource()).as<IMaskResource>()->GetMaskRecord(&shared);
    EXPECT_EQ((std::vector{shared.centerX, shared.width}), (std::vector{0.5f, 1.0f}));
}
