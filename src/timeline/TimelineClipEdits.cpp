// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineClipEdits.h"

#include "model/clips/VideoClip.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "timeline/ClipView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineFocus.h"
#include "timeline/TimelinePreview.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/VanishingPuff.h"
#include "timeline/VisibleArea.h"

#include <QCursor>

#include <algorithm>

namespace {

constexpr qint64 kFrameTime = 40;

// Ends the edit's group, with whether the edit `changed` the project, once the views have been
// made from the edited model: the change notice the group posts then leaves them as they are
// (a second rebuild of a rich timeline).
void endAfterRebuild(TimelineUndoGroup& group, bool changed)
{
    const HoldTimelineReload hold;
    group.end(changed);
}

// A transition's length: at least a frame, at most half of its clip and of the next clip, in
// whole frames (0 when either clip is shorter than two frames).
qint64 transitionLength(qint64 wanted, const TimelineClipEdits::TrimmedClip& clip)
{
    qint64 length = std::min(std::max(wanted, kFrameTime), clip.duration / 2);
    if (clip.nextDuration >= 0)
        length = std::min(length, clip.nextDuration / 2);
    return length - length % kFrameTime;
}

}  // namespace

qint64 TimelineClipEdits::trimValue(int dragType, std::chrono::milliseconds time, const TrimmedClip& clip)
{
    const qint64 edge = time.count();
    const qint64 end = clip.position + clip.duration;
    switch (dragType) {
    case ClipView::LeftTrim: return std::min(edge - clip.position, clip.duration - kFrameTime);
    case ClipView::RightTrim: return std::max(edge - end, kFrameTime - clip.duration);
    case ClipView::TransitionLeftTrim: return transitionLength(end - edge, clip);
    case ClipView::TransitionRightTrim: return transitionLength(clip.transitionDuration + edge - end, clip);
    default: return 0;
    }
}

// ---- trims ------------------------------------------------------------------------------------

void TimelineClipEdits::clipViewTrimmingToSeekPlayer(qint64 edgeTime)
{
    _controller.pausePreview();
    const qint64 time = std::min<qint64>(edgeTime, CommonTimeline::defaultCommonTimeline().timelineLength());
    TimelinePlayerSync& sync = _controller.playerSync();
    if (!sync.previewShowsTimeline())
        sync.seekPlayerToPosition(time, false);
    const int pixel = _controller.geometry().timeToPixel(time);
    sync.vernierCurrrentTime(std::chrono::milliseconds(time), pixel);
    _controller.scaleAndVernierView()->setCurrentTime(time);
    if (!sync.isAcceptPlayProcessDisabled()) {
        // Neither the playhead nor the ruler follows the preview while the trim lasts.
        sync.disableAcceptPlayProcessNotification(true);
        _controller.scaleAndVernierView()->disablePlayerProcessNotification(true);
    }
}

void TimelineClipEdits::clipViewTrimmingDidEnded(const ClipView& view)
{
    TimelineUndoGroup group;
    followPreviewAgain();
    const int dragType = view.dragType();
    bool changed = false;
    // The model may have changed meanwhile: a clip index that names no clip changes nothing.
    if (const std::shared_ptr<CommonClip> clip = TimelineGeometry::clipOfView(view)) {
        const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
        const std::shared_ptr<CommonClip> next = CommonTimeline::defaultCommonTimeline().nextClipByClip(clip.get());
        const qint64 value = trimValue(dragType, std::chrono::milliseconds(view.curTrimmingTime()),
                                       {.position = clip->position(),
                                        .duration = clip->duration(),
                                        .transitionDuration = video ? video->transitionDuration() : 0,
                                        .nextDuration = next ? next->duration() : -1});
        switch (dragType) {
        case ClipView::LeftTrim: changed = clip->leftTrimTime(value); break;
        case ClipView::RightTrim: changed = clip->rightTrimTime(value); break;
        case ClipView::TransitionLeftTrim:
        case ClipView::TransitionRightTrim:
            changed = video && value != video->transitionDuration();
            if (changed)
                video->setTransitionDuration(value);
            break;
        default: break;
        }
    }
    ClipView* rebuilt = _controller.reloadDataFromTimeline();
    const TimelineFocus::Span span = TimelineFocus::focusClipStartTimePositionAndDurationByClipView(rebuilt);
    const bool toEnd = dragType == ClipView::RightTrim || dragType == ClipView::TransitionRightTrim;
    const qint64 time = std::max<qint64>(0, span.position + (toEnd ? span.duration : 0));
    TimelinePlayerSync& sync = _controller.playerSync();
    sync.seekPlayerToPositionWithUndoRedoAction(time);
    _controller.scaleAndVernierView()->setCurrentTime(time);
    sync.vernierCurrrentTime(std::chrono::milliseconds(time), _controller.geometry().timeToPixel(time));
    endAfterRebuild(group, changed);
    _controller.focusTimelineView();
}

void TimelineClipEdits::followPreviewAgain()
{
    _controller.playerSync().disableAcceptPlayProcessNotification(false);
    _controller.scaleAndVernierView()->disablePlayerProcessNotification(false);
}

// ---- moves --------------------------------------------------------------------------------

void TimelineClipEdits::clipViewsMoving()
{
    TimelineView& trackArea = *_controller.timelineView();
    if (!_clipIsStartMoving) {
        _moveReloadHold.emplace();
        _clipIsStartMoving = true;
        _moveGroup.emplace();
        _controller.pausePreview();
        const QRect shown = VisibleArea::of(trackArea);
        trackArea.clipViewMovingDidStarted();
        _controller.setShiftStartClipView(nullptr);
        _placesBeforeMove = CommonTimeline::defaultCommonTimeline().clipPlaces();
        // The moved clips leave their tracks while they are dragged; the others stay shown, on
        // the views they had (the moved ones' views are set aside until the press ends).
        CommonTimeline::defaultCommonTimeline().removeFocusClipsFromTimeline();
        _controller.reloadOnlyClipsFromTimeline();
        VisibleArea::scrollTo(trackArea, shown.topLeft());
    }
    trackArea.clipViewsMoving();
}

void TimelineClipEdits::clipViewsMovingDidEnded()
{
    if (!_clipIsStartMoving)
        return;
    _clipIsStartMoving = false;
    TimelineView& trackArea = *_controller.timelineView();
    const qint64 offset = trackArea.dragViewMoveOffsetDistanceTime();
    const qint64 videoOffset = trackArea.dragVideoClipViewMoveOffsetDistanceTime();
    const int pipOffset = trackArea.offSetPIPTrack();
    // A move the model refuses puts the clips back where they were.
    if (pipOffset != 0)
        CommonTimeline::defaultCommonTimeline().moveFocusPIPClipsOffSetTime({.time = offset, .tracks = pipOffset});
    else
        CommonTimeline::defaultCommonTimeline().moveFocusClipsOffSetTime(offset, videoOffset);
    trackArea.clipViewsMovingDidEnded();
    ClipView* rebuilt = _controller.needReloadTimelineEx();
    const qint64 time = TimelineFocus::focusClipStartTimePositionAndDurationByClipView(rebuilt).position;
    TimelinePlayerSync& sync = _controller.playerSync();
    // The playhead stays where the move put it, after an undo too.
    sync.setCurVernierTime(time);
    _controller.scaleAndVernierView()->setCurrentTime(time);
    sync.flushSeekPositionViewPositionWithTime(rebuilt ? rebuilt->x() : 0);
    sync.seekPlayerToPositionWithUndoRedoAction(time);
    // Clips dropped where they were taken from (or put back there) changed nothing.
    endAfterRebuild(*_moveGroup, CommonTimeline::defaultCommonTimeline().clipPlaces() != _placesBeforeMove);
    _moveGroup.reset();
    _moveReloadHold.reset();  // the views wait no longer
    _controller.focusTimelineView();
}

void TimelineClipEdits::clipViewsMovingToDeleteFocusClips()
{
    if (_clipIsStartMoving) {
        _clipIsStartMoving = false;
        _moveReloadHold.reset();
        const bool deleted = CommonTimeline::defaultCommonTimeline().deleteFocusClips();
        TimelineView& trackArea = *_controller.timelineView();
        trackArea.clipViewsMovingDidEnded();
        VanishingPuff::showAt(QCursor::pos());
        trackArea.setCursor(Qt::ArrowCursor);
        _controller.playerSync().seekPlayerToPositionWithUndoRedoAction(previewTime());
        // Ending the group announces the change, which rebuilds the views.
        _moveGroup->end(deleted);
        _moveGroup.reset();
    }
    _controller.focusTimelineView();
}

void TimelineClipEdits::mouseGestureCancelled()
{
    // Only a trim holds the controller's following (a voice-over holds the ruler's alone).
    if (_controller.playerSync().isAcceptPlayProcessDisabled())
        followPreviewAgain();
    if (!_clipIsStartMoving)
        return;
    _clipIsStartMoving = false;
    // The parked clips go back where they came from, and the move leaves nothing to undo.
    CommonTimeline::defaultCommonTimeline().moveFocusClipsOffSetTime(0, 0);
    _controller.timelineView()->clipViewsMovingDidEnded();
    _moveGroup->discard();
    _moveGroup.reset();
    _moveReloadHold.reset();
    _controller.needReloadTimelineEx();
}

// ---- deleting ---------------------------------------------------------------------------------

bool TimelineClipEdits::deleteFocusClips()
{
    TimelineUndoGroup group;
    _controller.pausePreview();
    TimelinePlayerSync& sync = _controller.playerSync();
    // Registered first, so that an undo seeks back once the clips, and the length, are back.
    sync.registerPlayheadUndo();
    const bool deleted = CommonTimeline::defaultCommonTimeline().deleteFocusClips();
    const qint64 length = CommonTimeline::defaultCommonTimeline().timelineLength();
    if (sync.curVernierTime() > length) {
        _controller.scaleAndVernierView()->setCurrentTime(length);
        sync.vernierCurrrentTime(std::chrono::milliseconds(length), _controller.geometry().timeToPixel(length));
    }
    sync.seekPlayerToPosition(previewTime(), false);
    const bool changed = group.end(deleted);
    _controller.focusTimelineView();
    return changed;
}

qint64 TimelineClipEdits::previewTime() const
{
    const TimelinePreview* preview = _controller.playerCtrl();
    return preview ? static_cast<qint64>(preview->pos() * 1000.0) : _controller.playerSync().curVernierTime();
}
