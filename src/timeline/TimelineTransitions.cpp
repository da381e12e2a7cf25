// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineTransitions.h"

#include "model/clips/VideoClip.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/CommonTimeline.h"
#include "model/project/ProjectChangeHook.h"
#include "timeline/TimelineGeometry.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Milliseconds for one frame, at 25 frames a second.
constexpr int64_t kFrameTime = 40;

ClipList mainTrackClips()
{
    return CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
}

std::shared_ptr<VideoClip> mainTrackClip(const ClipList& clips, int clipIndex)
{
    // Null stands for both an index off the track and a clip that is not a video clip, so callers
    // need a single test.
    return clipIndex >= 0 && clipIndex < clips.size() ? std::dynamic_pointer_cast<VideoClip>(clips.at(clipIndex))
                                                      : nullptr;
}

// The length of the transition put by applying one to all on main-track clip `index` that had
// none: half the clip (at most 4 s) and at most half the next clip.
int64_t transitionDurationForAll(const ClipList& clips, int index)
{
    constexpr int64_t kLongest = 4000;
    // For a 10000 ms clip followed by one of 3000 ms: half is 5000, the cap makes it 4000, and the
    // next clip's half brings it to 1500. The last clip has only the first two limits.
    int64_t duration = std::min(clips[index]->duration() / 2, kLongest);
    if (index + 1 < clips.size())
        duration = std::min(duration, clips[index + 1]->duration() / 2);
    return duration;
}

}  // namespace

bool TimelineTransitions::canAddTransitionResource()
{
    return !mainTrackClips().isEmpty();
}

bool TimelineTransitions::canAddTransitionResourceToClipIndex(int clipIndex)
{
    const ClipList clips = mainTrackClips();
    if (clipIndex < 0 || clipIndex >= clips.size())
        return false;
    int64_t half = clips.at(clipIndex)->duration() / 2;
    if (clipIndex + 1 < clips.size())
        half = std::min(half, clips.at(clipIndex + 1)->duration() / 2);
    // The comparison is strict: an 80 ms clip has a half of 40 and is refused, one of 82 ms has 41
    // and passes.
    return half > kFrameTime;
}

int TimelineTransitions::maxTransitionWidthPixelOfIndexVideoClip(int clipIndex) const
{
    const ClipList clips = mainTrackClips();
    // Tested before the index, so that -1 means an empty track and 0 an index without a video
    // clip.
    if (clips.isEmpty())
        return -1;
    const std::shared_ptr<VideoClip> clip = mainTrackClip(clips, clipIndex);
    return clip ? _geometry.timeToPixel(clip->maxTransitionDuration()) : 0;
}

int64_t TimelineTransitions::newTransitionDuration(int clipIndex)
{
    const std::shared_ptr<VideoClip> clip = mainTrackClip(mainTrackClips(), clipIndex);
    return clip ? std::min(kNewTransitionMaxDuration, clip->maxTransitionDuration()) : 0;
}

void TimelineTransitions::addTransitionResourcesEx(const CommonResourceList& resources, int clipIndex)
{
    const std::shared_ptr<VideoClip> clip = mainTrackClip(mainTrackClips(), clipIndex);
    if (!clip || resources.isEmpty())
        return;
    {
        // Holds back change notices while the clip is altered in several steps. The inner block
        // ends its life before projectFileChanged() below, which has to be heard.
        const DisableNoteProjectFileChanged quiet;
        // Has to be read before the new resource is set; afterwards a replaced transition could
        // not be told from a new one.
        const bool hadTransition = clip->transitionResource() != nullptr;
        clip->setTransitionResource(resources.first());
        if (!hadTransition)
            clip->setTransitionDuration(newTransitionDuration(clipIndex));
        CommonTimeline::defaultCommonTimeline().setTransFocusOfIndexClip(clipIndex);
    }
    projectFileChanged();
}

void TimelineTransitions::addTransitionToAllClips(const CommonResourceList& transitions,
                                                  const std::shared_ptr<CommonResource>& transition, bool random)
{
    // Unlike addTransitionResourcesEx, this neither quiets the change notices, nor calls
    // projectFileChanged(), nor moves the transition focus.
    const ClipList clips = CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
    for (int index = 0; index < clips.size(); ++index) {
        const auto clip = std::dynamic_pointer_cast<VideoClip>(clips[index]);
        if (!clip)
            continue;
        // The old length is taken before the resource changes; above 0 it marks a clip that
        // already had a transition.
        const int64_t before = clip->transitionDuration();
        // The random pick is an index from 0 to size - 1, so `transitions` must hold something
        // when `random` is set. Otherwise that list is not read.
        clip->setTransitionResource(
            random ? transitions[int(QRandomGenerator::global()->bounded(quint32(transitions.size())))] : transition);
        // A clip that had a transition keeps its length.
        clip->setTransitionDuration(before > 0 ? before : transitionDurationForAll(clips, index));
    }
}
