#include "model/project/LayoutUndoFrame.h"

#include "model/project/CommonTimeline.h"
#include "model/clips/VideoClip.h"

LayoutUndoFrame::LayoutUndoFrame()
{
    registerRestore(current());
}

LayoutUndoFrame::~LayoutUndoFrame()
{
    registerRestore(current());
}

LayoutUndoFrame::Arrangement LayoutUndoFrame::current()
{
    Arrangement arrangement;
    for (const std::shared_ptr<CommonTrack>& track : CommonTimeline::defaultCommonTimeline().allTrack()) {
        TrackArrangement& entry = arrangement.emplace_back(TrackArrangement{track, {}});
        for (const std::shared_ptr<CommonClip>& clip : track->getAllClips()) {
            const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
            entry.clips.push_back({clip, clip->position(), video && video->hasTransition() ? video->transitionDuration() : -1});
        }
    }
    return arrangement;
}

void LayoutUndoFrame::registerRestore(Arrangement arrangement)
{
    registerProjectUndo([arrangement = std::move(arrangement)] { restore(arrangement); },
                        &CommonTimeline::defaultCommonTimeline());
}

void LayoutUndoFrame::restore(const Arrangement& arrangement)
{
    registerRestore(current());
    for (const TrackArrangement& entry : arrangement) {
        ClipList order;
        for (const Placed& placed : entry.clips) {
            if (!entry.track->containsClip(placed.clip.get()))
                continue;
            order.append(placed.clip);
            placed.clip->setPosition(placed.position);
            const auto video = std::dynamic_pointer_cast<VideoClip>(placed.clip);
            if (video && video->hasTransition() && placed.transitionLength >= 0)
                video->sortTransClipPosition(placed.transitionLength);
        }
        entry.track->sortClipsByPosition(order);
    }
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
}
