// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clips/CommonClip.h"
#include "model/core/StoredKind.h"
#include "model/core/StreamKind.h"
#include "model/project/TrackType.h"
#include "model/resources/CommonResource.h"

#include <gtest/gtest.h>

namespace {

// Project files, property lists and the engine keep these numbers: they never change.
static_assert(toStored(TrackType::Video) == 0 && toStored(TrackType::Effect) == 1 && toStored(TrackType::PIP) == 2
              && toStored(TrackType::Title) == 3 && toStored(TrackType::Audio) == 4 && toStored(TrackType::Record) == 5
              && toStored(TrackType::Music) == 6);
// Clip numbers are not track numbers: Audio is 1 here but 4 as a track, and Effect 5 here but 1
// there. A stored number has to be read back as the kind it was written from. Reordering the
// enumerators stops the build.
static_assert(toStored(ClipType::Video) == 0 && toStored(ClipType::Audio) == 1 && toStored(ClipType::Record) == 2
              && toStored(ClipType::Music) == 3 && toStored(ClipType::Image) == 4 && toStored(ClipType::Effect) == 5
              && toStored(ClipType::Title) == 6 && toStored(ClipType::PIPVideo) == 7
              && toStored(ClipType::PIPImage) == 8);
// Zero is a kind of its own here, Unknown, so a stored 0 comes back as a value and not as none.
static_assert(toStored(ResourceType::Unknown) == 0 && toStored(ResourceType::Video) == 1
              && toStored(ResourceType::Sound) == 2 && toStored(ResourceType::Voice) == 3
              && toStored(ResourceType::Audio) == 4 && toStored(ResourceType::Image) == 5
              && toStored(ResourceType::Transition) == 6 && toStored(ResourceType::Title) == 7
              && toStored(ResourceType::CaptionStyle) == 8 && toStored(ResourceType::TextAnimation) == 9
              && toStored(ResourceType::Effect) == 10 && toStored(ResourceType::Motion) == 11
              && toStored(ResourceType::IntroCredit) == 12 && toStored(ResourceType::PIPObject) == 13
              && toStored(ResourceType::Mask) == 14);
static_assert(toStored(StreamKind::Resource) == 0 && toStored(StreamKind::Timeline) == 1
              && toStored(StreamKind::Clip) == 2);
static_assert(toStored(TrackGroup::Video) == 0 && toStored(TrackGroup::Audio) == 1);

// Every number from -1 to one past the last kind: the kinds come back, the others are none.
template <typename Kind>
void expectRoundTrip(int count)
{
    EXPECT_EQ(fromStored<Kind>(-1), std::nullopt);
    for (int stored = 0; stored < count; ++stored) {
        // ASSERT keeps the next line from dereferencing an empty optional. It leaves this helper
        // only, so the other kinds are still checked.
        ASSERT_TRUE(fromStored<Kind>(stored)) << stored;
        EXPECT_EQ(toStored(*fromStored<Kind>(stored)), stored);
    }
    // Fails when a kind is added but the count passed in is not raised, because that number is
    // then known.
    EXPECT_EQ(fromStored<Kind>(count), std::nullopt);
}

TEST(StoredKind, KnownNumbersComeBackAndOthersAreNone)
{
    // Each count is the highest stored number plus one: Music is track type 6, so 7.
    expectRoundTrip<TrackType>(7);
    expectRoundTrip<ClipType>(9);
    expectRoundTrip<ResourceType>(15);
    expectRoundTrip<StreamKind>(3);
    expectRoundTrip<TrackGroup>(2);
}

TEST(StoredKind, AStreamDictionaryWithoutAKnownKindHoldsAResource)
{
    const QString key = QStringLiteral("kind");
    // A missing key, a number past the last kind (7) and text that is no number all fall back to
    // Resource; only 1 and 2 lead elsewhere.
    EXPECT_EQ(streamKindIn({}, key), StreamKind::Resource);
    EXPECT_EQ(streamKindIn({{key, 1}}, key), StreamKind::Timeline);
    EXPECT_EQ(streamKindIn({{key, 2}}, key), StreamKind::Clip);
    EXPECT_EQ(streamKindIn({{key, 7}}, key), StreamKind::Resource);
    EXPECT_EQ(streamKindIn({{key, QStringLiteral("x")}}, key), StreamKind::Resource);
}

}  // namespace
