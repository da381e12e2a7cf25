// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ProjectUpgrade.h"

#include "engine/interfaces/IClip.h"
#include "model/project/CommonTimeline.h"

#include <utility>
#include <vector>

namespace {

// Rearranges the clips of a loaded project directly on the engine's tracks. Each move walks a list
// of clips taken from the track beforehand, so the track can lose clips while the loop runs.
// Titles are gathered on one track before the spacing pass, which therefore also settles clips
// that the merge brought together. A clip the engine refuses to move stays where it is, and the
// upgrade goes on.
constexpr int32_t kOldAudioTrackLevel = 1;

struct PlacedClip {
    ComPtr<IClip> clip;
    int64_t position = 0;
};

bool isTrack(ITrack* track, int32_t kind, int32_t level)
{
    int32_t trackKind = -1, trackLevel = -1;
    track->GetKind(&trackKind);
    track->GetLevel(&trackLevel);
    return trackKind == kind && (level < 0 || trackLevel == level);
}

// The first track of `kind` (at `level`, or any level when negative), or null.
ComPtr<ITrack> firstTrack(ITrackGroup* group, int32_t kind, int32_t level = -1)
{
    for (const ComPtr<ITrack>& track : CommonTimeline::tracksOfGroup(group)) {
        if (isTrack(track.get(), kind, level))
            return track;
    }
    return nullptr;
}

// The track's clips with their positions, in index order.
std::vector<PlacedClip> clipsOf(ITrack* track)
{
    std::vector<PlacedClip> clips;
    int32_t count = 0;
    track->GetClipCount(&count);
    for (int32_t i = 0; i < count; ++i) {
        PlacedClip placed;
        // A clip that cannot be fetched is skipped, so the list can be shorter than the track's
        // count.
        if (track->GetClip(i, placed.clip.put()) == NLE_OK && placed.clip) {
            track->GetClipPosition(placed.clip.get(), &placed.position);
            clips.push_back(std::move(placed));
        }
    }
    return clips;
}

// The two tracks of a move of clips: where they are and where they go.
struct TrackMove {
    ITrack* from = nullptr;
    ITrack* to = nullptr;
};

// Moves every clip of `move.from` to `move.to` at the position it had; a clip the target
// refuses stays, and then the answer is false.
bool moveClips(TrackMove move)
{
    bool all = true;
    for (const PlacedClip& placed : clipsOf(move.from)) {
        // The target takes the clip before the source gives it up, so a refusal still leaves the
        // clip on a track.
        if (move.to->AddClip(placed.clip.get(), placed.position) == NLE_OK) {
            move.from->RemoveClip(placed.clip.get());
        } else {
            qWarning("The project upgrade could not move a clip to its new track");
            all = false;
        }
    }
    return all;
}

}  // namespace

void ProjectUpgrade::run()
{
    adjustCaptionTrackLevel();
    addjustMusicTrackWithAudioTrack();
    sortTitleAndEffectClipsPosition(NLE_TRACK_TITLE);
    sortTitleAndEffectClipsPosition(NLE_TRACK_EFFECT);
}

void ProjectUpgrade::adjustCaptionTrackLevel()
{
    const ComPtr<ITrackGroup> video = _timeline.trackGroupWithType(TrackGroup::Video);
    const int32_t level = CommonTimeline::kTitleTrackLevel;
    std::vector<ComPtr<ITrack>> old;
    for (const ComPtr<ITrack>& track : CommonTimeline::tracksOfGroup(video.get())) {
        if (isTrack(track.get(), NLE_TRACK_TITLE, -1) && !isTrack(track.get(), NLE_TRACK_TITLE, level))
            old.push_back(track);
    }
    // Leaving here means the title track is asked for only when there is something to move onto
    // it.
    if (old.empty())
        return;
    const ComPtr<ITrack> titles = _timeline.getTrackFromGroup(video.get(), NLE_TRACK_TITLE, level);
    if (!titles)
        return;
    for (const ComPtr<ITrack>& track : old) {
        // One refused clip is enough to keep its old track in the group; removing the track would
        // drop that clip.
        if (moveClips({.from = track.get(), .to = titles.get()}))
            video->RemoveTrack(track.get());
    }
}

void ProjectUpgrade::addjustMusicTrackWithAudioTrack()
{
    const ComPtr<ITrackGroup> audio = _timeline.trackGroupWithType(TrackGroup::Audio);
    const ComPtr<ITrack> music =
        _timeline.getTrackFromGroup(audio.get(), NLE_TRACK_AUDIO, CommonTimeline::kMusicTrackLevel);
    const ComPtr<ITrack> old = firstTrack(audio.get(), NLE_TRACK_AUDIO, kOldAudioTrackLevel);
    if (music && old)
        moveClips({.from = old.get(), .to = music.get()});
}

void ProjectUpgrade::sortTitleAndEffectClipsPosition(int32_t trackKind)
{
    const ComPtr<ITrackGroup> video = _timeline.trackGroupWithType(TrackGroup::Video);
    const ComPtr<ITrack> track = firstTrack(video.get(), trackKind);
    if (!track)
        return;
    std::vector<PlacedClip> clips = clipsOf(track.get());
    for (size_t i = 1; i < clips.size(); ++i) {
        // The previous position may itself have just been pushed, so shifts add up: three clips at
        // 0 end at 0, 1 and 2 times kMinClipDuration.
        const int64_t earliest = clips[i - 1].position + kMinClipDuration;
        if (clips[i].position < earliest) {
            clips[i].position = earliest;
            track->SetClipPosition(clips[i].clip.get(), earliest);
        }
    }
    // Positions are final here, and the first pass left at least kMinClipDuration between
    // neighbours, so no cut goes below that. The last clip has no successor and is not cut.
    for (size_t i = clips.size(); i-- > 1;) {
        IClip* clip = clips[i - 1].clip.get();
        const int64_t length = clips[i].position - clips[i - 1].position;
        if (clip->GetDuration() <= length)
            continue;
        int64_t start = 0;
        clip->GetSourceStart(&start);
        // With clips at 0 and 3000, the first 5000 long from source start 1000, the length is 3000
        // and the source now ends at 4000.
        clip->SetSourceEnd(start + length);
    }
}
