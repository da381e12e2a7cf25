// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/CommonTrack.h"

#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEService.h"
#include "model/clips/AudioClip.h"
#include "model/project/CommonTimeline.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"

#include <QtDebug>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

int32_t kindOf(IClip* clip)
{
    int32_t kind = -1;
    if (!clip || clip->GetKind(&kind) != NLE_OK)
        return -1;
    return kind;
}

// Calls `visit` with each clip of the engine track, in engine order, until it answers true;
// returns the clip it stopped at.
template <class Visit>
ComPtr<IClip> findEngineClip(ITrack* track, Visit visit)
{
    // The count is read once before the walk, so `visit` must not add or remove clips on the
    // track. An index whose clip can't be fetched is skipped and the walk goes on. `visit` gets a
    // raw pointer backed only by the local ComPtr of that step, so a visitor that keeps the clip
    // has to take its own reference, as placedClips() does.
    int32_t count = 0;
    if (!track || track->GetClipCount(&count) != NLE_OK)
        return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IClip> clip;
        if (track->GetClip(i, clip.put()) == NLE_OK && clip && visit(clip.get()))
            return clip;
    }
    return nullptr;
}

// The clip as a main-track clip (a video or image clip) with its sound and transition, or
// nullptr for any other clip.
std::shared_ptr<VideoClip> mainTrackClip(const std::shared_ptr<CommonClip>& clip)
{
    const ClipType type = clip->clipType();
    return type == ClipType::Video || type == ClipType::Image ? std::dynamic_pointer_cast<VideoClip>(clip) : nullptr;
}

int64_t positionOn(ITrack* track, IClip* clip)
{
    // A missing track or a failed query gives 0, which callers cannot tell from a clip that starts
    // at 0.
    int64_t position = 0;
    if (!track || track->GetClipPosition(clip, &position) != NLE_OK)
        return 0;
    return position;
}

struct PlacedClip {
    ComPtr<IClip> clip;
    int64_t position;
};

// The clips of the engine track with their positions, in engine order.
std::vector<PlacedClip> placedClips(ITrack* track)
{
    std::vector<PlacedClip> placed;
    findEngineClip(track, [track, &placed](IClip* clip) {
        placed.push_back({ComPtr<IClip>(clip), positionOn(track, clip)});
        // Answering false each time keeps findEngineClip() walking to the end, so its own return
        // value is null and is not used; a null track gives an empty list.
        return false;
    });
    return placed;
}

// The engine clips that go with a main-track clip: its linked sound and its transition (either
// may be null).
struct LinkedClips {
    IClip* sound = nullptr;
    IClip* transition = nullptr;
};

// A main-track clip over `clip` (a video or image clip at `position`) with its linked sound
// (taken for a video clip only) and transition.
std::shared_ptr<VideoClip> makeVideoClip(IClip* clip, int64_t position, LinkedClips linked)
{
    const int32_t kind = kindOf(clip);
    std::shared_ptr<AudioClip> audio;
    if (kind == NLE_CLIP_VIDEO) {
        audio = AudioClip::clipWithPointer(linked.sound);
        if (audio) {
            audio->setClipType(ClipType::Audio);
            // Only the sound gets its model position here. The video clip's own position is left
            // to the caller: initClipsFromNLESevice() sets it right after this call.
            audio->setPosition(position);
        }
    }
    auto result = std::make_shared<VideoClip>(clip, audio, linked.transition);
    result->setClipType(kind == NLE_CLIP_IMAGE ? ClipType::Image : ClipType::Video);
    return result;
}

}  // namespace

CommonTrack::CommonTrack(ITrack* track, ComPtr<ITrack> audioTrack)
    : ComObject(track), _audioITrack(std::move(audioTrack))
{
}

std::shared_ptr<CommonTrack> CommonTrack::intTrackWithPointer(ITrack* track, ITrack* audioTrack)
{
    // The track has to be owned by a std::shared_ptr, because addClip(), removeClip() and the two
    // sound methods call shared_from_this() for their undo steps, and that throws on an object no
    // shared_ptr owns.
    return track ? std::make_shared<CommonTrack>(track, ComPtr<ITrack>(audioTrack)) : nullptr;
}

TrackType CommonTrack::trackTypeOfClipType(ClipType clipType)
{
    switch (clipType) {
    case ClipType::Video:
    case ClipType::Image: return TrackType::Video;
    case ClipType::Audio: return TrackType::Audio;
    case ClipType::Record: return TrackType::Record;
    case ClipType::Music: return TrackType::Music;
    case ClipType::Effect: return TrackType::Effect;
    case ClipType::Title: return TrackType::Title;
    case ClipType::PIPVideo:
    case ClipType::PIPImage: return TrackType::PIP;
    }
    return TrackType::Video;
}

ITrack* CommonTrack::trackPointerValue() const
{
    return pointerValueAs<ITrack>();
}

int32_t CommonTrack::level() const
{
    int32_t level = 0;
    ITrack* track = trackPointerValue();
    if (!track || track->GetLevel(&level) != NLE_OK)
        return 0;
    return level;
}

ClipList CommonTrack::getAllClips() const
{
    // The lock is a plain std::mutex, which one thread cannot take twice. A method that already
    // holds it must work on _arrClips directly and not call getAllClips(), containsClip(),
    // indexOfClip() or another method that locks.
    std::lock_guard guard(_arrClipCondition);
    return _arrClips;
}

const void* CommonTrack::identity(const CommonClip* clip)
{
    // Two wrappers of one engine clip get the same identity. The value has to stay the same while
    // the clip is on the list, since insertClip() stores it in _identities and eraseClip() looks
    // it up there again.
    if (IClip* engineClip = clip->clipPointerValue())
        return engineClip;
    return clip;
}

bool CommonTrack::containsClip(const CommonClip* clip) const
{
    std::lock_guard guard(_arrClipCondition);
    return clip && _identities.count(identity(clip)) > 0;
}

CommonTrack::Placement CommonTrack::placement() const
{
    std::lock_guard guard(_arrClipCondition);
    // Read before the positions: a position changed while they are read counts after it.
    const uint64_t changes = clipChanges();
    // The null test matters on the first call: _placedChanges and the change count both start at
    // 0, so the counts alone would match before any positions were taken.
    if (!_placedPositions || _placedChanges != changes) {
        // A new vector is built instead of refilling the old one, because Placements handed out
        // earlier still share the old one and must keep the positions that belong to their clip
        // list.
        auto positions = std::make_shared<std::vector<int64_t>>();
        positions->reserve(static_cast<size_t>(_arrClips.size()));
        for (const std::shared_ptr<CommonClip>& clip : _arrClips)
            positions->push_back(clip->position());
        _placedPositions = std::move(positions);
        _placedChanges = changes;
    }
    return {_arrClips, _placedPositions};
}

int CommonTrack::indexOfClip(const CommonClip* clip) const
{
    std::lock_guard guard(_arrClipCondition);
    if (!clip)
        return -1;
    const auto same = [clip](const std::shared_ptr<CommonClip>& entry) { return entry->isSameClip(clip); };
    const auto found = [this](qsizetype at) {
        _lastFound = at;
        return static_cast<int>(at);
    };
    // The views ask this of each clip in list order: beside the clip found last first, before
    // the identities are asked whether the clip is on the track at all.
    for (qsizetype i = std::max<qsizetype>(0, _lastFound - 1); i < std::min(_arrClips.size(), _lastFound + 3); ++i) {
        // With _lastFound at 5 this tries the indexes 4 to 7, and in a list of 6 clips only 4 and
        // 5. The hint may be out of date after clips were removed; the bound by the list size and
        // the comparison by identity make that harmless to the result.
        if (same(_arrClips[i]))
            return found(i);
    }
    if (_identities.count(identity(clip)) == 0)
        return -1;
    // The list is in position order (but for the moments while positions are being set): look
    // among the clips at the clip's position first, then through the whole list.
    const int64_t position = clip->position();
    // Binary search for the first clip that does not start before `position`. For starts 0, 40,
    // 40, 90 and position 40, `high` goes from 4 to 2 to 1, then `low` becomes 1, and the loop
    // after it compares the clips at indexes 1 and 2, the whole run at 40.
    qsizetype low = 0;
    qsizetype high = _arrClips.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (_arrClips[middle]->position() < position)
            low = middle + 1;
        else
            high = middle;
    }
    for (qsizetype i = low; i < _arrClips.size() && _arrClips[i]->position() == position; ++i) {
        if (same(_arrClips[i]))
            return found(i);
    }
    // The search by position can miss a clip that is on the list: positions may be out of order
    // for a moment, or `clip` may be another wrapper of the same engine clip with a different
    // model position. The identity set has already said the clip is here, so the whole list is
    // worth a walk.
    const auto it = std::find_if(_arrClips.cbegin(), _arrClips.cend(), same);
    return it == _arrClips.cend() ? -1 : found(it - _arrClips.cbegin());
}

namespace {

bool startsEarlier(const std::shared_ptr<CommonClip>& a, const std::shared_ptr<CommonClip>& b)
{
    // Clips at one time compare as equal, so their order comes from the callers: from stable
    // sorting, or from the choice between lower_bound and upper_bound.
    return a->position() < b->position();
}

}  // namespace

void CommonTrack::sortClipsByPosition(const ClipList& tieOrder)
{
    std::unordered_map<const void*, qsizetype> ranks;  // the first place of each identity in tieOrder
    const auto rank = [&ranks, &tieOrder](const std::shared_ptr<CommonClip>& clip) {
        // The map is filled when the first tie is ranked, so a track without clips at one time
        // never pays for it. emplace() keeps the first index when an identity appears twice in
        // tieOrder.
        if (ranks.empty()) {
            for (qsizetype i = 0; i < tieOrder.size(); ++i)
                ranks.emplace(identity(tieOrder[i].get()), i);
        }
        const auto it = ranks.find(identity(clip.get()));
        // An unknown clip ranks one past the last known place. With tieOrder A, B and a run C, B,
        // A the ranks are 2, 1, 0 and the run becomes A, B, C; several unknown clips share a rank
        // and keep their order through the stable sort.
        return it == ranks.end() ? tieOrder.size() : it->second;
    };
    std::lock_guard guard(_arrClipCondition);
    // The count is raised under the lock. placement() and focusClips() read it under the same
    // lock, so they cannot pair the changed list with the old count and go on using what they
    // cached.
    _clipChanges->fetch_add(1, std::memory_order_relaxed);
    std::stable_sort(_arrClips.begin(), _arrClips.end(), startsEarlier);
    // Clips at one time are rare: only their runs are ranked, by tieOrder.
    for (auto run = _arrClips.begin(); run != _arrClips.end();) {
        const auto end = std::upper_bound(run, _arrClips.end(), *run, startsEarlier);
        if (end - run > 1)
            std::stable_sort(run, end, [&rank](const auto& a, const auto& b) { return rank(a) < rank(b); });
        run = end;
    }
}

void CommonTrack::insertClip(const std::shared_ptr<CommonClip>& clip)
{
    std::lock_guard guard(_arrClipCondition);
    _clipChanges->fetch_add(1, std::memory_order_relaxed);
    clip->watchChanges(_clipChanges);
    // The binary searches below need a sorted list, and setClip() can change a position without
    // moving the clip in the list. The new clip's own position must be final before this call,
    // since it decides the place.
    if (!std::is_sorted(_arrClips.begin(), _arrClips.end(), startsEarlier))
        std::stable_sort(_arrClips.begin(), _arrClips.end(), startsEarlier);
    // A clip put on the main track at a clip's start goes before that clip (an undone removal
    // comes back in its place); elsewhere clips at one time keep the order they came in.
    const auto at = _trackType == TrackType::Video
                        ? std::lower_bound(_arrClips.begin(), _arrClips.end(), clip, startsEarlier)
                        : std::upper_bound(_arrClips.begin(), _arrClips.end(), clip, startsEarlier);
    // With clips starting at 0, 100 and 200, a new clip at 100 gets index 1 on the main track,
    // before the one already there, and index 2 on any other track.
    _arrClips.insert(at, clip);
    _identities.insert(identity(clip.get()));
}

void CommonTrack::fillClips(ClipList clips)
{
    // insertClip() puts a main-track clip before the clips at its time, any other after them.
    if (_trackType == TrackType::Video)
        std::reverse(clips.begin(), clips.end());
    // The sort must be stable for the reversal above to count. A at 0, B at 50 and C at 50 become
    // A, C, B on the main track, as if C had been inserted before B, and stay A, B, C elsewhere.
    std::stable_sort(clips.begin(), clips.end(), startsEarlier);
    std::lock_guard guard(_arrClipCondition);
    _clipChanges->fetch_add(1, std::memory_order_relaxed);
    // The old clips are released before the new ones are watched, so a clip that is in both lists
    // ends up watched, while a dropped clip no longer raises this track's count.
    for (const std::shared_ptr<CommonClip>& clip : std::as_const(_arrClips))
        clip->unwatchChanges(_clipChanges.get());
    _arrClips = std::move(clips);
    _identities.clear();
    for (const std::shared_ptr<CommonClip>& clip : std::as_const(_arrClips)) {
        clip->watchChanges(_clipChanges);
        _identities.insert(identity(clip.get()));
    }
}

void CommonTrack::eraseClip(const CommonClip* clip)
{
    std::lock_guard guard(_arrClipCondition);
    _clipChanges->fetch_add(1, std::memory_order_relaxed);
    // The entry on the list may be another wrapper than `clip`, so the watch is ended on the entry
    // itself. insertClip() started it there.
    _arrClips.removeIf([this, clip](const std::shared_ptr<CommonClip>& entry) {
        if (!entry->isSameClip(clip))
            return false;
        entry->unwatchChanges(_clipChanges.get());
        return true;
    });
    _identities.erase(identity(clip));
}

int64_t CommonTrack::enginePosition(IClip* clip) const
{
    return positionOn(trackPointerValue(), clip);
}

void CommonTrack::initClipsFromNLESevice()
{
    ClipList clips;
    const std::vector<PlacedClip> placed = placedClips(trackPointerValue());
    if (_trackType == TrackType::Video) {
        // The linked sounds and the transitions are looked up in one pass over each track, not
        // one per clip: the first sound at each position, the transitions in engine order.
        const std::vector<PlacedClip> soundClips = placedClips(_audioITrack.get());
        std::unordered_map<int64_t, IClip*> sounds;
        for (const PlacedClip& sound : soundClips)
            sounds.emplace(sound.position, sound.clip.get());
        // These point into `placed`, and `sounds` holds raw pointers backed by `soundClips`. Both
        // vectors have to stay alive and unchanged until the loop over the clips is done.
        std::vector<const PlacedClip*> transitions;
        for (const PlacedClip& entry : placed) {
            if (kindOf(entry.clip.get()) == NLE_CLIP_TRANSITION)
                transitions.push_back(&entry);
        }
        // Transitions before this are taken: in a file laid out by hand two overlapping clips
        // may both reach one, which only the first of them gets.
        auto untaken = transitions.cbegin();
        for (const PlacedClip& entry : placed) {
            const int32_t kind = kindOf(entry.clip.get());
            if (kind != NLE_CLIP_VIDEO && kind != NLE_CLIP_IMAGE)
                continue;
            // The first transition not taken that starts inside the clip (after its start, by its end).
            const int64_t end = entry.position + entry.clip->GetDuration();
            const auto next =
                std::max(untaken, std::upper_bound(transitions.cbegin(), transitions.cend(), entry.position,
                                                   [](int64_t start, const PlacedClip* transition) {
                                                       return start < transition->position;
                                                   }));
            // Take clips at 0 to 100 and 100 to 160 with transitions at 100 and 150. The first
            // clip gets the one at 100, as its end counts as inside; the second looks strictly
            // after its start and gets the one at 150. The binary search relies on the engine
            // listing transitions by rising position.
            IClip* transition = next != transitions.cend() && (*next)->position <= end ? (*next)->clip.get() : nullptr;
            if (transition)
                untaken = next + 1;
            const auto sound = sounds.find(entry.position);
            const auto clip =
                makeVideoClip(entry.clip.get(), entry.position,
                              {.sound = sound == sounds.end() ? nullptr : sound->second, .transition = transition});
            clip->setPosition(entry.position);
            clips.append(clip);
        }
    } else {
        for (const PlacedClip& entry : placed) {
            if (const std::shared_ptr<CommonClip> clip = createAutoreleaseClipWithPointer(entry.clip.get())) {
                clip->setPosition(entry.position);
                clips.append(clip);
            }
        }
    }
    fillClips(std::move(clips));
}

std::shared_ptr<CommonClip> CommonTrack::createAutoreleaseClipWithPointer(IClip* clip) const
{
    if (!clip)
        return nullptr;
    const int32_t kind = kindOf(clip);
    std::shared_ptr<CommonClip> result;
    // The track type decides the wrapper, not the engine's clip kind. Audio, record and music
    // tracks all use AudioClip, so the clip type set here is what tells their clips apart
    // afterwards.
    switch (_trackType) {
    case TrackType::Video:
        // Returns at once because makeVideoClip() has already set the clip type. A transition lies
        // on the same engine track but gives nullptr, as it belongs to a clip and is not one
        // itself.
        return kind == NLE_CLIP_VIDEO || kind == NLE_CLIP_IMAGE ? createAutoreleaseVideoClipWithPointer(clip) : nullptr;
    case TrackType::Effect:
        result = EffectClip::clipWithPointer(clip);
        result->setClipType(ClipType::Effect);
        break;
    case TrackType::PIP:
        result = PIPClip::clipWithPointer(clip);
        result->setClipType(kind == NLE_CLIP_PIP_VIDEO ? ClipType::PIPVideo : ClipType::PIPImage);
        break;
    case TrackType::Title:
        result = TitleClip::clipWithPointer(clip);
        result->setClipType(ClipType::Title);
        break;
    case TrackType::Audio:
        result = AudioClip::clipWithPointer(clip);
        result->setClipType(ClipType::Audio);
        break;
    case TrackType::Record:
        result = AudioClip::clipWithPointer(clip);
        result->setClipType(ClipType::Record);
        break;
    case TrackType::Music:
        result = AudioClip::clipWithPointer(clip);
        result->setClipType(ClipType::Music);
        break;
    }
    return result;
}

std::shared_ptr<VideoClip> CommonTrack::createAutoreleaseVideoClipWithPointer(IClip* clip) const
{
    if (!clip)
        return nullptr;
    const int64_t position = enginePosition(clip);
    // Each call walks the sound track and the main track again, which suits a single clip;
    // initClipsFromNLESevice() avoids this for a whole track. The two ComPtr locals keep the found
    // clips referenced until makeVideoClip() has wrapped them.
    const ComPtr<IClip> sound = kindOf(clip) == NLE_CLIP_VIDEO ? getIAudioClipByPosition(position) : nullptr;
    const ComPtr<IClip> transition = getTransitionClipBetweenStartTime(position, position + clip->GetDuration());
    return makeVideoClip(clip, position, {.sound = sound.get(), .transition = transition.get()});
}

ComPtr<IClip> CommonTrack::getIAudioClipByPosition(int64_t position) const
{
    ITrack* sound = _audioITrack.get();
    // The match is exact: a sound is linked to a video clip only by starting at the same position,
    // which is why addVideoClip() places the sound at the position read back for the video.
    return findEngineClip(sound, [sound, position](IClip* clip) { return positionOn(sound, clip) == position; });
}

ComPtr<IClip> CommonTrack::getTransitionClipBetweenStartTime(int64_t start, int64_t end) const
{
    ITrack* track = trackPointerValue();
    return findEngineClip(track, [track, start, end](IClip* clip) {
        if (kindOf(clip) != NLE_CLIP_TRANSITION)
            return false;
        const int64_t position = positionOn(track, clip);
        return start < position && position <= end;
    });
}

bool CommonTrack::addClip(const std::shared_ptr<CommonClip>& clip, int64_t position)
{
    ITrack* track = trackPointerValue();
    if (!clip || !track || !clip->clipPointerValue() || containsClip(clip.get()))
        return false;
    position = std::max<int64_t>(0, position);
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.resetAllFocusClips();
    clip->setFocus(true);
    clip->setPosition(position);

    bool added = false;
    if (const std::shared_ptr<VideoClip> video = mainTrackClip(clip)) {
        added = addVideoClip(video, position);
    } else if (track->AddClip(clip->clipPointerValue(), position) == NLE_OK) {
        // The engine may place the clip elsewhere than asked, and insertClip() sorts by the model
        // position, so the position is read back before the insert.
        clip->setPosition(enginePosition(clip->clipPointerValue()));
        insertClip(clip);
        added = true;
    }
    if (!added) {
        qWarning().noquote() << "The editing engine refused a clip on track type" << toStored(_trackType);
        return false;
    }

    // The undo step holds the track and the clip by shared_ptr, so both outlive their removal from
    // the project. It is recorded only after the engine took the clip, and removeClip() records
    // its own inverse when it runs, which is what makes redo work.
    auto self = shared_from_this();
    registerProjectUndo([self, clip] { self->removeClip(clip); }, this);
    if (_trackType == TrackType::PIP)
        timeline.clipAddedToPIPTrack(self);
    timeline.sortVideoTrackClips();
    projectFileChangeNotification();
    return true;
}

bool CommonTrack::addVideoClip(const std::shared_ptr<VideoClip>& clip, int64_t position)
{
    // Does only the placing: no undo step, focus change, layout or change notification, and no
    // test whether the clip is already on the track. addClip() does these around it, and another
    // caller has to take care of them itself.
    ITrack* track = trackPointerValue();
    if (!clip || !track || track->AddClip(clip->clipPointerValue(), position) != NLE_OK)
        return false;
    clip->setPosition(enginePosition(clip->clipPointerValue()));
    if (const std::shared_ptr<AudioClip> audio = clip->audioClip(); audio && _audioITrack)
        _audioITrack->AddClip(audio->clipPointerValue(), clip->position());
    insertClip(clip);
    // A transition the clip brings along (an undone removal, a copy) goes back on the track.
    clip->setTransitionClip(clip->getTransitionClip());
    return true;
}

void CommonTrack::removeClip(const std::shared_ptr<CommonClip>& clip)
{
    if (!clip || !containsClip(clip.get()))
        return;
    auto self = shared_from_this();
    // Taken by value now, because the clip's model position may change after it has left the
    // track, while undo has to put it back where it was.
    const int64_t position = clip->position();
    registerProjectUndo([self, clip, position] { self->addClip(clip, position); }, this);
    if (!_arrMovedClips)
        _arrMovedClips.emplace();
    _arrMovedClips->append(clip);

    if (const std::shared_ptr<VideoClip> video = mainTrackClip(clip)) {
        removeVideoClip(video);
    } else {
        if (ITrack* track = trackPointerValue())
            track->RemoveClip(clip->clipPointerValue());
        eraseClip(clip.get());
    }
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    projectFileChangeNotification();
}

void CommonTrack::removeVideoClip(const std::shared_ptr<VideoClip>& clip)
{
    if (!clip)
        return;
    if (ITrack* track = trackPointerValue()) {
        // Only the engine track lets go of the transition; the clip keeps its links to the
        // transition and the sound. addVideoClip() relies on those links to put both back when the
        // removal is undone.
        if (IClip* transition = clip->getTransitionClip())
            track->RemoveClip(transition);
        track->RemoveClip(clip->clipPointerValue());
    }
    if (const std::shared_ptr<AudioClip> audio = clip->audioClip(); audio && _audioITrack)
        _audioITrack->RemoveClip(audio->clipPointerValue());
    eraseClip(clip.get());
}

void CommonTrack::addAudioClip(const std::shared_ptr<AudioClip>& audio, const std::shared_ptr<VideoClip>& video)
{
    if (!audio || !video)
        return;
    // Only the video is captured, since removeAudioOfVideoClip() reads the linked sound from it.
    // The two methods record each other as their inverse, so undo and redo alternate between them.
    registerProjectUndo([self = shared_from_this(), video] { self->removeAudioOfVideoClip(video); }, this);
    if (_audioITrack)
        _audioITrack->AddClip(audio->clipPointerValue(), video->position());
    audio->setPosition(video->position());
    video->setAudioClip(audio);
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    video->setFocus(true);
}

void CommonTrack::removeAudioOfVideoClip(const std::shared_ptr<VideoClip>& video)
{
    const std::shared_ptr<AudioClip> audio = video ? video->audioClip() : nullptr;
    if (!audio)
        return;
    // The sound is captured too: the video drops its link below, and the undo step then has to
    // keep the sound alive and know what to link again.
    registerProjectUndo([self = shared_from_this(), audio, video] { self->addAudioClip(audio, video); }, this);
    if (_audioITrack)
        _audioITrack->RemoveClip(audio->clipPointerValue());
    video->setAudioClip(nullptr);
}

std::shared_ptr<CommonClip> CommonTrack::getClipByPosition(int64_t time) const
{
    for (const std::shared_ptr<CommonClip>& clip : getAllClips()) {
        // The end is exclusive: with clips at 0 to 100 and 100 to 200, time 100 finds the second.
        // Where clips overlap, the one earlier in the list wins, and a clip of length 0 is never
        // found.
        if (clip->position() <= time && time < clip->position() + clip->duration())
            return clip;
    }
    return nullptr;
}

int64_t CommonTrack::lastClipEnd() const
{
    const ClipList clips = getAllClips();
    // This is the end of the clip that starts last, not the furthest end. With clips at 0 to 100
    // and 50 to 60 it gives 60, so it equals the track's end only where clips do not overlap.
    return clips.isEmpty() ? 0 : clips.last()->position() + clips.last()->duration();
}

void CommonTrack::sendPositionsToEngine()
{
    ITrack* track = trackPointerValue();
    if (!track)
        return;
    // Read before the list: a change while the list is read counts after it.
    const uint64_t changes = clipChanges();
    const ClipList clips = getAllClips();
    const bool sent = positionsSent(track, clips, changes);
    // Stored after positionsSent(), which compares with the previous value. It is stored even when
    // nothing has to be sent, so the next call can stop at the count instead of comparing every
    // clip again.
    _sentChanges = changes;
    if (sent)
        return;
    _sentPositions.clear();
    _sentPositions.reserve(static_cast<size_t>(clips.size()));
    for (const std::shared_ptr<CommonClip>& clip : clips) {
        const int64_t position = clip->position();
        track->SetClipPosition(clip->clipPointerValue(), position);
        _sentPositions.push_back({clip->clipPointerValue(), position});
    }
    uint64_t revision = 0;
    // Cleared first, so a failed query leaves no revision and the next call sends everything
    // again. The revision is read after the positions went out, so these calls themselves do not
    // look like a later change of the engine track.
    _sentRevision.reset();
    if (track->GetClipsRevision(&revision) == NLE_OK)
        _sentRevision = revision;
}

bool CommonTrack::positionsSent(ITrack* track, const ClipList& clips, uint64_t changes) const
{
    uint64_t revision = 0;
    if (!_sentRevision || track->GetClipsRevision(&revision) != NLE_OK || revision != *_sentRevision)
        return false;
    if (changes == _sentChanges)
        return true;
    if (static_cast<size_t>(clips.size()) != _sentPositions.size())
        return false;
    // The count also moves for a selection change, or for a position that was changed and set
    // back, so a different count alone does not call for sending. The comparison goes index by
    // index because the order of sending matters for clips at one time.
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const SentPosition& sent = _sentPositions[static_cast<size_t>(i)];
        if (clips[i]->clipPointerValue() != sent.clip || clips[i]->position() != sent.position)
            return false;
    }
    return true;
}

std::pair<uint64_t, uint64_t> CommonTrack::contentRevisions() const
{
    uint64_t track = 0;
    uint64_t sound = 0;
    if (ITrack* engineTrack = trackPointerValue())
        engineTrack->GetContentRevision(&track);
    if (_audioITrack)
        _audioITrack->GetContentRevision(&sound);
    return {track, sound};
}

bool CommonTrack::isAsLaidOut(const std::shared_ptr<CommonClip>& clip, const LaidOutClip& kept)
{
    if (clip != kept.clip || clip->clipPointerValue() != kept.engineClip || clip->position() != kept.position)
        return false;
    // This test has to come before the one below. `kept.audio` is a raw pointer, and only its
    // being the video clip's present sound shows that it still points to a living object that may
    // be read.
    if (kept.video
        && (kept.video->audioClip().get() != kept.audio || kept.video->getTransitionClip() != kept.transition))
        return false;
    return !kept.audio
           || (kept.audio->clipPointerValue() == kept.audioEngineClip && kept.audio->position() == kept.audioPosition);
}

bool CommonTrack::isAsLaidOut(const ClipList& clips) const
{
    if (!_laidOutRevisions || static_cast<size_t>(clips.size()) != _laidOut.size()
        || contentRevisions() != *_laidOutRevisions)
        return false;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (!isAsLaidOut(clips[i], _laidOut[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

qsizetype CommonTrack::laidOutLead(const ClipList& clips) const
{
    if (!_laidOutRevisions)
        return 0;
    const auto earliestChange = [](ITrack* track, uint64_t revision) {
        int64_t time = INT64_MAX;
        // A missing track cannot have changed and gives the largest time. A failed query gives 0,
        // the earliest time, so no clip with an end of 0 or later is taken as unchanged.
        return !track || track->GetEarliestChangeSince(revision, &time) == NLE_OK ? time : 0;
    };
    const int64_t changed = std::min(earliestChange(trackPointerValue(), _laidOutRevisions->first),
                                     earliestChange(_audioITrack.get(), _laidOutRevisions->second));
    qsizetype lead = 0;
    while (lead < clips.size() && static_cast<size_t>(lead) < _laidOut.size()) {
        const LaidOutClip& kept = _laidOut[static_cast<size_t>(lead)];
        // With kept ends 100, 200, 300 and the earliest change at 200, only the first clip stays
        // in the lead. A clip that ends exactly at the change is laid out again, since a
        // transition can sit at its end.
        if (kept.end >= changed || !isAsLaidOut(clips[lead], kept))
            break;
        ++lead;
    }
    return lead;
}

void CommonTrack::keepLayout(qsizetype lead, std::vector<LaidOutClip> clips, bool complete)
{
    // With the revisions gone, isAsLaidOut() answers false and laidOutLead() answers 0, so the
    // next layout starts from the first clip.
    if (!complete) {
        _laidOut.clear();
        _laidOutRevisions.reset();
        return;
    }
    // `lead` must not exceed the number of clips kept before. With 5 kept and a lead of 2, the
    // last 3 are replaced by `clips`. The revisions are read at the end, so what the layout itself
    // changed on the engine tracks counts as already seen.
    _laidOut.erase(_laidOut.begin() + lead, _laidOut.end());
    _laidOut.insert(_laidOut.end(), std::make_move_iterator(clips.begin()), std::make_move_iterator(clips.end()));
    _laidOutRevisions = contentRevisions();
}

void CommonTrack::setClip(const std::shared_ptr<CommonClip>& clip, int64_t position)
{
    // The list is not sorted again and the engine is not told. After a batch of these calls,
    // sortClipsByPosition() restores the order and sendPositionsToEngine() passes the positions
    // on.
    if (clip)
        clip->setPosition(position);
}

void CommonTrack::setEnable(bool enabled)
{
    if (ITrack* track = trackPointerValue())
        track->SetEnabled(enabled);
}

bool CommonTrack::isEnabled() const
{
    bool enabled = false;
    ITrack* track = trackPointerValue();
    return track && track->GetEnabled(&enabled) == NLE_OK && enabled;
}

ClipList CommonTrack::focusClips() const
{
    ClipList result;
    std::lock_guard guard(_arrClipCondition);
    // Read before the clips: a selection changed while they are read counts after it.
    const uint64_t changes = clipChanges();
    // Only an empty result is remembered. The optional has no value at first, so it equals no
    // count until one search has found nothing; while something is selected, each call walks the
    // list.
    if (_unselectedChanges == changes)
        return result;
    for (const std::shared_ptr<CommonClip>& clip : _arrClips) {
        if (clip->focus() || clip->transFocus())
            result.append(clip);
    }
    if (result.isEmpty())
        _unselectedChanges = changes;
    return result;
}

void CommonTrack::copyFocusClips()
{
    ClipList copies = CommonClip::copiesOf(focusClips());
    if (_trackType == TrackType::Video) {
        // Goes forward because each start builds on the one just set. Copies at 100, 400 and 900
        // with lengths 50, 30 and 20 end up at 100, 150 and 180.
        for (qsizetype i = 1; i < copies.size(); ++i)
            copies[i]->setPosition(copies[i - 1]->position() + copies[i - 1]->duration());
    }
    // Assigned even when nothing was selected, so getCopiedClips() then returns an empty list and
    // not the missing value that stands for no copy since the reset.
    _arrCopiedClips = std::move(copies);
}
