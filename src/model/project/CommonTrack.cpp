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
    const int type = clip->clipType();
    return type == ClipTypeVideo || type == ClipTypeImage ? std::dynamic_pointer_cast<VideoClip>(clip) : nullptr;
}

int64_t positionOn(ITrack* track, IClip* clip)
{
    int64_t position = 0;
    if (!track || track->GetClipPosition(clip, &position) != NLE_OK)
        return 0;
    return position;
}

}  // namespace

CommonTrack::CommonTrack(ITrack* track, ITrack* audioTrack) : ComObject(track), _audioITrack(audioTrack) {}

std::shared_ptr<CommonTrack> CommonTrack::intTrackWithPointer(ITrack* track, ITrack* audioTrack)
{
    return track ? std::make_shared<CommonTrack>(track, audioTrack) : nullptr;
}

int CommonTrack::trackTypeOfClipType(int clipType)
{
    switch (clipType) {
    case ClipTypeVideo:
    case ClipTypeImage: return TrackTypeVideo;
    case ClipTypeAudio: return TrackTypeAudio;
    case ClipTypeRecord: return TrackTypeRecord;
    case ClipTypeMusic: return TrackTypeMusic;
    case ClipTypeEffect: return TrackTypeEffect;
    case ClipTypeTitle: return TrackTypeTitle;
    case ClipTypePIPVideo:
    case ClipTypePIPImage: return TrackTypePIP;
    default: return -1;
    }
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
    std::lock_guard guard(_arrClipCondition);
    return _arrClips;
}

int CommonTrack::indexOfClip(const CommonClip* clip) const
{
    std::lock_guard guard(_arrClipCondition);
    const auto it = std::find_if(_arrClips.cbegin(), _arrClips.cend(),
                                 [clip](const std::shared_ptr<CommonClip>& entry) { return entry->isSameClip(clip); });
    return it == _arrClips.cend() ? -1 : static_cast<int>(it - _arrClips.cbegin());
}

namespace {

bool startsEarlier(const std::shared_ptr<CommonClip>& a, const std::shared_ptr<CommonClip>& b)
{
    return a->position() < b->position();
}

}  // namespace

void CommonTrack::sortClipsByPosition(const ClipList& tieOrder)
{
    const auto rank = [&tieOrder](const CommonClip* clip) {
        const auto it = std::find_if(tieOrder.cbegin(), tieOrder.cend(),
                                     [clip](const std::shared_ptr<CommonClip>& entry) { return entry->isSameClip(clip); });
        return it - tieOrder.cbegin();
    };
    std::lock_guard guard(_arrClipCondition);
    std::stable_sort(_arrClips.begin(), _arrClips.end(), [&rank](const auto& a, const auto& b) {
        return a->position() != b->position() ? a->position() < b->position() : rank(a.get()) < rank(b.get());
    });
}

void CommonTrack::insertClip(const std::shared_ptr<CommonClip>& clip)
{
    std::lock_guard guard(_arrClipCondition);
    std::stable_sort(_arrClips.begin(), _arrClips.end(), startsEarlier);
    // A clip put on the main track at a clip's start goes before that clip (an undone removal
    // comes back in its place); elsewhere clips at one time keep the order they came in.
    const auto at = _trackType == TrackTypeVideo ? std::lower_bound(_arrClips.begin(), _arrClips.end(), clip, startsEarlier)
                                                 : std::upper_bound(_arrClips.begin(), _arrClips.end(), clip, startsEarlier);
    _arrClips.insert(at, clip);
}

void CommonTrack::eraseClip(const CommonClip* clip)
{
    std::lock_guard guard(_arrClipCondition);
    _arrClips.removeIf([clip](const std::shared_ptr<CommonClip>& entry) { return entry->isSameClip(clip); });
}

int64_t CommonTrack::enginePosition(IClip* clip) const
{
    return positionOn(trackPointerValue(), clip);
}

void CommonTrack::initClipsFromNLESevice()
{
    {
        std::lock_guard guard(_arrClipCondition);
        _arrClips.clear();
    }
    findEngineClip(trackPointerValue(), [this](IClip* engineClip) {
        if (const std::shared_ptr<CommonClip> clip = createAutoreleaseClipWithPointer(engineClip)) {
            clip->setPosition(enginePosition(engineClip));
            insertClip(clip);
        }
        return false;
    });
}

std::shared_ptr<CommonClip> CommonTrack::createAutoreleaseClipWithPointer(IClip* clip) const
{
    if (!clip)
        return nullptr;
    const int32_t kind = kindOf(clip);
    std::shared_ptr<CommonClip> result;
    switch (_trackType) {
    case TrackTypeVideo:
        return kind == NLE_CLIP_VIDEO || kind == NLE_CLIP_IMAGE ? createAutoreleaseVideoClipWithPointer(clip) : nullptr;
    case TrackTypeEffect:
        result = EffectClip::clipWithPointer(clip);
        result->setClipType(ClipTypeEffect);
        break;
    case TrackTypePIP:
        result = PIPClip::clipWithPointer(clip);
        result->setClipType(kind == NLE_CLIP_PIP_VIDEO ? ClipTypePIPVideo : ClipTypePIPImage);
        break;
    case TrackTypeTitle:
        result = TitleClip::clipWithPointer(clip);
        result->setClipType(ClipTypeTitle);
        break;
    case TrackTypeAudio:
    case TrackTypeRecord:
    case TrackTypeMusic:
        result = AudioClip::clipWithPointer(clip);
        result->setClipType(ClipTypeAudio + (_trackType - TrackTypeAudio));
        break;
    default:
        break;
    }
    return result;
}

std::shared_ptr<VideoClip> CommonTrack::createAutoreleaseVideoClipWithPointer(IClip* clip) const
{
    if (!clip)
        return nullptr;
    const int64_t position = enginePosition(clip);
    const int32_t kind = kindOf(clip);
    std::shared_ptr<AudioClip> audio;
    if (kind == NLE_CLIP_VIDEO) {
        audio = AudioClip::clipWithPointer(getIAudioClipByPosition(position).get());
        if (audio) {
            audio->setClipType(ClipTypeAudio);
            audio->setPosition(position);
        }
    }
    const ComPtr<IClip> transition = getTransitionClipBetweenStartTime(position, position + clip->GetDuration());
    auto result = std::make_shared<VideoClip>(clip, audio, transition.get());
    result->setClipType(kind == NLE_CLIP_IMAGE ? ClipTypeImage : ClipTypeVideo);
    return result;
}

ComPtr<IClip> CommonTrack::getIAudioClipByPosition(int64_t position) const
{
    ITrack* sound = _audioITrack.get();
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
        clip->setPosition(enginePosition(clip->clipPointerValue()));
        insertClip(clip);
        added = true;
    }
    if (!added) {
        qWarning().noquote() << "The editing engine refused a clip on track type" << _trackType;
        return false;
    }

    auto self = shared_from_this();
    registerProjectUndo([self, clip] { self->removeClip(clip); }, this);
    if (_trackType == TrackTypePIP)
        timeline.clipAddedToPIPTrack(self);
    timeline.sortVideoTrackClips();
    projectFileChangeNotification();
    return true;
}

bool CommonTrack::addVideoClip(const std::shared_ptr<VideoClip>& clip, int64_t position)
{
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
    registerProjectUndo([self = shared_from_this(), audio, video] { self->addAudioClip(audio, video); }, this);
    if (_audioITrack)
        _audioITrack->RemoveClip(audio->clipPointerValue());
    video->setAudioClip(nullptr);
}

std::shared_ptr<CommonClip> CommonTrack::getClipByPosition(int64_t time) const
{
    for (const std::shared_ptr<CommonClip>& clip : getAllClips()) {
        if (clip->position() <= time && time < clip->position() + clip->duration())
            return clip;
    }
    return nullptr;
}

int64_t CommonTrack::lastClipEnd() const
{
    const ClipList clips = getAllClips();
    return clips.isEmpty() ? 0 : clips.last()->position() + clips.last()->duration();
}

void CommonTrack::setClip(const std::shared_ptr<CommonClip>& clip, int64_t position)
{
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
    for (const std::shared_ptr<CommonClip>& clip : getAllClips()) {
        const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
        if (clip->focus() || (video && video->transFocus()))
            result.append(clip);
    }
    return result;
}

void CommonTrack::copyFocusClips()
{
    ClipList copies = CommonClip::copiesOf(focusClips());
    if (_trackType == TrackTypeVideo) {
        for (qsizetype i = 1; i < copies.size(); ++i)
            copies[i]->setPosition(copies[i - 1]->position() + copies[i - 1]->duration());
    }
    _arrCopiedClips = std::move(copies);
}
