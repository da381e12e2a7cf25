// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditFixture.h"

#include "engine/program/EngineLimits.h"

#include <random>

namespace {

constexpr int kSteps = 60;

// Seeded random sequences of timeline edits (the focused-clip edits, placing clips by the track
// rules, splits, detaching sound) over a project with clips on every track.
// Each edit is one user action; undo must give back the project before it and redo the one
// after it, and undoing the whole sequence must give back the starting project.
class EditSequence : public EditFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // Seeded from the test parameter, so a failing sequence can be run again by its seed.
        _random.seed(GetParam());
        const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
        place(ClipType::Image, 3000, 10'000);
        const auto third = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000, 10'000));
        place(ClipType::Video, 2000, 20'000);
        giveTransition(*first, 1000);
        giveTransition(*third, 800);
        place(ClipType::Effect, 2000, 1000);
        place(ClipType::Effect, 1000, 6000);
        placeOnPIP(0, ClipType::PIPImage, 2000, 0);
        placeOnPIP(0, ClipType::PIPVideo, 1500, 4000);
        placeOnPIP(1, ClipType::PIPImage, 3000, 2000);
        place(ClipType::Title, 3000, 0);
        place(ClipType::Title, 2000, 5000);
        place(ClipType::Audio, 2500, 1000);
        place(ClipType::Audio, 1000, 6000);
        place(ClipType::Record, 1200, 3000);
        place(ClipType::Music, 8000, 0);
        // Makes the project built above the bottom of the history: undoing everything must stop
        // here and not take the placed clips away.
        undoManager().removeAllActions();
    }

    int64_t randomTime(int64_t from, int64_t to)
    {
        // Whole frames, as the timeline snaps them; now and then a time the engine refuses.
        if (std::uniform_int_distribution<int>(0, 19)(_random) == 0)
            return engine::kMaxTime;
        // Draws a frame number and scales it: -6000 to 20000 becomes -150 to 500, then steps of
        // 40. A bound between frames is cut toward zero, so 1010 gives at most 1000.
        return std::uniform_int_distribution<int64_t>(from / 40, to / 40)(_random) * 40;
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(_random); }

    // Focuses each clip with some chance (only picture-in-picture clips when `pipOnly`), and
    // now and then a transition.
    void focusSome(bool pipOnly)
    {
        // Also clears the tracks that are skipped below when only picture-in-picture clips are
        // wanted.
        timeline().resetAllFocusClips();
        for (const std::shared_ptr<CommonTrack>& each : timeline().allTrack()) {
            if (pipOnly && each->trackType() != TrackType::PIP)
                continue;
            for (const std::shared_ptr<CommonClip>& clip : each->getAllClips()) {
                clip->setFocus(chance(0.3));
                // A transition can be focused while its clip is not, so the edits also meet
                // transitions on their own.
                if (const auto video = std::dynamic_pointer_cast<VideoClip>(clip); video && video->hasTransition())
                    video->setTransFocus(chance(0.2));
            }
        }
    }

    // One random edit; its description.
    QString randomEdit()
    {
        switch (std::uniform_int_distribution<int>(0, 8)(_random)) {
        case 0:
            focusSome(false);
            timeline().deleteFocusClips();
            return QStringLiteral("delete");
        case 1: {
            focusSome(false);
            // The two draws are separate statements because the order in which function arguments
            // are evaluated is not fixed, and a seed has to give the same sequence.
            const int64_t offset = randomTime(-6000, 20'000);
            const int64_t mainOffset = randomTime(-6000, 20'000);
            timeline().removeFocusClipsFromTimeline();
            timeline().moveFocusClipsOffSetTime(offset, mainOffset);
            return QStringLiteral("drag %1 %2").arg(offset).arg(mainOffset);
        }
        case 2: {
            focusSome(true);
            const int64_t offset = randomTime(-3000, 8000);
            const int tracks = std::uniform_int_distribution<int>(-2, 2)(_random);
            timeline().removeFocusClipsFromTimeline();
            // A draw of 0 is played as 1, so that this edit has a track shift each time.
            timeline().moveFocusPIPClipsOffSetTime({.time = offset, .tracks = tracks == 0 ? 1 : tracks});
            return QStringLiteral("drag across tracks %1 %2").arg(offset).arg(tracks);
        }
        case 3:
            focusSome(false);
            timeline().copyOrCutFocusClips(true);
            return QStringLiteral("cut");
        case 4: {
            const TrackList tracks = timeline().allTrack();
            const std::shared_ptr<CommonTrack> chosen =
                tracks[std::uniform_int_distribution<qsizetype>(0, tracks.size() - 1)(_random)];
            const ClipList clips = chosen->getAllClips();
            // Needed before the draw below: with no clips its range would run from 0 to -1, which
            // the distribution does not allow.
            if (clips.isEmpty())
                return QStringLiteral("split nothing");
            const std::shared_ptr<CommonClip> clip =
                clips[std::uniform_int_distribution<qsizetype>(0, clips.size() - 1)(_random)];
            // May fall on the very start or end of the clip, or far beyond it when randomTime
            // gives the engine's limit, so splits that cannot cut anything are tried as well.
            const int64_t at = clip->position() + randomTime(0, clip->duration());
            timeline().spliteClip(clip, chosen, at, true);
            return QStringLiteral("split at %1").arg(at);
        }
        case 5: {
            // Relies on the stored numbers from Video to PIPImage having no gaps: each one must be
            // a type that makeClip and trackFor accept.
            const auto clipType = static_cast<ClipType>(
                std::uniform_int_distribution<int>(toStored(ClipType::Video), toStored(ClipType::PIPImage))(_random));
            const int64_t position = randomTime(0, 30'000);
            const bool merge = clipType == ClipType::Record && chance(0.5);
            // Set on each add, so that a merge chosen for one recording does not carry over to
            // later clips.
            timeline().setRecordClipMerge(merge);
            // Lengths run from 1 to 150 frames, 40 to 6000, and so are never zero.
            timeline().addClip(makeClip(clipType, std::uniform_int_distribution<int64_t>(1, 150)(_random) * 40),
                               trackFor(clipType), position);
            return QStringLiteral("add type %1 at %2%3")
                .arg(toStored(clipType))
                .arg(position)
                .arg(merge ? " merged" : "");
        }
        case 6: {
            focusSome(false);
            const int64_t position = randomTime(0, 20'000);
            timeline().splitFocusClipsAtPosition(position);
            return QStringLiteral("split the focused clips at %1").arg(position);
        }
        case 7: {
            const ClipList clips = track(TrackType::Video)->getAllClips();
            // With an empty main track the focus stays as the last edit left it, and the detach
            // has to cope with that.
            if (!clips.isEmpty())
                focusOnly({clips[std::uniform_int_distribution<qsizetype>(0, clips.size() - 1)(_random)]});
            timeline().detachAudioFromSelectedVideoClip();
            return QStringLiteral("detach");
        }
        default: {
            // In the other half of the cases the paste uses what an earlier copy or cut left,
            // possibly nothing.
            if (chance(0.5)) {
                focusSome(false);
                timeline().copyOrCutFocusClips(false);  // copying is no edit of its own
            }
            const int64_t position = randomTime(0, 30'000);
            timeline().addCopiedOrCutedClipsAtPosition(position);
            return QStringLiteral("paste %1").arg(position);
        }
        }
    }

    // One generator serves the whole sequence, so an added or dropped draw changes all the edits
    // after it.
    std::mt19937 _random;
};

}  // namespace

TEST_P(EditSequence, EveryEditUndoesAndRedoesToTheSavedProject)
{
    const SavedProject start(timeline());
    for (int step = 0; step < kSteps; ++step) {
        const SavedProject before(timeline());
        const QString name = QStringLiteral("step %1").arg(step);
        QString edit;
        undoManager().beginUndoGrouping();
        // The name differs in each step, which is how the check below can tell whether this step
        // left anything to undo.
        undoManager().setActionName(name);
        edit = randomEdit();
        undoManager().endUndoGrouping();
        SCOPED_TRACE((name + QStringLiteral(": ") + edit).toStdString());
        expectConsistent();
        // If the edit left no action, the top of the history is still an earlier step, and undoing
        // that would be compared with the wrong project.
        if (undoManager().undoActionName() != name)
            continue;  // the edit changed nothing
        expectUndoAndRedo(before, SavedProject(timeline()));
        // Later steps build on this one, so after a failure they would only repeat it.
        if (HasFailure())
            return;
    }
    const SavedProject end(timeline());
    // Unlike the single undos above, this goes back through all steps at once, down to the project
    // that SetUp built.
    while (undoManager().canUndo())
        undoManager().undo();
    EXPECT_TRUE(sameProject(start, SavedProject(timeline())));
    expectConsistent();
    while (undoManager().canRedo())
        undoManager().redo();
    EXPECT_TRUE(sameProject(end, SavedProject(timeline())));
    expectConsistent();
}

// The end of the range is not included: the seeds are 1 to 8, each a test of its own.
INSTANTIATE_TEST_SUITE_P(Seeds, EditSequence, ::testing::Range(1u, 9u));
