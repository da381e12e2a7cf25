// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "support/CaseNames.h"

#include <ostream>

namespace {

// Checks how the timeline finds a track by type and index, which clips count as focused and which
// clips are neighbours. The track lookups run one test body over a table of these cases. The Focus
// tests start from four placed clips with nothing focused, change the focus through the timeline
// or a clip, and read it back through the focus list, its count and the single selected clip.
struct TrackCase {
    TrackType trackType;
    int trackIndex;
    std::optional<TrackType> expectedType;  // nullopt: no track

    // GoogleTest finds this friend through argument-dependent lookup and uses it to describe a
    // failing case in place of raw bytes.
    friend void PrintTo(const TrackCase& c, std::ostream* out)
    {
        *out << "type " << toStored(c.trackType) << " index " << c.trackIndex;
    }
};

class TrackByType : public TimelineFixture, public ::testing::WithParamInterface<TrackCase> {};

}  // namespace

TEST_P(TrackByType, FindsTheTrackOrNone)
{
    const TrackCase& c = GetParam();
    const std::shared_ptr<CommonTrack> found = timeline().CommonTrackByType({c.trackType, c.trackIndex});
    // Where no track is found, the clip lookups must agree, with an empty list and a null clip.
    if (!c.expectedType) {
        EXPECT_EQ(found, nullptr);
        EXPECT_TRUE(timeline().allClipByTrackType({c.trackType, c.trackIndex}).isEmpty());
        EXPECT_EQ(timeline().ClipByPosition({c.trackType, c.trackIndex}, 0), nullptr);
    } else {
        ASSERT_TRUE(found);
        EXPECT_EQ(found->trackType(), c.expectedType);
    }
}

// The index matters for picture-in-picture, where 1 and -1 find nothing beside the one track at 0.
// Audio at 99 and Video at -5 still find their track, while the type values 7 and -1 find none.
INSTANTIATE_TEST_SUITE_P(Indices, TrackByType,
                         ::testing::Values(TrackCase{TrackType::PIP, 0, TrackType::PIP},
                                           TrackCase{TrackType::PIP, 1, std::nullopt},
                                           TrackCase{TrackType::PIP, -1, std::nullopt},
                                           TrackCase{static_cast<TrackType>(7), 0, std::nullopt},
                                           TrackCase{static_cast<TrackType>(-1), 0, std::nullopt},
                                           TrackCase{TrackType::Audio, 99, TrackType::Audio},
                                           TrackCase{TrackType::Video, -5, TrackType::Video},
                                           TrackCase{TrackType::Music, 0, TrackType::Music}),
                         [](const ::testing::TestParamInfo<TrackCase>& info) {
                             // GoogleTest allows just letters, digits and underscores in these
                             // names, so a number such as -5 cannot be used as it is.
                             return "Type" + testsupport::nameOfNumber(toStored(info.param.trackType)) + "Index"
                                    + testsupport::nameOfNumber(info.param.trackIndex);
                         });

namespace {

// Two main-track clips, a title and a music clip, nothing focused.
class Focus : public TimelineFixture {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
        second = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000, 3000));
        title = place(ClipType::Title, 2000, 1000);
        music = place(ClipType::Music, 2000, 500);
        // Comes last, so that any focus left by placing the clips is gone when a test starts.
        timeline().resetAllFocusClips();
    }

    std::shared_ptr<VideoClip> first, second;
    std::shared_ptr<CommonClip> title, music;
};

}  // namespace

TEST_F(Focus, NothingFocusedIsAnEmptySelection)
{
    EXPECT_TRUE(timeline().focusClips().isEmpty());
    EXPECT_EQ(timeline().focusClipsCount(), 0);
    EXPECT_EQ(timeline().selectedClip(), nullptr);
}

TEST_F(Focus, AClipWithItsTransitionIsOneSelection)
{
    timeline().setClipFocus(first, true, true);
    // Clip and transition are both focused now, yet they belong to one clip and count once.
    first->setTransFocus(true);
    EXPECT_EQ(timeline().focusClipsCount(), 1);
    EXPECT_EQ(timeline().selectedClip(), first);
}

TEST_F(Focus, AFocusedTransitionSelectsItsClip)
{
    // Index 1 is the second main-track clip. Its own focus stays off, and selectedClip finds it
    // through the transition.
    timeline().setTransFocusOfIndexClip(1);
    EXPECT_FALSE(second->focus());
    EXPECT_TRUE(second->transFocus());
    EXPECT_EQ(timeline().selectedClip(), second);
}

TEST_F(Focus, FocusListsFollowTrackOrder)
{
    // A last argument of false adds to the focus, while true, as used further down, first takes it
    // from the other clips.
    timeline().setClipFocus(music, true, false);
    timeline().setClipFocus(title, true, false);
    timeline().setIndexClipFocus(1, true, {TrackType::Video, 0}, false);
    // The clips were focused as music, title, second, but the list comes back in track order.
    EXPECT_EQ(timeline().focusClips(), (ClipList{second, title, music}));
    // With three clips focused there is no single selection, so the result is null.
    EXPECT_EQ(timeline().selectedClip(), nullptr);

    timeline().setClipFocus(title, true, true);
    EXPECT_EQ(timeline().focusClips(), ClipList{title});
    // A null clip with the last argument true clears the focus and sets none.
    timeline().setClipFocus(nullptr, true, true);
    EXPECT_TRUE(timeline().focusClips().isEmpty());
}

TEST_F(Focus, AnIndexOutOfRangeLeavesTheFocusAlone)
{
    timeline().setClipFocus(title, true, true);
    // The main track holds indices 0 and 1, so 2 and -1 miss, as does the absent track in the
    // third call. A miss returns before the other clips lose their focus.
    timeline().setIndexClipFocus(2, true, {TrackType::Video, 0}, true);
    timeline().setIndexClipFocus(-1, true, {TrackType::Video, 0}, true);
    timeline().setIndexClipFocus(0, true, {TrackType::PIP, 3}, true);
    EXPECT_EQ(timeline().selectedClip(), title);
}

TEST_F(Focus, TransitionFocusOutOfRangeStillClearsAll)
{
    timeline().setClipFocus(title, true, true);
    second->setTransFocus(true);
    // Unlike setIndexClipFocus, this clears clip and transition focus before index 5 proves to be
    // out of range.
    timeline().setTransFocusOfIndexClip(5);
    EXPECT_TRUE(timeline().focusClips().isEmpty());
    EXPECT_FALSE(second->transFocus());
}

TEST_F(Focus, NeighboursAreOnTheSameTrackOnly)
{
    EXPECT_EQ(timeline().nextClipByClip(first.get()), second);
    EXPECT_EQ(timeline().previousClipByClip(second.get()), first);
    EXPECT_EQ(timeline().nextClipByClip(second.get()), nullptr);  // later tracks hold clips
    EXPECT_EQ(timeline().previousClipByClip(first.get()), nullptr);
    EXPECT_EQ(timeline().previousClipByClip(title.get()), nullptr);
    // A clip that was made but not placed has no neighbours, even though its type has a track with
    // a clip on it.
    EXPECT_EQ(timeline().nextClipByClip(makeClip(ClipType::Music, 100).get()), nullptr);
    EXPECT_EQ(timeline().nextClipByClip(first->audioClip().get()), nullptr);  // on no track's list
}

TEST_F(Focus, AnotherWrapperOfTheSameEngineClipIsTheSameClip)
{
    timeline().initDatasFromNLESevice();  // new wrappers for every engine clip
    // first is still the old wrapper, so the lookup has to match by engine clip. The result is a
    // new wrapper, hence the comparison of engine pointers.
    EXPECT_EQ(timeline().nextClipByClip(first.get())->clipPointerValue(), second->clipPointerValue());
    // Position 3500 falls inside the second clip, which runs from 3000 to 6000.
    EXPECT_EQ(timeline().ClipByPosition({TrackType::Video, 0}, 3500)->clipPointerValue(), second->clipPointerValue());
}
