// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineCommands.h"

#include "model/clips/AudioClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/HoldTimelineReload.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineFocus.h"
#include "timeline/TimelineMenus.h"
#include "timeline/TimelinePreview.h"
#include "timeline/TimelineUndoGroup.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"

// ---- permissions ------------------------------------------------------------------------------

bool TimelineCommands::mayOperateAndNotPlaying() const
{
    if (!_controller.isAcceptKeyDown())
        return false;
    const TimelinePreview* preview = _controller.playerCtrl();
    // Without a preview nothing can be playing, so the answer is then yes. A preview that plays
    // something other than the timeline does not block editing either.
    return !(preview && preview->currentPlayResourceType() == StreamKind::Timeline && preview->isPlaying());
}

qint64 TimelineCommands::playheadTime() const
{
    return _controller.playerSync().curVernierTime();
}

bool TimelineCommands::isPermitCut() const
{
    if (!_controller.isAcceptKeyDown())
        return false;
    // A selected transition counts as one item as well, while its clip's own focus() is false. So
    // a lone transition is refused here, though isPermitDelete() accepts it.
    const int count = CommonTimeline::defaultCommonTimeline().focusClipsCount();
    if (count != 1)
        return count > 0;
    return CommonTimeline::defaultCommonTimeline().selectedClip()->focus();
}

bool TimelineCommands::isPermitPaste() const
{
    return _controller.isAcceptKeyDown() && CommonTimeline::defaultCommonTimeline().canPasteClips();
}

bool TimelineCommands::isPermitDelete() const
{
    return _controller.isAcceptKeyDown() && CommonTimeline::defaultCommonTimeline().focusClipsCount() >= 1;
}

bool TimelineCommands::isPermitSplit() const
{
    if (!mayOperateAndNotPlaying())
        return false;
    const int playhead = _controller.playerSync().playheadPixel();
    for (const ClipView* view : _controller.timelineView()->arrClipViews()) {
        // Both comparisons are strict because a split on an edge would leave an empty part: a view
        // at x 100 that is 50 wide permits playhead pixels 101 to 149.
        if (view->focus() && view->x() < playhead && playhead < view->x() + view->width())
            return true;
    }
    return false;
}

bool TimelineCommands::isPermitTrimToHead() const
{
    if (!mayOperateAndNotPlaying())
        return false;
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!clip)
        return false;
    const qint64 t = playheadTime();
    const qint64 end = clip->position() + clip->duration();
    if (clip->focus())
        return clip->position() < t && t < end;
    const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
    const qint64 transition = video ? video->transitionDuration() : 0;
    // The transition occupies the tail of its clip. For a clip at 1000 lasting 4000 with a
    // transition of 600, the playhead must lie between 4400 and 5000, both excluded. A clip that
    // is no VideoClip gets length 0, which leaves no time that passes.
    return end - transition < t && t < end;
}

bool TimelineCommands::isPermitSelectAll() const
{
    return _controller.isAcceptKeyDown() && !_controller.timelineView()->arrClipViews().isEmpty();
}

// ---- edits ------------------------------------------------------------------------------------

bool TimelineCommands::splitClips()
{
    // Read once before the edit, so that the split and the seek after it use the same time.
    const qint64 t = playheadTime();
    TimelineUndoGroup group;
    const bool split = CommonTimeline::defaultCommonTimeline().splitFocusClipsAtPosition(t);
    _controller.playerSync().seekPlayerToPositionWithUndoRedoAction(t);
    return group.end(split);
}

bool TimelineCommands::trimToPlayhead()
{
    const qint64 t = playheadTime();
    TimelineUndoGroup group;
    // Registered while the playhead still stands at its old time, before the edit and the seek
    // below move it.
    _controller.playerSync().registerPlayheadUndo();
    bool seekToEnd = false;
    bool trimmed = false;
    if (const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip()) {
        const qint64 position = clip->position();
        const qint64 duration = clip->duration();
        if (clip->focus()) {
            // For a clip at 1000 lasting 4000 the middle is 3000. A playhead at 3000 trims the
            // right end by 3000 - 1000 - 4000 = -2000; one at 2000 trims the left end by 1000. The
            // right trim's delta is thus negative when it shortens, the left trim's positive.
            seekToEnd = t >= position + duration / 2;
            trimmed = seekToEnd ? clip->rightTrimTime(t - position - duration) : clip->leftTrimTime(t - position);
        } else if (const auto video = std::dynamic_pointer_cast<VideoClip>(clip)) {
            const qint64 transition = video->transitionDuration();
            const qint64 start = position + duration - transition;
            // The part on the longer side of the playhead remains. With a transition of 600
            // starting at 4400, a playhead at 4800 gives 400 and one at 4500 gives 600 + 4400 -
            // 4500 = 500.
            const qint64 length = t >= start + transition / 2 ? t - start : transition + start - t;
            // A playhead on either edge of the transition yields the old length; the clip is then
            // left untouched and the group ends as unchanged.
            trimmed = length != transition;
            if (trimmed)
                video->setTransitionDuration(length);
            seekToEnd = true;
        }
    }
    ClipView* edited = _controller.reloadDataFromTimeline();
    // Measured after the trim and the reload, so the playhead lands on the new edge: the end after
    // a right trim or a transition change, the start after a left trim. Without a view the span is
    // zero and the playhead goes to 0.
    const TimelineFocus::Span span = TimelineFocus::focusClipStartTimePositionAndDurationByClipView(edited);
    _controller.playerSync().seekPlayerToPosition(seekToEnd ? span.position + span.duration : span.position, false);
    const bool changed = group.end(trimmed);
    _controller.focusTimelineView();
    return changed;
}

bool TimelineCommands::cutClips()
{
    TimelineUndoGroup group;
    _controller.playerSync().registerPlayheadUndo();
    // The flag separates cutting (true) from copying (false); copyClips() makes the same call.
    const bool cut = CommonTimeline::defaultCommonTimeline().copyOrCutFocusClips(true);
    // The comparison below needs the track's length after the cut, so it has to follow the model
    // edit. A playhead that may stay where it is still gets rounded to a whole frame by
    // pixelToModeTime().
    const int playhead = _controller.playerSync().playheadPixel();
    // A playhead past the shortened main track goes to the new end.
    const qint64 time = playhead > _controller.geometry().videoTrackLengthPixel()
                            ? CommonTimeline::defaultCommonTimeline().timelineLength()
                            : _controller.geometry().pixelToModeTime(playhead);
    _controller.playerSync().seekPlayerToPosition(time, false);
    return group.end(cut);
}

void TimelineCommands::copyClips()
{
    CommonTimeline::defaultCommonTimeline().copyOrCutFocusClips(false);
}

bool TimelineCommands::pasteClips()
{
    // Declared outside the block so that the group has ended before the timeline view takes the
    // focus, and the result survives it.
    bool changed = false;
    {
        TimelineUndoGroup group;
        // Unlike pixelToModeTime(), this gives the exact time of a clip edge under the playhead,
        // so a paste at a seam goes in at the seam and not at a frame time close to it.
        const qint64 time = _controller.geometry().findTimeByPositionPixel(_controller.playerSync().playheadPixel());
        // The lambda limits the life of the hold: it is gone again before the explicit reload
        // below.
        const bool pasted = [time] {
            const HoldTimelineReload hold;  // no rebuild from change notices while the clips go in
            return CommonTimeline::defaultCommonTimeline().addCopiedOrCutedClipsAtPosition(time);
        }();
        // Even a refused paste cleared the selection.
        ClipView* pastedView = _controller.reloadDataFromTimeline();
        if (pasted)
            _controller.playerSync().seekPlayerToPositionWithUndoRedoAction(
                TimelineFocus::focusClipStartTimePositionAndDurationByClipView(pastedView).position);
        changed = group.end(pasted);
    }
    _controller.focusTimelineView();
    return changed;
}

bool TimelineCommands::detachAudio()
{
    TimelineUndoGroup group;
    _controller.pausePreview();
    // The model's answer decides whether the group counts as a change; a refused detach ends it as
    // unchanged.
    return group.end(CommonTimeline::defaultCommonTimeline().detachAudioFromSelectedVideoClip());
}

bool TimelineCommands::muteClip(MuteAction action)
{
    // The earlier volume is not remembered: a clip at 40 that is muted and then unmuted comes back
    // at 100.
    const int volume = action == MuteAction::Mute ? 0 : 100;
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    // A clip already at that volume stays as it is: no step, no edited mark.
    if (const auto video = std::dynamic_pointer_cast<VideoClip>(clip); video && video->getAudioVolume() != volume) {
        video->setAudioVolume(volume);
        return true;
    }
    // A video clip already at the wanted volume gets here too, fails this cast and ends in the
    // false below.
    if (const auto audio = std::dynamic_pointer_cast<AudioClip>(clip); audio && audio->getAudioVolume() != volume) {
        audio->setAudioVolume(volume);
        return true;
    }
    return false;
}

bool TimelineCommands::deleteMotion()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!clip)
        return false;
    if (clip->clipType() == ClipType::Image) {
        const auto image = std::dynamic_pointer_cast<VideoClip>(clip);
        if (!image || !image->motion())
            return false;
        // The checks that refuse stand before the group is opened, so an early return has no group
        // to end as unchanged.
        TimelineUndoGroup group;
        _controller.pausePreview();
        image->setMotion(nullptr);
        return group.close();
    }
    const auto pip = std::dynamic_pointer_cast<PIPClip>(clip);
    // The library's first motion is the still one; before the library has started there is
    // none, and then nothing changes.
    const CommonResourceList motions = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Motion);
    // A picture-in-picture clip without a motion resource is not taken as still: it passes the
    // check below and is given the library's first motion.
    const std::shared_ptr<CommonResource> current = pip ? pip->getMotionResource() : nullptr;
    if (!pip || motions.isEmpty() || (current && current->isNoMotion()))
        return false;
    TimelineUndoGroup group;
    _controller.pausePreview();
    pip->setMotionResource(motions.first());
    return group.close();
}

bool TimelineCommands::isVideoClipMute(const ClipView& view)
{
    // The index is looked up on the main video track whatever row the view lies on, so the answer
    // has a meaning for main-track views only. An index outside the track counts as not muted.
    const ClipList clips = CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
    const int index = view.clipIndex();
    if (index < 0 || index >= clips.size())
        return false;
    const auto video = std::dynamic_pointer_cast<VideoClip>(clips.at(index));
    return video && video->getAudioVolume() == 0;
}
