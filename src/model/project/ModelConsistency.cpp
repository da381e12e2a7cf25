// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ModelConsistency.h"

#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/ITrackGroup.h"
#include "model/project/CommonTimeline.h"
#include "model/clips/VideoClip.h"

#include <set>
#include <utility>

namespace {

// Compares the model's tracks with the engine's and gathers one sentence per broken rule, going on
// after a failure so that one run can list several. ModelConsistency::problems() makes a Checker
// for a single call. That checks the tracks one by one, then the main track's layout, the
// picture-in-picture list and the engine's groups, and the checks report through fail() into
// _problems. Their order is the order of the list, whose first entry ProjectFile::takeOver() puts
// in its error. clipCount() answers -1 for a null track or a failed call, which no model count
// equals, so either shows as a mismatch.
int32_t clipCount(ITrack* track)
{
    int32_t count = 0;
    return track && track->GetClipCount(&count) == NLE_OK ? count : -1;
}

class Checker {
public:
    explicit Checker(const CommonTimeline& timeline) : _timeline(timeline) {}

    QStringList problems(ModelConsistency::PIPListRule rule)
    {
        const TrackList tracks = _timeline.allTrack();
        for (qsizetype t = 0; t < tracks.size(); ++t)
            checkTrack(*tracks[t], QStringLiteral("track %1 (type %2)").arg(t).arg(toStored(tracks[t]->trackType())));
        // A timeline without a main track skips these checks, and its absence is not reported
        // here.
        if (const std::shared_ptr<CommonTrack> main = _timeline.CommonTrackByType({TrackType::Video, 0}))
            checkMainTrack(*main);
        checkPIPList(rule);
        checkEveryEngineTrackShown(tracks);
        return _problems;
    }

private:
    void fail(const QString& problem) { _problems.append(problem); }

    // The position is compared only once the engine has found the clip on the track; a null track
    // is reported like a clip that is not there.
    void expectEnginePosition(ITrack* track, IClip* clip, int64_t expected, const QString& what)
    {
        int64_t position = 0;
        if (!track || track->GetClipPosition(clip, &position) != NLE_OK)
            fail(what + QStringLiteral(" is not on its engine track"));
        else if (position != expected)
            fail(what + QStringLiteral(" lies at %1 in the engine, %2 in the model").arg(position).arg(expected));
    }

    void checkTrack(const CommonTrack& track, const QString& name)
    {
        ITrack* engineTrack = track.trackPointerValue();
        // One problem stands for the whole track: without an engine track each clip below would
        // only fail for the same reason.
        if (!engineTrack) {
            fail(name + QStringLiteral(" has no engine track"));
            return;
        }
        const ClipList clips = track.getAllClips();
        // A transition is an engine clip of its own on the same track, so the expected count grows
        // by one for each: three clips, one of them with a transition, make 4 engine clips.
        int32_t expectedCount = static_cast<int32_t>(clips.size());
        for (qsizetype i = 0; i < clips.size(); ++i) {
            const CommonClip& clip = *clips[i];
            const QString what = name + QStringLiteral(" clip %1").arg(i);
            if (CommonTrack::trackTypeOfClipType(clip.clipType()) != track.trackType())
                fail(what + QStringLiteral(" has type %1").arg(toStored(clip.clipType())));
            // Equal positions pass: 0, 500, 500 is in order, while 500 followed by 400 is reported
            // at the second clip.
            if (i > 0 && clips[i - 1]->position() > clip.position())
                fail(what + QStringLiteral(" is out of position order"));
            if (clip.duration() <= 0)
                fail(what + QStringLiteral(" has no length"));
            expectEnginePosition(engineTrack, clip.clipPointerValue(), clip.position(), what);
            if (const auto* video = dynamic_cast<const VideoClip*>(&clip); video && video->hasTransition())
                ++expectedCount;
        }
        // The position checks go from the model to the engine and cannot see an engine clip that
        // the model lacks; the count reveals it.
        if (clipCount(engineTrack) != expectedCount)
            fail(name
                 + QStringLiteral(" holds %1 engine clips, the model %2")
                       .arg(clipCount(engineTrack))
                       .arg(expectedCount));
    }

    void checkMainTrack(const CommonTrack& track)
    {
        const ClipList clips = track.getAllClips();
        int64_t start = 0;
        int32_t linkedSounds = 0;
        for (qsizetype i = 0; i < clips.size(); ++i) {
            const auto video = std::dynamic_pointer_cast<VideoClip>(clips[i]);
            const QString what = QStringLiteral("main track clip %1").arg(i);
            if (!video) {
                // `start` stays at the end of the last video clip, so the next video clip is
                // measured from there.
                fail(what + QStringLiteral(" is no video clip"));
                continue;
            }
            if (video->position() != start)
                fail(what + QStringLiteral(" starts at %1, not %2").arg(video->position()).arg(start));
            checkTransition(track, *video, i + 1 < clips.size() ? clips[i + 1].get() : nullptr, what);
            if (const std::shared_ptr<AudioClip> audio = video->audioClip()) {
                ++linkedSounds;
                checkLinkedSound(track, *video, *audio, what);
            }
            // A transition overlaps the next clip: a clip at 0 lasting 5000 with a transition of
            // 1000 puts the next start at 4000. Counting from the clip's real position, not from
            // `start`, keeps one misplaced clip from being reported again at all its followers.
            start = video->position() + video->duration() - video->transitionDuration();
        }
        // A main track without a sound track counts as -1 and fails even when no clip has a linked
        // sound.
        if (clipCount(track.audioITrack()) != linkedSounds)
            fail(QStringLiteral("the linked sound track holds %1 clips for %2 linked sounds")
                     .arg(clipCount(track.audioITrack()))
                     .arg(linkedSounds));
    }

    void checkTransition(const CommonTrack& track, const VideoClip& clip, const CommonClip* next, const QString& what)
    {
        if (!clip.hasTransition())
            return;
        const int64_t length = clip.transitionDuration();
        // A transition may take half of the shorter neighbour, so those at the two ends of a clip
        // never overlap. Between clips of 3000 and 2000 the limit is 1000; the last clip has only
        // its own half to respect.
        int64_t longest = clip.duration() / 2;
        if (next)
            longest = std::min(longest, next->duration() / 2);
        // Length 0 is accepted, but a length from 1 up to just under kMinClipDuration is not.
        if (length > longest || (length != 0 && length < kMinClipDuration))
            fail(what + QStringLiteral(" has a transition of %1 ms (at most %2)").arg(length).arg(longest));
        // The transition ends with its clip: for a clip at 4000 lasting 3000 with a transition of
        // 1000, the engine must have it at 6000.
        expectEnginePosition(track.trackPointerValue(), clip.getTransitionClip(),
                             clip.position() + clip.duration() - length, what + QStringLiteral("'s transition"));
    }

    void checkLinkedSound(const CommonTrack& track, const VideoClip& video, const AudioClip& audio, const QString& what)
    {
        if (audio.position() != video.position())
            fail(what + QStringLiteral("'s sound starts at %1").arg(audio.position()));
        // The engine's sound is held against the picture's position, not the model sound's, so a
        // sound misplaced in both model and engine gives two problems.
        expectEnginePosition(track.audioITrack(), audio.clipPointerValue(), video.position(),
                             what + QStringLiteral("'s sound"));
        if (audio.clipTimes().sourceStart != video.clipTimes().sourceStart
            || audio.clipTimes().sourceEnd != video.clipTimes().sourceEnd)
            fail(what + QStringLiteral("'s sound covers another stretch of the source"));
    }

    void checkPIPList(ModelConsistency::PIPListRule rule)
    {
        const int count = _timeline.PIPTrackCount();
        if (count < 1 || count > CommonTimeline::kMaxPIPTracks)
            fail(QStringLiteral("%1 picture-in-picture tracks").arg(count));
        int32_t enginePIPTracks = 0;
        for (const ComPtr<ITrack>& track :
             CommonTimeline::tracksOfGroup(_timeline.trackGroupWithType(TrackGroup::Video).get())) {
            // A track whose kind cannot be read is not counted, and so may show up as a difference
            // from the list.
            int32_t kind = -1;
            if (track->GetKind(&kind) == NLE_OK && kind == NLE_TRACK_PIP)
                ++enginePIPTracks;
        }
        if (enginePIPTracks != count)
            fail(QStringLiteral("the engine holds %1 picture-in-picture tracks, the list %2")
                     .arg(enginePIPTracks)
                     .arg(count));
        for (int i = 0; i < count; ++i) {
            const std::shared_ptr<CommonTrack> track = _timeline.CommonTrackByType({TrackType::PIP, i});
            // Levels must rise strictly from one list entry to the next; two tracks on the same
            // level are reported too.
            if (i > 0 && _timeline.CommonTrackByType({TrackType::PIP, i - 1})->level() >= track->level())
                fail(QStringLiteral("picture-in-picture track %1 is out of level order").arg(i));
            const bool empty = track->getAllClips().isEmpty();
            const bool last = i == count - 1;
            // With the tidy rule, the list filled, filled, empty passes, while filled, empty,
            // empty fails at index 1. The last track may hold clips only when the list has reached
            // kMaxPIPTracks, since no empty one can follow it then.
            if (rule == ModelConsistency::TidyPIPList && !last && empty)
                fail(QStringLiteral("picture-in-picture track %1 is empty").arg(i));
            if (rule == ModelConsistency::TidyPIPList && last && !empty && count < CommonTimeline::kMaxPIPTracks)
                fail(QStringLiteral("the last picture-in-picture track is not empty"));
        }
    }

    // Every track of the engine's groups is one of the model's (or the main track's sound):
    // nothing is saved that the editor does not show.
    void checkEveryEngineTrackShown(const TrackList& tracks)
    {
        // Tracks are matched by address. The linked sound track is entered beside its main track,
        // as it would otherwise be reported as unseen.
        std::set<ITrack*> shown;
        for (const std::shared_ptr<CommonTrack>& track : tracks) {
            shown.insert(track->trackPointerValue());
            shown.insert(track->audioITrack());
        }
        for (const auto& [type, name] :
             {std::pair{TrackGroup::Video, "video"}, std::pair{TrackGroup::Audio, "audio"}}) {
            for (const ComPtr<ITrack>& track :
                 CommonTimeline::tracksOfGroup(_timeline.trackGroupWithType(type).get())) {
                if (shown.count(track.get()))
                    continue;
                // The results of both calls are ignored because the track is reported in any case;
                // -1 is the value to fall back on.
                int32_t kind = -1, level = -1;
                track->GetKind(&kind);
                track->GetLevel(&level);
                fail(QStringLiteral("the %1 track group holds a track of kind %2 at level %3, which the editor does "
                                    "not show")
                         .arg(QLatin1String(name))
                         .arg(kind)
                         .arg(level));
            }
        }
    }

    // Held by reference, so the timeline must outlive the Checker.
    const CommonTimeline& _timeline;
    QStringList _problems;
};

}  // namespace

QStringList ModelConsistency::problems(const CommonTimeline& timeline, PIPListRule rule)
{
    return Checker(timeline).problems(rule);
}
