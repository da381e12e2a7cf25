// SPDX-License-Identifier: GPL-3.0-or-later
// A picture-in-picture clip's look (ISubPicResource on the clip): kept in the clip, saved,
// loaded and cloned with it, never written into the library's shared items, and repaired
// when a project file brings damaged values.

#include "EngineTestSupport.h"

#include "engine/media/Bitmap.h"
#include "engine/program/ChromaKey.h"
#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/interfaces/ISubPicResource.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/library/MaskResource.h"
#include "engine/program/MediaResource.h"
#include "engine/program/MotionPath.h"
#include "engine/library/MotionResource.h"
#include "engine/program/PipSettings.h"
#include "engine/com/WideString.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace enginetest;

namespace {

// Checks how a picture-in-picture clip holds its motion, mask, chroma key, border and shadow, and
// how colour keying treats pixels. The helpers build library items from descriptors and read a
// motion back as plain segments, so that two looks can be compared. The PipOverlay fixture owns an
// engine with a picture-in-picture track, a library motion and a library mask; addOverlay puts a
// clip on that track and returns the interface through which the tests set and read the look. The
// save test loads into a second engine, whose LibraryResolver hands back the same library items.
// The last test works on ChromaKey directly and needs no engine.
ComPtr<INLEResource> libraryMotion(const QString& identifier, const std::vector<engine::MotionPath::KeyPoint>& points)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = identifier;
    descriptor->name = identifier;
    descriptor->motion.segments = engine::MotionPath::segmentsThrough(points);
    return ComPtr<INLEResource>(makeCom<engine::MotionResource>(descriptor));
}

// The placement given here is what a clip's mask starts from once the item is set on it. The image
// path is built from the identifier, so "mask.heart" gives /library/masks/mask.heart.png, a file
// that these tests do not create.
ComPtr<INLEResource> libraryMask(const QString& identifier, NLEMaskRecord placement)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MASK;
    descriptor->identifier = identifier;
    descriptor->name = identifier;
    descriptor->mask.image = QStringLiteral("/library/masks/%1.png").arg(identifier);
    descriptor->mask.placement = placement;
    return ComPtr<INLEResource>(makeCom<engine::MaskResource>(descriptor));
}

// Reads the motion segment by segment through IMotion. Key points are the ends of the segments, so
// three points give two segments. An overlay whose motion or point count cannot be read gives an
// empty list, so check the size before taking an element.
std::vector<NLEMotionSegment> segmentsOf(ISubPicResource* overlay)
{
    ComPtr<IMotion> motion;
    int32_t points = 0;
    if (overlay->GetMotion(motion.put()) != NLE_OK || motion->GetKeyPointCount(&points) != NLE_OK)
        return {};
    // With no key points the count less one is -1, which as a size_t would ask for an enormous
    // vector; the max turns it into an empty one.
    std::vector<NLEMotionSegment> segments(static_cast<std::size_t>(std::max(0, points - 1)));
    for (std::size_t i = 0; i < segments.size(); ++i)
        motion->GetSegment(int32_t(i), &segments[i]);
    return segments;
}

// Compares bit for bit, without a tolerance: two floats that differ in their last bit count as
// different. The sizes are compared first because this form of std::equal reads b for as long as a
// lasts and would run past the end of a shorter b.
bool sameSegments(const std::vector<NLEMotionSegment>& a, const std::vector<NLEMotionSegment>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bytes are meant (no padding)
               return std::memcmp(&x, &y, sizeof x) == 0;
           });
}

// A null resource or a failed GetName gives an empty string, so a comparison with the expected
// name fails instead of crashing the test.
QString nameOf(INLEResource* resource)
{
    const wchar_t* name = nullptr;
    return resource && resource->GetName(&name) == NLE_OK ? stringWithWCharString(name) : QString();
}

// Hands out the library items it was given, by identifier.
class LibraryResolver final : public INLEResourceResolver {
public:
    explicit LibraryResolver(std::vector<ComPtr<INLEResource>> items) : _items(std::move(items)) {}

    // Clears the result before refusing, as COM asks, so a caller that ignores the return value
    // finds null and not a stray pointer.
    int32_t QueryInterface(const GUID&, void** object) override
    {
        *object = nullptr;
        return NLE_NO_INTERFACE;
    }
    // Nothing is counted. The fixed answers 2 and 1 tell the engine that others still hold the
    // object, and Release deletes nothing, so the resolver has to outlive the engine it was given
    // to.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }  // lives on the test's stack

    // Matches on the identifier alone and ignores the kind in the reference. An unknown identifier
    // gives NLE_NOT_FOUND and leaves the caller's pointer as it was.
    int32_t Resolve(const NLEResourceReference& reference, INLEResource** resource) override
    {
        for (const ComPtr<INLEResource>& item : _items) {
            const wchar_t* identifier = nullptr;
            item->GetIdentifier(&identifier);
            if (stringWithWCharString(identifier) == stringWithWCharString(reference.identifier))
                return handOut(item, resource);
        }
        return NLE_NOT_FOUND;
    }

private:
    // Holds a reference to each item, so the items live at least as long as the resolver.
    std::vector<ComPtr<INLEResource>> _items;
};

// The order of the members matters: the track is made by calling the engine, so the engine is
// declared first. Destruction runs the other way and releases the library items and the track
// before the engine goes. gtest makes a new fixture object for each test, so clips do not carry
// over.
class PipOverlay : public ::testing::Test {
protected:
    // The clip goes on the fixture's own track. Tests that need two clips pass different
    // positions.
    ComPtr<ISubPicResource> addOverlay(int64_t position = 0)
    {
        const ComPtr<IClip> clip = engine.addClip(pip.get(), NLE_CLIP_PIP_VIDEO,
                                                  makeResource(NLE_RESOURCE_VIDEO, "/media/clip.mov").get(), position);
        return clip.as<ISubPicResource>();
    }

    Engine engine;
    ComPtr<ITrack> pip = engine.addTrack(true, NLE_TRACK_PIP, 2);
    // Three key points make two segments: the path goes from (0.2, 0.2) over (0.8, 0.5) to (0.2,
    // 0.8), while the angle goes from 0 over 45 to 90. The x of 0.2 at the very end is the value
    // that the copy test looks for in the library item.
    const ComPtr<INLEResource> zigzag = libraryMotion("motion.zigzag", {{{0.2f, 0.2f}, {0.3f, 0.3f}, 0, {}},
                                                                        {{0.8f, 0.5f}, {0.3f, 0.3f}, 45, {}},
                                                                        {{0.2f, 0.8f}, {0.5f, 0.5f}, 90, {}}});
    // Width 0.8 and height 0.9 differ from each other and from the centre, so mixed-up fields
    // would show in the mask test.
    const ComPtr<INLEResource> heart = libraryMask("mask.heart", {{0, 0}, 0.5f, 0.5f, 0.8f, 0.9f});
};

}  // namespace

// The resource does not decide whether a clip has a look: the same movie gives no ISubPicResource
// as a plain video clip on the main track, and gives one as a picture-in-picture clip.
TEST_F(PipOverlay, OnlyPictureInPictureClipsHaveALook)
{
    const ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    const auto movie = makeResource(NLE_RESOURCE_VIDEO, "/media/clip.mov");
    const auto photo = makeResource(NLE_RESOURCE_IMAGE, "/media/photo.png");
    EXPECT_FALSE(engine.addClip(main.get(), NLE_CLIP_VIDEO, movie.get(), 0).as<ISubPicResource>());
    EXPECT_TRUE(engine.addClip(pip.get(), NLE_CLIP_PIP_VIDEO, movie.get(), 0).as<ISubPicResource>());
    EXPECT_TRUE(engine.addClip(pip.get(), NLE_CLIP_PIP_IMAGE, photo.get(), 20'000).as<ISubPicResource>());
}

TEST_F(PipOverlay, AClipStartsCentredAtHalfSizeWithEverythingOff)
{
    const ComPtr<ISubPicResource> overlay = addOverlay();
    // The default is a motion too, one that stands still: centre (0.5, 0.5), size (0.5, 0.5),
    // angle 0. Readers of the motion therefore find at least one segment on a new clip.
    EXPECT_TRUE(
        sameSegments(segmentsOf(overlay.get()), engine::PipSettings::stillMotion({0.5f, 0.5f}, {0.5f, 0.5f}, 0)));
    NLEChromaKey key{};
    NLEOverlayBorder border{};
    NLEOverlayShadow shadow{};
    ASSERT_EQ(overlay->GetChromaKey(&key), NLE_OK);
    ASSERT_EQ(overlay->GetBorder(&border), NLE_OK);
    ASSERT_EQ(overlay->GetShadow(&shadow), NLE_OK);
    // Comparing whole vectors prints the complete set of values when one is wrong. The key is off,
    // yet its intensity starts at 1 and not at 0.
    EXPECT_EQ((std::vector{key.enabled, key.color, key.intensity}), (std::vector{0, 0, 1}));
    EXPECT_EQ((std::vector{border.enabled, border.distance, border.opacity, border.startColor, border.endColor}),
              (std::vector{0, 3, 100, 0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ((std::vector{shadow.enabled, shadow.distance, shadow.opacity, shadow.color}),
              (std::vector{0, 10, 100, 0}));
    // One pointer serves both calls; it has to be still null after them, which shows that a
    // refused request hands nothing out.
    ComPtr<INLEResource> none;
    EXPECT_EQ(overlay->GetMask(none.put()), NLE_NOT_FOUND);
    EXPECT_EQ(overlay->GetMotionResource(none.put()), NLE_NOT_FOUND);
    EXPECT_FALSE(none);
}

TEST_F(PipOverlay, ALibraryMotionIsCopiedSoChangingItLeavesTheLibraryAndOtherClipsAlone)
{
    const ComPtr<ISubPicResource> first = addOverlay(0);
    const ComPtr<ISubPicResource> second = addOverlay(10'000);
    ASSERT_EQ(first->SetMotion(zigzag.get()), NLE_OK);
    ASSERT_EQ(second->SetMotion(zigzag.get()), NLE_OK);
    // Taken before the change, so it holds the segments as they came from the library and serves
    // as the measure for the second clip below.
    const std::vector<NLEMotionSegment> library = segmentsOf(first.get());
    ASSERT_EQ(library.size(), 2u);

    ComPtr<IMotion> motion;
    // This is the clip's own motion and not a snapshot: the SetSegment call below changes the clip
    // at once, without another SetMotion.
    ASSERT_EQ(first->GetMotion(motion.put()), NLE_OK);
    NLEMotionSegment moved = library[1];
    // points[3] is where a segment ends. In the last segment no other segment starts from there,
    // so one change leaves the path joined.
    moved.points[3] = {0.9f, 0.9f};
    ASSERT_EQ(motion->SetSegment(1, moved), NLE_OK);

    EXPECT_EQ(segmentsOf(first.get())[1].points[3].x, 0.9f);
    EXPECT_TRUE(sameSegments(segmentsOf(second.get()), library));
    // Asks the library item itself. Its second segment must still end at 0.2; a clip that shared
    // the item would have turned it into 0.9.
    NLEMotionSegment shared{};
    zigzag.as<IMotion>()->GetSegment(1, &shared);
    EXPECT_EQ(shared.points[3].x, 0.2f);

    // Without the library (no resolver) the clip still names the motion it came from.
    ComPtr<INLEResource> source;
    ASSERT_EQ(first->GetMotionResource(source.put()), NLE_OK);
    EXPECT_EQ(nameOf(source.get()), "motion.zigzag");
}

// Follows the placement through three holders: the library item and two clips that use it. Setting
// the mask copies the item's placement into the clip, and later changes stay in that clip.
TEST_F(PipOverlay, AMaskStartsAtItsItemsDefaultPlacementAndKeepsTheClipsOwn)
{
    const ComPtr<ISubPicResource> first = addOverlay(0);
    const ComPtr<ISubPicResource> second = addOverlay(10'000);
    ASSERT_EQ(first->SetMask(heart.get()), NLE_OK);
    ASSERT_EQ(second->SetMask(heart.get()), NLE_OK);
    NLEMaskRecord record{};
    ASSERT_EQ(first->GetMaskRecord(&record), NLE_OK);
    EXPECT_EQ((std::vector{record.centerX, record.centerY, record.width, record.height}),
              (std::vector{0.5f, 0.5f, 0.8f, 0.9f}));

    // Moves the first clip's centre from 0.5 to 0.3. The reads that follow expect 0.5 from the
    // second clip and from the library item.
    ASSERT_EQ(first->SetMaskRecord({{0, 0}, 0.3f, 0.4f, 0.5f, 0.6f}), NLE_OK);
    first->GetMaskRecord(&record);
    EXPECT_EQ(record.centerX, 0.3f);
    second->GetMaskRecord(&record);
    EXPECT_EQ(record.centerX, 0.5f);
    heart.as<IMaskResource>()->GetMaskRecord(&record);
    EXPECT_EQ(record.centerX, 0.5f);

    // Null takes the mask off, and its placement goes with it. Afterwards reading and writing the
    // record both answer NLE_NOT_FOUND, so a placement cannot be set ahead of its mask.
    ASSERT_EQ(first->SetMask(nullptr), NLE_OK);
    ComPtr<INLEResource> none;
    EXPECT_EQ(first->GetMask(none.put()), NLE_NOT_FOUND);
    EXPECT_EQ(first->GetMaskRecord(&record), NLE_NOT_FOUND);
    EXPECT_EQ(first->SetMaskRecord(record), NLE_NOT_FOUND);
}

// Sets each part of the look away from its default, because a value lost on the way would
// otherwise come back as the default and go unnoticed. The look is then checked on a clone and on
// a clip loaded from a file.
TEST_F(PipOverlay, TheLookIsSavedLoadedAndCloned)
{
    const ComPtr<ISubPicResource> overlay = addOverlay();
    ASSERT_EQ(overlay->SetMotion(zigzag.get()), NLE_OK);
    ASSERT_EQ(overlay->SetMask(heart.get()), NLE_OK);
    ASSERT_EQ(overlay->SetMaskRecord({{0, 0}, 0.25f, 0.75f, 0.5f, 0.5f}), NLE_OK);
    ASSERT_EQ(overlay->SetChromaKey({1, 0, 0x00FF00, 35}), NLE_OK);
    // The order is enabled, distance, a reserved value, opacity, start colour and end colour, with
    // another reserved value last.
    ASSERT_EQ(overlay->SetBorder({1, 7, 0, 80, 0xFF0000, 0x0000FF, 0}), NLE_OK);
    ASSERT_EQ(overlay->SetShadow({1, 12, 0, 60, 0x202020, 0}), NLE_OK);
    const std::vector<NLEMotionSegment> segments = segmentsOf(overlay.get());

    // Serves both the clone and the loaded clip. The results of the getters are not checked here,
    // but the records start zeroed, so a getter that fails and writes nothing leaves zeros that
    // miss the expected values.
    const auto expectSameLook = [&](ISubPicResource* other) {
        EXPECT_TRUE(sameSegments(segmentsOf(other), segments));
        NLEChromaKey key{};
        NLEOverlayBorder border{};
        NLEOverlayShadow shadow{};
        NLEMaskRecord mask{};
        other->GetChromaKey(&key);
        other->GetBorder(&border);
        other->GetShadow(&shadow);
        other->GetMaskRecord(&mask);
        EXPECT_EQ((std::vector{key.enabled, key.color, key.intensity}), (std::vector{1, 0x00FF00, 35}));
        EXPECT_EQ((std::vector{border.distance, border.opacity, border.startColor, border.endColor}),
                  (std::vector{7, 80, 0xFF0000, 0x0000FF}));
        EXPECT_EQ((std::vector{shadow.distance, shadow.opacity, shadow.color}), (std::vector{12, 60, 0x202020}));
        EXPECT_EQ((std::vector{mask.centerX, mask.centerY, mask.width}), (std::vector{0.25f, 0.75f, 0.5f}));
    };

    ComPtr<IClip> clip;
    pip->GetClip(0, clip.put());
    ComPtr<IClip> clone;
    ASSERT_EQ(clip->Clone(clone.put()), NLE_OK);
    expectSameLook(clone.as<ISubPicResource>().get());
    // Switches the key off in the clone; the original must still read 1, which shows that the
    // clone has its own copy of the look.
    clone.as<ISubPicResource>()->SetChromaKey({0, 0, 0, 1});
    NLEChromaKey key{};
    overlay->GetChromaKey(&key);
    EXPECT_EQ(key.enabled, 1);

    const QString path = testsupport::makeScratchFolder(QStringLiteral("pip")) + QStringLiteral("/look.nle");
    ASSERT_EQ(ComPtr<IProgram>(engine.program).as<ISerialize>()->Save(getWCharString(path).c_str()), NLE_OK);
    LibraryResolver resolver({zigzag, heart});  // outlives the reader, which releases it
    Engine reader;
    // Has to come before Load, which asks the resolver for the library items while it reads.
    reader.service->SetResourceResolver(&resolver);
    ASSERT_EQ(ComPtr<IProgram>(reader.program).as<ISerialize>()->Load(getWCharString(path).c_str()), NLE_OK);
    ComPtr<ITrackGroup> group;
    ComPtr<ITrack> track;
    ComPtr<IClip> loaded;
    reader.program->GetVideoTrackGroup(group.put());
    // GetTrack takes an index, not a level: the track was added at level 2 but is the project's
    // sole video track, so it is found at 0.
    ASSERT_EQ(group->GetTrack(0, track.put()), NLE_OK);
    ASSERT_EQ(track->GetClip(0, loaded.put()), NLE_OK);
    const ComPtr<ISubPicResource> read = loaded.as<ISubPicResource>();
    expectSameLook(read.get());
    ComPtr<INLEResource> mask, motion;
    ASSERT_EQ(read->GetMask(mask.put()), NLE_OK);
    ASSERT_EQ(read->GetMotionResource(motion.put()), NLE_OK);
    EXPECT_EQ(mask.get(), heart.get());  // the library's own items come back
    EXPECT_EQ(motion.get(), zigzag.get());
}

TEST_F(PipOverlay, BadValuesAreRefusedAndRecordsClampedToTheirRanges)
{
    const ComPtr<ISubPicResource> overlay = addOverlay();
    ComPtr<IMotion> motion;
    ASSERT_EQ(overlay->GetMotion(motion.put()), NLE_OK);
    // A valid segment to start from: each bad copy below differs from it in one field, so that
    // field must be the cause of the refusal.
    NLEMotionSegment segment = engine::PipSettings::stillMotion({0.5f, 0.5f}, {0.5f, 0.5f}, 0).front();
    NLEMotionSegment notANumber = segment;
    notANumber.points[2].x = std::numeric_limits<float>::quiet_NaN();
    NLEMotionSegment negative = segment;
    negative.endHeight = -0.1f;
    EXPECT_EQ(motion->SetSegment(0, notANumber), NLE_INVALID_ARG);
    EXPECT_EQ(motion->SetSegment(0, negative), NLE_INVALID_ARG);
    // The segment is valid here and the index is wrong: a still motion has one segment, at index
    // 0.
    EXPECT_EQ(motion->SetSegment(1, segment), NLE_OUT_OF_RANGE);
    EXPECT_EQ(overlay->SetMotionSegments(nullptr, nullptr, 0), NLE_INVALID_ARG);
    // A mask cannot serve as the source of a motion, even with valid segments beside it; the two
    // calls below check the same mismatch for whole library items.
    EXPECT_EQ(overlay->SetMotionSegments(heart.get(), &segment, 1), NLE_INVALID_ARG);
    EXPECT_EQ(overlay->SetMotion(heart.get()), NLE_INVALID_ARG);
    EXPECT_EQ(overlay->SetMask(zigzag.get()), NLE_INVALID_ARG);

    // Unlike a bad segment, a bad record is taken and brought into range: enabled 7 becomes 1, the
    // reserved 3 becomes 0, the colour keeps its low 24 bits (0x7F123456 becomes 0x123456) and
    // intensity 500 becomes 100.
    overlay->SetChromaKey({7, 3, 0x7F123456, 500});
    // Distance 1000 becomes 100 and opacity -5 becomes 0. The colours keep 24 bits, so -1 turns
    // into 0xFFFFFF and 0x1000000, whose one set bit lies above them, into 0.
    overlay->SetBorder({1, 1000, 9, -5, -1, 0x1000000, 9});
    overlay->SetShadow({1, -3, 9, 101, 0x12345678, 9});
    NLEChromaKey key{};
    NLEOverlayBorder border{};
    NLEOverlayShadow shadow{};
    overlay->GetChromaKey(&key);
    overlay->GetBorder(&border);
    overlay->GetShadow(&shadow);
    EXPECT_EQ((std::vector{key.enabled, key.reserved, key.color, key.intensity}), (std::vector{1, 0, 0x123456, 100}));
    EXPECT_EQ((std::vector{border.distance, border.reserved1, border.opacity, border.startColor, border.endColor}),
              (std::vector{100, 0, 0, 0xFFFFFF, 0}));
    EXPECT_EQ((std::vector{shadow.distance, shadow.opacity, shadow.color}), (std::vector{0, 100, 0x345678}));
}

TEST_F(PipOverlay, DamagedSettingsReadAsTheirDefaults)
{
    // A readable segment, from which the damaged ones are made. The eight numbers are four points
    // of x and y.
    const QVariantMap goodPoint{{"startWidth", 0.4},
                                {"startHeight", 0.4},
                                {"startAngle", 10},
                                {"endWidth", 0.4},
                                {"endHeight", 0.4},
                                {"endAngle", 10},
                                {"points", QVariantList{0.1, 0.1, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4}}};
    // Seven numbers leave the fourth point without its y, so the segment cannot be repaired and is
    // dropped.
    QVariantMap sevenNumbers = goodPoint;
    sevenNumbers["points"] = QVariantList{0.1, 0.1, 0.2, 0.2, 0.3, 0.3, 0.4};
    // Three kinds of damage in one segment that can still be repaired: a number too large for 32
    // bits, one below its range and a text where a number belongs.
    QVariantMap wildAngle = goodPoint;
    wildAngle["startAngle"] = qlonglong(1) << 40;
    wildAngle["endWidth"] = -3.0;
    wildAngle["startHeight"] = QStringLiteral("tall");

    const std::vector<NLEMotionSegment> fallback = engine::PipSettings::stillMotion({0.5f, 0.5f}, {0.5f, 0.5f}, 0);
    EXPECT_TRUE(sameSegments(engine::PipSettings::readMotion(QStringLiteral("garbage")).segments, fallback));
    EXPECT_TRUE(sameSegments(
        engine::PipSettings::readMotion(QVariantMap{{"segments", QVariantList{sevenNumbers}}}).segments, fallback));
    const auto repaired =
        engine::PipSettings::readMotion(QVariantMap{{"segments", QVariantList{sevenNumbers, wildAngle}}});
    ASSERT_EQ(repaired.segments.size(), 1u);  // the unreadable one is left out, the other repaired
    // A number out of range goes to the nearest limit: 2^40 becomes 360'000 and -3 becomes 0. A
    // text has no nearest limit, so "tall" gives the default 0.5.
    EXPECT_EQ(repaired.segments[0].startAngle, 360'000);
    EXPECT_EQ(repaired.segments[0].endWidth, 0.0f);
    EXPECT_EQ(repaired.segments[0].startHeight, 0.5f);

    // The damage stays within its field: the intensity falls back to 1 while the key remains
    // enabled.
    const NLEChromaKey key = engine::PipSettings::readChromaKey(QVariantMap{{"enabled", true}, {"intensity", "abc"}});
    EXPECT_EQ((std::vector{key.enabled, key.intensity}), (std::vector{1, 1}));
    EXPECT_FALSE(engine::PipSettings::readMask(QVariantMap{{"image", "/a.png"}}));  // no resource: no mask
    const auto mask = engine::PipSettings::readMask(
        QVariantMap{{"resource", QVariantMap{{"kind", NLE_RESOURCE_MASK}}}, {"width", -1.0}, {"centerX", "left"}});
    ASSERT_TRUE(mask);
    EXPECT_EQ((std::vector{mask->placement.centerX, mask->placement.width}), (std::vector{0.5f, 0.0f}));
}

TEST_F(PipOverlay, TheChromaKeyPreviewIsThePictureWithTheKeyColourCleared)
{
    // The left half, x below 20, is filled with the colour to be cleared, and the loop paints the
    // right half red.
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(QColor(0, 200, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixelColor(x, y, QColor(200, 0, 0));
    const auto resource = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{NLE_RESOURCE_VIDEO, "green", "/media/green.mov", QString(), 10'000});
    // The path names no file made here, so the picture for the preview comes from this thumbnail.
    resource->setThumbnail(picture);
    const ComPtr<ISubPicResource> overlay =
        engine.addClip(pip.get(), NLE_CLIP_PIP_VIDEO, resource.get(), 0).as<ISubPicResource>();
    // 200 << 8 puts 200 in the green byte of the colour, the exact green of the left half.
    overlay->SetChromaKey({1, 0, 200 << 8, 10});

    ComPtr<IThumbnail> preview;
    const BitmapInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    ASSERT_EQ(overlay->GetChromaKeyPreview(preview.put()), NLE_OK);
    ASSERT_EQ(preview->GetBitmap(&header, &bits), NLE_OK);
    const QImage keyed = engine::Bitmap::toImage(header, bits, header->sizeImage);
    // Both pixels lie well inside their halves, 15 columns or more from the border at x = 20, so
    // they test the plain colours.
    EXPECT_EQ(keyed.pixelColor(5, 10).alpha(), 0);
    EXPECT_EQ(keyed.pixelColor(35, 10).alpha(), 255);
}

TEST(ChromaKey, ClearsTheKeyColourFadesNearItAndKeepsTheRest)
{
    // (0, 192, 0): cleared within 15, faded up to 31
    const engine::ChromaKey green({.enabled = 1, .reserved = 0, .color = 192 << 8, .intensity = 10});
    // keep runs from 0, cleared, to 1, kept. Equal bounds ask for an exact result; the soft edge
    // gets a range, so that the shape of the fade may change without breaking the test.
    const struct {
        QColor colour;
        float low, high;
    } cases[] = {
        {QColor(0, 192, 0), 0.0f, 0.0f},   // the key colour
        {QColor(4, 190, 4), 0.0f, 0.0f},   // within the tolerance
        {QColor(0, 165, 20), 0.3f, 0.7f},  // on the soft edge
        {QColor(0, 100, 0), 1.0f, 1.0f},   // a darker green is another colour
        {QColor(200, 0, 0), 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        const float keep = green.keep(c.colour.red(), c.colour.green(), c.colour.blue());
        EXPECT_GE(keep, c.low) << c.colour.name().toStdString();
        EXPECT_LE(keep, c.high) << c.colour.name().toStdString();
    }

    // Applied to straight pixels, it leaves them premultiplied.
    uint8_t pixels[] = {0, 192, 0, 255, /**/ 200, 100, 50, 255, /**/ 200, 100, 50, 128};
    // One row of three RGBA pixels, so the stride is 12 bytes. The first is the key colour and
    // becomes all zeros. The second is kept and opaque, so it stays the same. The third is kept at
    // alpha 128, and its colours are scaled by it: 200 * 128 / 255 is about 100, and 100 and 50
    // become 50 and 25.
    green.apply({.bits = pixels, .width = 3, .height = 1, .stride = sizeof pixels});
    EXPECT_EQ(std::vector<int>(pixels, pixels + 12),
              (std::vector<int>{0, 0, 0, 0, 200, 100, 50, 255, 100, 50, 25, 128}));
}
