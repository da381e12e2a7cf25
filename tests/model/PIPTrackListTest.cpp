// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "engine/interfaces/INLEService.h"

#include <ostream>
#include <map>

namespace {

// A list of picture-in-picture tracks written as letters, lowest level first: upper case for
// a track with a clip, lower case for an empty one, '+' for a track the upkeep added.
struct ListCase {
    const char* name;
    const char* before;
    const char* after;
    bool copiedFirstTrack = false;   // the first track holds a copied list
    bool upkeepSwitchedOff = false;  // g_disableAutoAjustPIPTrack
    // The letters expected from cutPIPTracks after the upkeep: tracks that left the list but are
    // kept because they hold the copied clips.
    const char* cutTracks = "";

    // GoogleTest finds this function by argument type and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
};

class PIPList : public TimelineFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    // Builds the list of `pattern` (levels 2, 3, ...) without recording undo steps.
    void build(const QString& pattern)
    {
        // The fixture already has the first track, so the loop takes that one for i = 0 and
        // creates the others. Track i gets level 2 + i and is inserted at index i, which keeps the
        // list in level order.
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            std::shared_ptr<CommonTrack> pip = track(TrackType::PIP, 0);
            if (i > 0) {
                ComPtr<ITrack> engineTrack;
                timeline().service()->CreateTrack({NLE_TRACK_PIP, int32_t(2 + i), 64, 48}, engineTrack.put());
                pip = CommonTrack::intTrackWithPointer(engineTrack.get());
                pip->setTrackType(TrackType::PIP);
                ASSERT_TRUE(timeline().addPIPTrack(pip, int(i)));
            }
            // Letters belong to the track object and not to its position, so a track keeps its
            // letter when others are removed or when undo brings it back. A track the upkeep
            // creates has no entry here and is written as '+'.
            _labels[pip.get()] = pattern[i];
            if (pattern[i].isUpper())
                pip->addClip(makeClip(ClipType::PIPImage, 1000), 0);
        }
        // Without this, the undo in the test could reach back into the steps that built the list.
        undoManager().removeAllActions();
    }

    // The list as letters.
    QString list(const TrackList& tracks) const
    {
        QString result;
        for (const std::shared_ptr<CommonTrack>& pip : tracks) {
            const auto it = _labels.find(pip.get());
            result += it == _labels.end() ? QChar('+') : it->second;
        }
        return result;
    }

    QString current() const
    {
        TrackList tracks;
        for (int i = 0; i < timeline().PIPTrackCount(); ++i)
            tracks.append(track(TrackType::PIP, i));
        return list(tracks);
    }

    std::map<const CommonTrack*, QChar> _labels;
};

}  // namespace

TEST_P(PIPList, UpkeepKeepsOneEmptyTrackAtTheEnd)
{
    const ListCase& c = GetParam();
    build(QString::fromLatin1(c.before));
    if (c.copiedFirstTrack)
        track(TrackType::PIP, 0)->copyFocusClips();
    // The flag is global and is written for every case, so the setting of one case does not carry
    // over into the upkeep of the next.
    g_disableAutoAjustPIPTrack = c.upkeepSwitchedOff;

    // The upkeep may drop and add tracks in one run, as from xA to A+. The group makes this one
    // step, so a single undo restores the list.
    undoManager().beginUndoGrouping();
    timeline().autoAdjustPIPTracks();
    undoManager().endUndoGrouping();
    EXPECT_EQ(current(), QString::fromLatin1(c.after));
    EXPECT_EQ(list(timeline().cutPIPTracks()), QString::fromLatin1(c.cutTracks));
    // With the upkeep off, the list may keep empty tracks in the middle, so the looser check
    // applies. It applies after undo and redo as well, because the starting list can be untidy.
    expectConsistent(c.upkeepSwitchedOff ? ModelConsistency::AnyPIPList : ModelConsistency::TidyPIPList);
    const int count = timeline().PIPTrackCount();
    if (current().endsWith(QLatin1Char('+'))) {
        // An added track lies one level above the one before it. There is such a neighbour,
        // because a track is added only after a full one.
        EXPECT_EQ(track(TrackType::PIP, count - 1)->level(), track(TrackType::PIP, count - 2)->level() + 1);
    }

    undoManager().undo();
    EXPECT_EQ(current(), QString::fromLatin1(c.before));
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().redo();
    EXPECT_EQ(current(), QString::fromLatin1(c.after));
    expectConsistent(ModelConsistency::AnyPIPList);
}

// In xAy the empty x lies below a full track and goes, while y stays as the empty end. In Axy both
// empty tracks are at the end and the lower one, x, stays. Ten full tracks get no empty one, since
// ten is the limit.
INSTANTIATE_TEST_SUITE_P(EightCases, PIPList,
                         ::testing::Values(ListCase{"OneEmptyTrack", "a", "a"}, ListCase{"FullThenEmpty", "Ab", "Ab"},
                                           ListCase{"OneFullTrack", "A", "A+"},
                                           ListCase{"EmptyInTheMiddleGoes", "xAy", "Ay"},
                                           ListCase{"OfTwoEmptyAtTheEndTheLowerStays", "Axy", "Ax"},
                                           ListCase{"NoEleventhTrack", "ABCDEFGHIJ", "ABCDEFGHIJ"},
                                           ListCase{"ADroppedCopiedTrackIsKept", "xA", "A+", true, false, "x"},
                                           ListCase{"SwitchedOff", "xAy", "xAy", false, true}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST_F(TimelineFixture, EmptyTracksSurviveWhileTheUpkeepIsOff)
{
    const std::shared_ptr<CommonTrack> first = track(TrackType::PIP, 0);
    place(ClipType::PIPImage, 1000);
    timeline().autoAdjustPIPTracks();
    ASSERT_EQ(timeline().PIPTrackCount(), 2);
    g_disableAutoAjustPIPTrack = true;
    first->removeClip(first->getAllClips().first());
    // The upkeep is called while it is off and must leave both tracks, now empty, in place.
    // Clearing the flag below removes nothing by itself: the list is tidied by the next call.
    timeline().autoAdjustPIPTracks();
    EXPECT_EQ(timeline().PIPTrackCount(), 2);
    g_disableAutoAjustPIPTrack = false;
    timeline().autoAdjustPIPTracks();
    EXPECT_EQ(timeline().PIPTrackCount(), 1);
    EXPECT_EQ(track(TrackType::PIP, 0), first);  // of two empty tracks the lower one stays
    expectConsistent();
}

TEST_F(TimelineFixture, TheListNeverHoldsMoreThanTenTracks)
{
    for (int i = 1; i < CommonTimeline::kMaxPIPTracks; ++i) {
        place(ClipType::PIPImage, 1000);
        timeline().autoAdjustPIPTracks();
        // Filling the track that the upkeep has just added leaves no empty one at the end, so the
        // next round has to add another. After nine rounds the list is full with ten tracks, and
        // the upkeep after the loop must add none.
        track(TrackType::PIP, i)->addClip(makeClip(ClipType::PIPImage, 1000), 0);
    }
    timeline().autoAdjustPIPTracks();
    ASSERT_EQ(timeline().PIPTrackCount(), CommonTimeline::kMaxPIPTracks);
    ComPtr<ITrack> engineTrack;
    timeline().service()->CreateTrack({NLE_TRACK_PIP, 50, 64, 48}, engineTrack.put());
    EXPECT_FALSE(timeline().addPIPTrack(CommonTrack::intTrackWithPointer(engineTrack.get()), 10));
    EXPECT_EQ(timeline().PIPTrackCount(), CommonTimeline::kMaxPIPTracks);
    expectConsistent();
}

TEST_F(TimelineFixture, TrackAddAndRemoveAreUndoable)
{
    const std::shared_ptr<CommonTrack> first = track(TrackType::PIP, 0);
    // The last track can be removed too, which leaves the list empty. Undo has to bring back the
    // same track object and not a new one like it.
    timeline().removePIPTrack(first);
    EXPECT_EQ(timeline().PIPTrackCount(), 0);
    undoManager().undo();
    EXPECT_EQ(track(TrackType::PIP, 0), first);
    expectConsistent();
    undoManager().redo();
    EXPECT_EQ(timeline().PIPTrackCount(), 0);
    undoManager().undo();
    EXPECT_FALSE(timeline().addPIPTrack(first, 0));  // already listed
    EXPECT_EQ(timeline().PIPTrackCount(), 1);
}

TEST_F(TimelineFixture, ATrackThatReceivesAClipJoinsTheListInLevelOrder)
{
    place(ClipType::PIPImage, 1000);
    timeline().autoAdjustPIPTracks();  // levels 2 and 3
    ComPtr<ITrack> engineTrack;
    // Level 1 is below the levels 2 and 3 in the list, so the track has to go in at index 0 and
    // not at the end. No call to addPIPTrack is made: adding the clip is what brings the track
    // into the list.
    timeline().service()->CreateTrack({NLE_TRACK_PIP, 1, 64, 48}, engineTrack.put());
    const std::shared_ptr<CommonTrack> kept = CommonTrack::intTrackWithPointer(engineTrack.get());
    kept->setTrackType(TrackType::PIP);
    ASSERT_TRUE(kept->addClip(makeClip(ClipType::PIPVideo, 1000), 500));
    ASSERT_EQ(timeline().PIPTrackCount(), 3);
    EXPECT_EQ(track(TrackType::PIP, 0), kept);
    expectConsistent();
}
