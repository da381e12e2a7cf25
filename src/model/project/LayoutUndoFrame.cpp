// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/LayoutUndoFrame.h"

#include "model/project/CommonTimeline.h"
#include "model/clips/VideoClip.h"

#include <algorithm>

namespace {

// Nested frames replay as outer end, inner end, inner beginning, outer beginning, so the count
// runs 1, 2, 1, 0 and the layout stays held until the outermost beginning step.
int g_heldLayouts = 0;                // replayed end steps whose beginning step has not come yet
bool g_layoutDisabledBefore = false;  // the timeline's own hold when the first one came

}  // namespace

LayoutUndoFrame::LayoutUndoFrame()
{
    // Registered before the edit's own steps, so a replay in reverse order reaches it after all of
    // them.
    registerRestore(current(), Edge::Begin);
}

LayoutUndoFrame::~LayoutUndoFrame()
{
    registerRestore(current(), Edge::End);
}

// The transition length of a main-track clip, -1 without one. Only the main track's clips can
// have a transition: only they are asked.
int64_t LayoutUndoFrame::transitionLengthOf(const CommonClip& clip)
{
    const auto* video = dynamic_cast<const VideoClip*>(&clip);
    return video && video->hasTransition() ? video->transitionDuration() : -1;
}

// For a clip that is not a VideoClip only the position counts; `transitionLength` is ignored.
bool LayoutUndoFrame::isInPlace(const CommonClip& clip, int64_t position, int64_t transitionLength)
{
    if (clip.position() != position)
        return false;
    const auto* video = dynamic_cast<const VideoClip*>(&clip);
    if (!video)
        return true;
    const std::shared_ptr<AudioClip> audio = video->audioClip();
    return (!audio || audio->position() == position) && transitionLengthOf(clip) == transitionLength;
}

LayoutUndoFrame::Arrangement LayoutUndoFrame::current()
{
    Arrangement arrangement;
    const TrackList tracks = CommonTimeline::defaultCommonTimeline().allTrack();
    arrangement.reserve(std::size_t(tracks.size()));
    for (const std::shared_ptr<CommonTrack>& track : tracks) {
        CommonTrack::Placement placement = track->placement();
        TrackArrangement& entry = arrangement.emplace_back(
            TrackArrangement{track, std::move(placement.clips), std::move(placement.positions), {}});
        if (track->trackType() != TrackType::Video)
            continue;
        // Runs parallel to `clips`: the same index means the same clip. On other tracks it stays
        // empty, which restore() reads as -1.
        entry.transitionLengths.reserve(std::size_t(entry.clips.size()));
        // Iterating through a const view keeps the list shared with the track; a non-const loop
        // would detach it and copy it.
        for (const std::shared_ptr<CommonClip>& clip : std::as_const(entry.clips))
            entry.transitionLengths.push_back(transitionLengthOf(*clip));
    }
    return arrangement;
}

bool LayoutUndoFrame::holds(const Arrangement& arrangement, const TrackArrangement& entry)
{
    return std::any_of(arrangement.cbegin(), arrangement.cend(), [&](const TrackArrangement& track) {
        // Equal pointers settle the positions without comparing values. A track that `arrangement`
        // lacks matches nothing, so it counts as changed.
        return track.track == entry.track && track.clips == entry.clips
               && (track.positions == entry.positions || *track.positions == *entry.positions)
               && track.transitionLengths == entry.transitionLengths;
    });
}

void LayoutUndoFrame::registerRestore(Arrangement arrangement, Edge edge)
{
    registerProjectUndo([arrangement = std::move(arrangement), edge] { restore(arrangement, edge); },
                        &CommonTimeline::defaultCommonTimeline());
}

void LayoutUndoFrame::holdLayout()
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    // Only the first hold saves the timeline's flag; a nested one would save the `true` set here
    // and leave the layout disabled afterwards.
    if (g_heldLayouts++ == 0) {
        g_layoutDisabledBefore = timeline.disabledSortVideoTracks();
        timeline.setDisabledSortVideoTracks(true);
    }
}

void LayoutUndoFrame::releaseLayout()
{
    // With nothing held, a beginning step leaves the count and the flag alone.
    if (g_heldLayouts > 0 && --g_heldLayouts == 0)
        CommonTimeline::defaultCommonTimeline().setDisabledSortVideoTracks(g_layoutDisabledBefore);
}

void LayoutUndoFrame::releaseHeldLayout()
{
    if (g_heldLayouts > 0) {
        // Drops all outstanding holds at once: a count of 3 becomes 1, and the release then brings
        // it to 0 and restores the saved flag.
        g_heldLayouts = 1;
        releaseLayout();
    }
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
}

void LayoutUndoFrame::restore(const Arrangement& arrangement, Edge edge)
{
    // The inverse is met at the other edge when its own replay comes.
    Arrangement now = current();
    // Worked out before `now` is moved into the inverse step below.
    std::vector<bool> alreadyThere;  // putting such a track back would change nothing
    for (const TrackArrangement& entry : arrangement)
        alreadyThere.push_back(holds(now, entry));
    // The edges swap because the opposite replay runs backwards: an end step replayed first in an
    // undo leaves a beginning step, which the redo meets last.
    registerRestore(std::move(now), edge == Edge::Begin ? Edge::End : Edge::Begin);
    if (edge == Edge::End)
        holdLayout();
    for (size_t i = 0; i < arrangement.size(); ++i) {
        const TrackArrangement& entry = arrangement[i];
        if (alreadyThere[i])
            continue;
        ClipList order;
        for (qsizetype at = 0; at < entry.clips.size(); ++at) {
            const std::shared_ptr<CommonClip>& clip = entry.clips[at];
            // A clip that is not on the track at this point of the replay keeps its position and
            // is left out of the order.
            if (!entry.track->containsClip(clip.get()))
                continue;
            order.append(clip);
            const int64_t position = (*entry.positions)[std::size_t(at)];
            const int64_t transitionLength =
                entry.transitionLengths.empty() ? -1 : entry.transitionLengths[std::size_t(at)];
            if (isInPlace(*clip, position, transitionLength))
                continue;  // placing its transition again would only reorder it in the engine
            clip->setPosition(position);
            if (transitionLength < 0)
                continue;
            const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
            if (video && video->hasTransition())
                video->sortTransClipPosition(transitionLength);
        }
        // Needed even when every clip was in place, since clips at equal positions may still be in
        // a different order.
        entry.track->sortClipsByPosition(order);
    }
    // Must come before the layout below, which would otherwise still be held back.
    if (edge == Edge::Begin)
        releaseLayout();
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();  // nothing while still held
}
