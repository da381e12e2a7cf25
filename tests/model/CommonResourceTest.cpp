// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/StreamKind.h"
#include "model/resources/CommonResource.h"

#include "MediaFixtures.h"
#include "TimelineFixture.h"

#include "engine/com/ComPtr.h"
#include "engine/media/FourCC.h"
#include "engine/media/MediaInfo.h"
#include "engine/program/MediaResource.h"
#include "model/core/GlobalKeys.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks how CommonResource presents an engine resource: its type, name, path, picture, streams
// and property map. The plain tests build an engine MediaResource in memory through resourceOf, or
// wrap a null pointer to get a wrapper with nothing behind it. The LibraryResource tests go
// through the fixture instead, to generated media files and the built-in library. The temporary
// engine object made in resourceOf is released when the function returns, so the tests also rely
// on the wrapper holding a reference of its own.
std::shared_ptr<CommonResource> resourceOf(int32_t kind, const QString& path = QStringLiteral("/media/Star.png"))
{
    engine::MediaResource::Description description;
    description.kind = kind;
    description.name = QStringLiteral("engine name");
    description.path = path;
    description.duration = 1000;
    return CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(description).get());
}

}  // namespace

TEST(CommonResource, TypeFollowsTheEngineKind)
{
    // Both picture-in-picture kinds map to the one type PIPObject, and 42 stands for a kind that
    // the mapping has no entry for.
    const struct {
        int32_t kind;
        ResourceType type;
        bool hasPath;
    } cases[] = {
        {NLE_RESOURCE_VIDEO, ResourceType::Video, true},
        {NLE_RESOURCE_AUDIO, ResourceType::Audio, true},
        {NLE_RESOURCE_IMAGE, ResourceType::Image, true},
        {NLE_RESOURCE_TRANSITION, ResourceType::Transition, false},
        {NLE_RESOURCE_TITLE, ResourceType::Title, false},
        {NLE_RESOURCE_EFFECT, ResourceType::Effect, false},
        {NLE_RESOURCE_MOTION, ResourceType::Motion, false},
        {NLE_RESOURCE_MASK, ResourceType::Mask, false},
        {NLE_RESOURCE_PIP_OBJECT, ResourceType::PIPObject, false},
        {NLE_RESOURCE_PIP_IMAGE_OBJECT, ResourceType::PIPObject, false},
        {42, ResourceType::Unknown, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto resource = resourceOf(c.kind);
        EXPECT_EQ(resource->type(), c.type);
        // Every row is built with the same non-empty path, so an empty filePath() comes from the
        // wrapper's decision by kind and not from missing data.
        EXPECT_EQ(resource->filePath().isEmpty(), !c.hasPath);
    }
}

TEST(CommonResource, AGivenCategoryIsKeptAndALowOneDerivedAgain)
{
    const auto title = resourceOf(NLE_RESOURCE_TITLE);
    title->setType(ResourceType::IntroCredit);
    EXPECT_EQ(title->type(), ResourceType::IntroCredit);
    // Video is not kept as a given category: type() goes back to the engine kind, which is still a
    // title.
    title->setType(ResourceType::Video);
    EXPECT_EQ(title->type(), ResourceType::Title);
}

TEST(CommonResource, Names)
{
    // A wrapper around null still has a name to show, unlike its other getters, which return empty
    // values.
    EXPECT_EQ(CommonResource::resourceWithPointer(nullptr)->name(), "Download More");
    // For a mask the file's base name wins over the description's "engine name".
    EXPECT_EQ(resourceOf(NLE_RESOURCE_MASK, "/library/Masks/Star.png")->name(), "Star");
    // The effect has the default path /media/Star.png, yet its name comes from the engine and not
    // from the file. A name set later replaces it.
    const auto effect = resourceOf(NLE_RESOURCE_EFFECT);
    EXPECT_EQ(effect->name(), "engine name");
    effect->setName("Sepia");
    EXPECT_EQ(effect->name(), "Sepia");
}

TEST(CommonResource, WithoutAResourceEverythingIsEmpty)
{
    const auto none = CommonResource::resourceWithPointer(nullptr);
    EXPECT_EQ(none->type(), ResourceType::Unknown);
    EXPECT_EQ(none->engineKind(), -1);
    EXPECT_TRUE(none->filePath().isEmpty());
    // The comparison is with a real resource, so having no resource must not count as a match.
    EXPECT_FALSE(none->isSameResource(resourceOf(NLE_RESOURCE_VIDEO).get()));
}

TEST(CommonResource, WithoutAResourceThereIsNoPictureStreamOrProperty)
{
    const auto none = CommonResource::resourceWithPointer(nullptr);
    EXPECT_TRUE(none->image().isNull());
    EXPECT_FALSE(none->videoStream());
    EXPECT_FALSE(none->audioStream());
    EXPECT_TRUE(none->resourceStream().isEmpty());
    EXPECT_TRUE(none->property().isEmpty());
    EXPECT_TRUE(none->resourceCategory().isEmpty());
    // The static helper takes the media info directly, so it needs a null check of its own, apart
    // from the wrapper's.
    EXPECT_TRUE(CommonResource::getPropertyByMediaInfo(nullptr).isEmpty());
}

TEST(CommonResource, RatioOnlyWhenTheAspectIsKnownAndTheLastStreamWins)
{
    // A zero on either side makes the aspect unknown, so 4:0 and 0:3 give no ratio, just as 0:0
    // does.
    const struct {
        int32_t aspectX, aspectY;
        QString ratio;  // empty: no "ratio"
    } cases[] = {{0, 0, {}}, {4, 0, {}}, {0, 3, {}}, {16, 9, "16*9 "}};
    for (const auto& c : cases) {
        // Folds both numbers into one label that differs for each row, for example 1609 for 16:9
        // and 400 for 4:0.
        SCOPED_TRACE(c.aspectX * 100 + c.aspectY);
        // The two streams differ in codec, size and bitrate, so each value expected below can only
        // come from the last one.
        engine::StreamDescription first{true, engine::FourCC::fromText("mp4v"), 1.0,
                                        100,  {320, 240, 30.0, 30, 0, 0},       {}};
        engine::StreamDescription last{true, engine::FourCC::fromText("avc1"),           2.0,
                                       200,  {720, 576, 25.0, 50, c.aspectX, c.aspectY}, {}};
        engine::MediaDescription description;
        description.videoStreams = {first, last};
        const auto info = makeCom<engine::MediaInfo>(description);
        const QVariantMap properties = CommonResource::getPropertyByMediaInfo(info.get());
        // The trailing space is part of the stored text, and the comparison is exact.
        EXPECT_EQ(properties.value(kMediaResolutionKey), "720*576 ");
        EXPECT_EQ(properties.value(kMediaVideoTypeKey), "avc1");
        EXPECT_EQ(properties.value(kMediaVideoBitrateKey), 200);
        // Presence is checked apart from the text, because value() on a missing key also converts
        // to an empty string.
        EXPECT_EQ(properties.contains(kMediaRatioKey), !c.ratio.isEmpty());
        EXPECT_EQ(properties.value(kMediaRatioKey).toString(), c.ratio);
    }
}

namespace {

// Resources of generated media files and of the built-in library.
class LibraryResource : public LibraryFixture {};

}  // namespace

TEST_F(LibraryResource, ASoundFileWithCoverArtIsAudioAndPlaysWithoutPictures)
{
    const auto song = mediaResource(enginetest::mediaFile(enginetest::Media::SongWithCover));
    ASSERT_TRUE(song);
    EXPECT_EQ(song->type(), ResourceType::Audio);
    EXPECT_FALSE(song->videoStream());
    const QVariantMap streams = song->resourceStream();
    EXPECT_FALSE(streams.contains(kVideoStreamKey));
    // Tests the holder itself, so a key that is present with a null stream would fail too.
    EXPECT_TRUE(streams.value(kAudioStreamKey).value<std::shared_ptr<ComObject>>());
    EXPECT_EQ(streams.value(kStreamTypeKey), toStored(StreamKind::Resource));
    EXPECT_EQ(streams.value(kResourceTypeKey), toStored(ResourceType::Audio));
    // Every sound file shows the same picture of the editor's own.
    const QImage picture = song->image();
    EXPECT_EQ(picture.size(), QSize(160, 120));
    // Compares with the picture of a different sound file, one named without a cover, to show that
    // the cover art is not used.
    EXPECT_EQ(picture, mediaResource(enginetest::mediaFile(enginetest::Media::Tone))->image());
    // Threads that ask at once (thumbnail views, drags) all get the same picture.
    std::vector<QImage> fromThreads(8);
    {
        // The results vector has its full size before any thread starts, so each thread writes its
        // own element and no reference moves.
        std::vector<std::thread> threads;
        threads.reserve(fromThreads.size());
        for (QImage& made : fromThreads)
            threads.emplace_back([&made, &song] { made = song->image(); });
        // The images may be read only after the join, and destroying a thread that is still
        // joinable would end the program.
        for (std::thread& thread : threads)
            thread.join();
    }
    for (const QImage& made : fromThreads)
        EXPECT_EQ(made, picture);

    const QVariantMap properties = song->property();
    // The duration is in seconds, with a tolerance for the encoded length.
    EXPECT_NEAR(properties.value(kMediaDurationKey).toDouble(), 2.0, 0.1);
    EXPECT_EQ(properties.value(kMediaSampleRateKey), 44100);
    EXPECT_EQ(properties.value(kMediaChannelsKey), 2);
    // The cover's dimensions must not turn up as the resolution of a sound file.
    EXPECT_FALSE(properties.contains(kMediaResolutionKey));
}

TEST_F(LibraryResource, APictureReportsItsResolutionAndFiveSeconds)
{
    const auto picture = mediaResource(enginetest::mediaFile(enginetest::Media::Picture));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->type(), ResourceType::Image);
    // Compares the whole map, so any additional key for a still picture makes this fail.
    EXPECT_EQ(picture->property(),
              (QVariantMap{{kMediaResolutionKey, QStringLiteral("1920*1080 ")}, {kMediaDurationKey, 5.0}}));
    EXPECT_FALSE(picture->image().isNull());
    // A still picture is offered as a video stream, although it reports no frame rate or codec.
    EXPECT_TRUE(picture->resourceStream().contains(kVideoStreamKey));
}

TEST_F(LibraryResource, AMovieReportsItsStreams)
{
    const auto movie = mediaResource(enginetest::mediaFile(enginetest::Media::Movie));
    ASSERT_TRUE(movie);
    const QVariantMap properties = movie->property();
    EXPECT_NEAR(properties.value(kMediaDurationKey).toDouble(), 2.0, 0.1);
    EXPECT_EQ(properties.value(kMediaResolutionKey), "640*360 ");
    // The aspect is in lowest terms: 640 and 360 divided by 40 give 16 and 9.
    EXPECT_EQ(properties.value(kMediaRatioKey), "16*9 ");
    EXPECT_DOUBLE_EQ(properties.value(kMediaFrameRateKey).toDouble(), 25.0);
    EXPECT_EQ(properties.value(kMediaVideoTypeKey), "avc1");
    EXPECT_EQ(properties.value(kMediaAudioTypeKey), "mp4a");
    EXPECT_EQ(properties.value(kMediaSampleRateKey), 48000);
    EXPECT_EQ(properties.value(kMediaChannelsKey), 2);
    // Checks only that the file type is a four-character code, not which one.
    EXPECT_EQ(properties.value(kMediaFileTypeKey).toString().size(), 4);
    EXPECT_GT(properties.value(kMediaBitrateKey).toInt(), 0);
    const QVariantMap streams = movie->resourceStream();
    EXPECT_TRUE(streams.contains(kVideoStreamKey));
    EXPECT_TRUE(streams.contains(kAudioStreamKey));
    EXPECT_EQ(streams.value(kResourceTypeKey), toStored(ResourceType::Video));
}

TEST_F(LibraryResource, CategoriesAndLengthsOfLibraryItems)
{
    // Lengths are in seconds: 4 for the transitions, 5 for the effects and the picture-in-picture
    // object.
    const struct {
        ResourceType type;
        const char* name;
        const char* category;
        double seconds;
    } cases[] = {
        {ResourceType::Transition, "Heart", "Fashion", 4.0},    {ResourceType::Transition, "Dissolve", "Common", 4.0},
        {ResourceType::Effect, "Charcoal", "Fashion", 5.0},     {ResourceType::Effect, "Sepia", "Common", 5.0},
        {ResourceType::PIPObject, "Balloons", "Festival", 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resource = resourceNamed(c.type, QString::fromUtf8(c.name));
        // A name the library lacks ends the whole test here, so the later rows are not checked.
        ASSERT_TRUE(resource);
        EXPECT_EQ(resource->resourceCategory(), c.category);
        EXPECT_EQ(resource->property().value(kMediaDurationKey), c.seconds);
        EXPECT_FALSE(resource->image().isNull());
    }
    const CommonResourceList titles = timeline().allResourcesByType(ResourceType::Title);
    ASSERT_FALSE(titles.isEmpty());
    // Titles have no category, which must be an empty text and not a fallback such as "Common".
    EXPECT_EQ(titles.first()->resourceCategory(), "");
}
