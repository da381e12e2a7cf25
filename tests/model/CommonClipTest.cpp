// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "engine/interfaces/IMediaStream.h"
#include "model/core/StreamKind.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"

#include <ostream>
#include <QVariant>

#include <string>

namespace {

constexpr int64_t kTenHours = 36'000'000;

// --- Trim bounds ----------------------------------------------------------------------------

// A clip at 3000 ms, 2000 ms long; source-bound clips show [500, 2500) of 10 000 ms of media.
// With neighbours, the clip before it ends at 1000 and the next one starts at 8000.
struct BoundsCase {
    ClipType clipType;
    bool neighbours;
    int64_t minLeftTrim;
    int64_t maxRightTrim;

    friend void PrintTo(const BoundsCase& c, std::ostream* out)
    {
        *out << "clip type " << toStored(c.clipType) << (c.neighbours ? " between neighbours" : " alone");
    }
};

class TrimBounds : public TimelineFixture, public ::testing::WithParamInterface<BoundsCase> {};

}  // namespace

TEST_P(TrimBounds, FollowTheClipTypeAndTheNeighbours)
{
    const BoundsCase& c = GetParam();
    const std::shared_ptr<CommonClip> clip = makeClip(c.clipType, 10'000);
    if (clip->isSourceBound()) {
        clip->setClipStartTime(500);
        clip->setClipEndTime(2500);
    } else {
        clip->setClipEndTime(2000);
    }
    if (c.neighbours)
        place(c.clipType, 1000, 0);
    ASSERT_TRUE(trackFor(c.clipType)->addClip(clip, 3000));
    if (c.neighbours)
        place(c.clipType, 500, 8000);

    EXPECT_EQ(clip->maxLeftTrim(), 2000 - 40);
    EXPECT_EQ(clip->minRightTrim(), 40 - 2000);
    EXPECT_EQ(clip->minLeftTrim(), c.minLeftTrim);
    EXPECT_EQ(clip->maxRightTrim(), c.maxRightTrim);
    expectConsistent(ModelConsistency::AnyPIPList);
}

INSTANTIATE_TEST_SUITE_P(
    EveryClipType, TrimBounds,
    ::testing::Values(
        // The main track ignores neighbours: it is laid out without gaps afterwards.
        BoundsCase{ClipType::Video, true, -500, 10'000 - 2500},
        BoundsCase{ClipType::Image, true, 2000 - kTenHours, kTenHours - 2000},
        // Source-bound clips: the source, the timeline's start and the neighbours bound them.
        BoundsCase{ClipType::Audio, true, -500, 3000}, BoundsCase{ClipType::Audio, false, -500, 7500},
        BoundsCase{ClipType::Record, true, -500, 3000}, BoundsCase{ClipType::Music, false, -500, 7500},
        BoundsCase{ClipType::PIPVideo, true, -500, 3000}, BoundsCase{ClipType::PIPVideo, false, -500, 7500},
        // Free-length clips: only the neighbours (or the timeline's start and ten hours).
        BoundsCase{ClipType::Effect, true, -2000, 3000}, BoundsCase{ClipType::Effect, false, -3000, kTenHours - 2000},
        BoundsCase{ClipType::Title, true, -2000, 3000}, BoundsCase{ClipType::Title, false, -3000, kTenHours - 2000},
        BoundsCase{ClipType::PIPImage, true, -2000, 3000},
        BoundsCase{ClipType::PIPImage, false, -3000, kTenHours - 2000}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) {
        return "Type" + std::to_string(toStored(info.param.clipType))
               + (info.param.neighbours ? "WithNeighbours" : "Alone");
    });

TEST_F(TimelineFixture, AnUnknownClipTypeHasNoTrimRoomAndIsNotTrimmed)
{
    const std::shared_ptr<CommonClip> clip = place(ClipType::Audio, 2000, 1000);
    clip->setClipType(static_cast<ClipType>(9));  // a number that is no clip type
    EXPECT_EQ(clip->minLeftTrim(), 0);
    EXPECT_EQ(clip->maxRightTrim(), 0);
    const ClipTimes before = clip->clipTimes();
    clip->leftTrimTime(500);
    clip->rightTrimTime(-500);
    EXPECT_EQ(clip->clipTimes(), before);
}

// --- Trims, their undo and redo ---------------------------------------------------------------

namespace {

// One trim: a clip of `clipType` and `length` ms (source-bound clips show [start, start +
// length) of `media` ms) at `position` on its track, optionally after a clip that ends at
// `previousEnd` or before one that starts at `nextStart`; then a trim by `delta`.
struct TrimCase {
    const char* name;
    ClipType clipType;
    int64_t media;
    int64_t sourceStart;
    int64_t length;
    int64_t position;
    int64_t previousEnd;  // -1: no clip before
    int64_t nextStart;    // -1: no clip after
    bool left;
    int64_t delta;
    ClipTimes expected;

    friend void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }
};

class Trims : public TimelineFixture, public ::testing::WithParamInterface<TrimCase> {};

}  // namespace

TEST_P(Trims, StayInBoundsAndUndoToWhatWasThere)
{
    const TrimCase& c = GetParam();
    if (c.previousEnd >= 0)
        place(c.clipType, 100, c.previousEnd - 100);
    const std::shared_ptr<CommonClip> clip = makeClip(c.clipType, c.media);
    if (clip->isSourceBound())
        clip->setClipStartTime(c.sourceStart);
    clip->setClipEndTime(c.sourceStart + c.length);
    ASSERT_TRUE(trackFor(c.clipType)->addClip(clip, c.position));
    if (c.nextStart >= 0)
        place(c.clipType, 1000, c.nextStart);
    const ClipTimes before = clip->clipTimes();

    // One user action: a trim also records the fades it fits (sound clips).
    undoManager().beginUndoGrouping();
    c.left ? clip->leftTrimTime(c.delta) : clip->rightTrimTime(c.delta);
    undoManager().endUndoGrouping();
    EXPECT_EQ(clip->clipTimes(), c.expected)
        << clip->clipTimes().sourceStart << " " << clip->clipTimes().sourceEnd << " " << clip->clipTimes().position;
    expectConsistent(ModelConsistency::AnyPIPList);

    undoManager().undo();
    EXPECT_EQ(clip->clipTimes(), before);
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().redo();
    EXPECT_EQ(clip->clipTimes(), c.expected);
    expectConsistent(ModelConsistency::AnyPIPList);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Trims,
    ::testing::Values(
        // A 100 ms clip trimmed by +80 keeps 40 ms.
        TrimCase{"ShortestClip", ClipType::Audio, 10'000, 0, 100, 1000, -1, -1, true, 80, {60, 100, 1060}},
        // The previous clip ends 500 ms before the clip: a -1000 trim stops at -500.
        TrimCase{"PreviousNeighbour",
                 ClipType::Audio,
                 10'000,
                 2000,
                 3000,
                 10'000,
                 9500,
                 -1,
                 true,
                 -1000,
                 {1500, 5000, 9500}},
        // An image clip's left trim changes only its length; the layout keeps it at 0.
        TrimCase{"ImageLeft", ClipType::Image, 5000, 0, 5000, 0, -1, -1, true, 1000, {0, 4000, 0}},
        // A main-track video clip is bounded by its source, whatever follows it.
        TrimCase{"VideoBeyondSource", ClipType::Video, 10'000, 0, 6000, 0, -1, 6000, false, 8000, {0, 10'000, 0}},
        // A title with nothing after it is bounded by its possible length.
        TrimCase{"TitleAlone", ClipType::Title, 5000, 0, 5000, 2000, -1, -1, false, 50'000'000, {0, kTenHours, 2000}},
        // An image clip grows to ten hours from either side, not beyond.
        TrimCase{"ImageGrowsRight", ClipType::Image, 5000, 0, 5000, 0, -1, -1, false, 40'000'000, {0, kTenHours, 0}},
        TrimCase{"ImageGrowsLeft", ClipType::Image, 5000, 0, 5000, 0, -1, -1, true, -40'000'000, {0, kTenHours, 0}},
        // A picture-in-picture picture stops at the next clip.
        TrimCase{"NextNeighbour", ClipType::PIPImage, 3000, 0, 3000, 1000, -1, 6000, false, 9000, {0, 5000, 1000}}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return info.param.name; });

TEST_F(TimelineFixture, TheSoundOfAVideoClipCoversTheTrimmedSource)
{
    const std::shared_ptr<VideoClip> clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 8000));
    clip->leftTrimTime(1000);
    clip->rightTrimTime(-2000);
    EXPECT_EQ(clip->audioClip()->clipTimes(), (ClipTimes{1000, 6000, 0}));
    expectConsistent();
}

// --- Setters --------------------------------------------------------------------------------

TEST_F(TimelineFixture, PositionWithUndoMovesTheLinkedSoundAndUndoesAndRedoes)
{
    const std::shared_ptr<VideoClip> clip = videoClip(3000);
    clip->setPositionWithUndoRedo(4000);
    EXPECT_EQ(clip->audioClip()->position(), 4000);
    undoManager().undo();
    EXPECT_EQ(clip->position(), 0);
    EXPECT_EQ(clip->audioClip()->position(), 0);
    undoManager().redo();
    EXPECT_EQ(clip->position(), 4000);
    EXPECT_EQ(clip->audioClip()->position(), 4000);
}

TEST_F(TimelineFixture, SettersRecordNothingWithoutAnUndoManager)
{
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    const std::shared_ptr<CommonClip> clip = place(ClipType::Music, 2000, 1000);
    clip->rightTrimTime(-500);
    clip->setPositionWithUndoRedo(100);
    EXPECT_EQ(clip->duration(), 1500);
    EXPECT_EQ(clip->position(), 100);
    g_CommonUndoManager = new TQCustomUndoManager;
}

// --- Copies, names, pictures and streams ----------------------------------------------------

TEST_F(TimelineFixture, ACopyIsANewEngineClipWithPositionAndTypeButNoFocus)
{
    const std::shared_ptr<CommonClip> clip = place(ClipType::Title, 2000, 1500);
    ASSERT_TRUE(clip->focus());
    const std::shared_ptr<CommonClip> copy = clip->copy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(std::dynamic_pointer_cast<TitleClip>(copy));
    EXPECT_NE(copy->clipPointerValue(), clip->clipPointerValue());
    EXPECT_FALSE(copy->isSameClip(clip.get()));
    EXPECT_EQ(copy->position(), 1500);
    EXPECT_EQ(copy->clipType(), ClipType::Title);
    EXPECT_EQ(copy->duration(), 2000);
    EXPECT_FALSE(copy->focus());
}

TEST_F(TimelineFixture, AVideoCopyHasItsOwnSoundAndTransition)
{
    const std::shared_ptr<VideoClip> clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    giveTransition(*clip, 1000);
    const auto copy = std::static_pointer_cast<VideoClip>(clip->copy());
    ASSERT_TRUE(copy && copy->audioClip() && copy->hasTransition());
    EXPECT_NE(copy->audioClip()->clipPointerValue(), clip->audioClip()->clipPointerValue());
    EXPECT_NE(copy->getTransitionClip(), clip->getTransitionClip());
    EXPECT_EQ(copy->transitionDuration(), 1000);
    expectConsistent();
}

TEST_F(TimelineFixture, AWrapperWithoutAnEngineClipHasNoCopyAndNoPicture)
{
    const std::shared_ptr<CommonClip> clip = makeClip(ClipType::Image, 1000);
    clip->releasePointer();
    EXPECT_EQ(clip->copy(), nullptr);
    EXPECT_TRUE(clip->image().isNull());
    EXPECT_EQ(clip->name(), QString());
    EXPECT_EQ(clip->duration(), 0);
}

TEST_F(TimelineFixture, NameAndThumbnailComeFromTheResource)
{
    QImage picture(320, 240, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ComPtr<IClip> engineVideo, enginePIP, engineSound;
    const ComPtr<INLEResource> resource = media(NLE_RESOURCE_VIDEO, 2000, QStringLiteral("Beach"), picture);
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, engineVideo.put());
    timeline().service()->CreateClip({NLE_CLIP_PIP_VIDEO, resource.get()}, enginePIP.put());
    timeline().service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, engineSound.put());
    const auto video = VideoClip::clipWithPointer(engineVideo.get());
    const auto pip = PIPClip::clipWithPointer(enginePIP.get());
    const auto sound = AudioClip::clipWithPointer(engineSound.get());
    pip->setClipType(ClipType::PIPVideo);
    sound->setClipType(ClipType::Audio);

    EXPECT_EQ(video->name(), QStringLiteral("Beach"));
    EXPECT_EQ(video->image().size(), QSize(80, 60));
    EXPECT_EQ(pip->image().size(), QSize(64, 48));  // the engine's own size
    EXPECT_TRUE(sound->image().isNull());
}

TEST_F(TimelineFixture, ClipStreamsAreKeyedByKind)
{
    const auto holderOf = [](const QVariantMap& streams, const QString& key) {
        return streams.value(key).value<std::shared_ptr<ComObject>>();
    };
    const QVariantMap music = makeClip(ClipType::Music, 1000)->clipStream();
    EXPECT_EQ(music.keys(), (QStringList{kAudioStreamKey, kStreamTypeKey}));
    EXPECT_EQ(music.value(kStreamTypeKey).toInt(), toStored(StreamKind::Clip));
    ASSERT_TRUE(holderOf(music, kAudioStreamKey));
    EXPECT_TRUE(ComPtr<IUnknown>(holderOf(music, kAudioStreamKey)->pointerValue()).as<IMediaStream>());

    const QVariantMap title = makeClip(ClipType::Title, 1000)->clipStream();
    EXPECT_TRUE(holderOf(title, kVideoStreamKey));
    EXPECT_FALSE(title.contains(kAudioStreamKey));

    const std::shared_ptr<CommonClip> odd = makeClip(ClipType::Effect, 1000);
    odd->setClipType(static_cast<ClipType>(9));  // a number that is no clip type
    EXPECT_TRUE(odd->clipStream().isEmpty());
}

TEST_F(TimelineFixture, TrimsAndSplitsOfAFasterClipMoveItsSourceBySpeedTimesTheDelta)
{
    auto clip = videoClip(4000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    clip->setSpeedValue(2.0);
    ASSERT_EQ(clip->duration(), 2000);

    // The whole source is reachable and no more: a clip at twice the speed shows 2000 ms of
    // source per 1000 ms on the timeline.
    EXPECT_EQ(clip->maxRightTrim(), 0);
    clip->leftTrimTime(500);
    EXPECT_EQ(clip->clipStartTime(), 1000);
    EXPECT_EQ(clip->duration(), 1500);
    EXPECT_EQ(clip->minLeftTrim(), -500);
    clip->leftTrimTime(-500);
    EXPECT_EQ(clip->clipStartTime(), 0);
    EXPECT_EQ(clip->duration(), 2000);

    ASSERT_TRUE(timeline().spliteClip(clip, track(TrackType::Video), 1000, false));
    const ClipList pieces = track(TrackType::Video)->getAllClips();
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0]->clipStartTime(), 0);
    EXPECT_EQ(pieces[0]->clipEndTime(), 2000);
    EXPECT_EQ(pieces[0]->duration(), 1000);
    EXPECT_EQ(pieces[1]->clipStartTime(), 2000);
    EXPECT_EQ(pieces[1]->clipEndTime(), 4000);
    EXPECT_EQ(pieces[1]->duration(), 1000);
    expectConsistent();
}
