// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelinePlayerSync.h"

#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/core/StreamKind.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "platform/MainThread.h"
#include "timeline/ClipView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelinePreview.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TimelineLibraryDelegate.h"
#include "timeline/TimelinePIPHandlesDelegate.h"
#include "timeline/VisibleArea.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// How long scrolling stays disabled after a frame step has moved the track area.
constexpr int kFrameStepScrollHoldMs = 1000;

// Seconds as whole milliseconds, to the nearest (a position on the 40 ms grid such as 0.12 s
// is 119.99... ms as a double).
qint64 milliseconds(double seconds)
{
    return std::llround(seconds * 1000.0);
}

}  // namespace

TimelinePlayerSync::TimelinePlayerSync(TimelineViewController& controller) : _controller(controller)
{
    // One shot that each start() begins anew: during repeated frame steps, scrolling is enabled
    // again only a second after the last step that scrolled.
    _enableScrollTimer.setSingleShot(true);
    _enableScrollTimer.setInterval(kFrameStepScrollHoldMs);
    connect(&_enableScrollTimer, &QTimer::timeout, this, [this] { _controller.setDisableScroll(false); });
}

TimelinePlayerSync::~TimelinePlayerSync()
{
    // Drops the steps registered with this object as target in registerPlayheadUndo().
    if (TQCustomUndoManager* undo = commonUndoManager())
        undo->removeAllActionsWithTarget(this);
}

void TimelinePlayerSync::addPlayerProgressChangedNotification()
{
    // Zero means not observing. The test keeps a second call from registering twice, which would
    // handle each position twice.
    if (_progressObserver == 0) {
        // The preview posts its position on the main thread: handled at once, so that the
        // playhead is there before anything reads it. Posted on another thread, it is handled
        // on the main thread, later.
        _progressObserver = notice::PlayerPosDidChanged.observe(
            {},
            [this](const PlayerPosition& position) {
                if (platform::isMainThread()) {
                    playerProgressDidChanged(position);
                    return;
                }
                // With `this` as context, Qt drops the queued call if the object is destroyed
                // first; the position is captured by value.
                QMetaObject::invokeMethod(
                    this, [this, position] { playerProgressDidChanged(position); }, Qt::QueuedConnection);
            },
            this);
    }
    _controller.scaleAndVernierView()->disablePlayerProcessNotification(false);
}

void TimelinePlayerSync::removePlayerProgressChangedNotification()
{
    platform::NotificationCenter::defaultCenter().removeObserver(_progressObserver);
    // Lets addPlayerProgressChangedNotification() register again.
    _progressObserver = 0;
    _controller.scaleAndVernierView()->disablePlayerProcessNotification(true);
}

void TimelinePlayerSync::playerProgressDidChanged(const PlayerPosition& position)
{
    // While a voice-over records, the playhead follows the recording only.
    if (_controller.voiceOver().isAudioRecord())
        return;
    // A position of another stream, or one that comes while progress is not accepted, leaves the
    // playhead alone; only the picture-in-picture handles are brought up to date.
    if (position.kind != StreamKind::Timeline || _disableAcceptPlayerProcessChanged) {
        updatePIPEditorViewOnMainPlayer();
        return;
    }
    const qint64 time = position.position;
    // The line moves first, because playheadPixel() below reads its place back.
    flushSeekPositionViewPositionWithTime(_controller.geometry().timeToPixel(time));
    const TimelinePreview* preview = _controller.playerCtrl();
    // The preview's own progress, in seconds, is preferred to the posted position, which serves
    // only when there is no preview.
    _curVernierTime = preview ? milliseconds(preview->progress()) : time;
    const int pixel = playheadPixel();
    const QRect shown = VisibleArea::of(*_controller.timelineView());
    // The view stays still until the playhead leaves it, then jumps. With 0 to 800 shown, pixel
    // 800 changes nothing and pixel 801 scrolls the left edge to 801 - 400 = 401.
    if (pixel < shown.x() || pixel > shown.x() + shown.width())
        centreTrackAreaOn(pixel);
    // False while the playhead is dragged, so that the handles stay away until the drag ends.
    if (_isNeedPlayerUpdatePIProtateZoomView)
        updatePIPEditorViewOnMainPlayer();
}

void TimelinePlayerSync::centreTrackAreaOn(int pixel)
{
    TimelineView& trackArea = *_controller.timelineView();
    const QRect shown = VisibleArea::of(trackArea);
    VisibleArea::scrollTo(trackArea, QPoint(pixel - static_cast<int>(shown.width() * 0.5), shown.y()));
}

int TimelinePlayerSync::playheadPixel() const
{
    const SeekTimePositionView* line = _controller.timelineView()->seekPositionView();
    // Undoes the one-pixel shift of flushSeekPositionViewPositionWithTime(): a playhead at pixel
    // 250 has its line at x 249, and this gives 250 again. The two must change together.
    return line ? line->x() + 1 : 1;
}

void TimelinePlayerSync::flushSeekPositionViewPositionWithTime(int pixel)
{
    SeekTimePositionView* line = _controller.timelineView()->seekPositionView();
    line->move(pixel - 1, line->y());
    // Keeps the line above the sibling views it passes over.
    line->raise();
}

qint64 TimelinePlayerSync::currentVernierTime() const
{
    const int pixel = playheadPixel();
    // Read back from the line's place, so a playhead on a clip's edge gives the exact edge time
    // and elsewhere the frame boundary. _curVernierTime keeps the time as it was set.
    return pixel > 0 ? _controller.geometry().findTimeByPositionPixel(pixel) : 0;
}

void TimelinePlayerSync::seekPlayerToPosition(qint64 time, bool play)
{
    // Held to the end of the timeline: 5000 on a timeline of 4000 ms is remembered as 4000.
    _curVernierTime = std::min(time, static_cast<qint64>(CommonTimeline::defaultCommonTimeline().timelineLength()));
    if (TimelineLibraryDelegate* library = _controller.libraryDelegate())
        library->removeResourceSelectedState();
    if (TimelinePreview* preview = _controller.playerCtrl())
        preview->setPlayerResource(CommonTimeline::defaultCommonTimeline().timelineStream(),
                                   {.seek = time / 1000.0, .autoPlay = play});
}

void TimelinePlayerSync::seekPlayerToPositionWithUndoRedoAction(qint64 time)
{
    // Has to come before the seek, which overwrites the _curVernierTime that the undo step
    // remembers.
    registerPlayheadUndo();
    seekPlayerToPosition(time, false);
}

void TimelinePlayerSync::registerPlayheadUndo()
{
    TQCustomUndoManager* undo = commonUndoManager();
    if (!undo)
        return;
    // The step can be called after this object has gone, so it holds a guarded pointer.
    QPointer<TimelinePlayerSync> self(this);
    // Undo puts the playhead back where it stood before the edit, or where the voice-over
    // being placed started.
    const TimelineVoiceOver& voiceOver = _controller.voiceOver();
    const qint64 back = voiceOver.isAudioRecord() ? voiceOver.startTime() : _curVernierTime;
    // It goes along with the edit's changes: an edit that changed nothing leaves no step for it.
    undo->registerFollowing(
        [self, back] {
            // Seeking this way registers the opposite step in turn. If an edit took the playhead
            // from 2000 to 5000, undo seeks to 2000 and registers 5000 for the way back.
            if (self)
                self->seekPlayerToPositionWithUndoRedoAction(back);
        },
        this);
}

qint64 TimelinePlayerSync::maxVernierPosition() const
{
    // The last millisecond inside the timeline: 3999 for a length of 4000, and 0 for an empty one.
    return std::max<qint64>(0, CommonTimeline::defaultCommonTimeline().timelineLength() - 1);
}

void TimelinePlayerSync::startDragVernier()
{
    // Stays off until onceDragVernierOverCurrentTime(), or the positions posted during the drag
    // would bring the handles back.
    _isNeedPlayerUpdatePIProtateZoomView = false;
    if (TimelinePIPHandlesDelegate* handles = _controller.pipHandlesDelegate())
        handles->removePIPRotateZoomViewFromMainWndPlayer();
}

void TimelinePlayerSync::vernierCurrrentTime(std::chrono::milliseconds time, int position)
{
    _curVernierTime = time.count();
    flushSeekPositionViewPositionWithTime(position);
    // A preview that already has the timeline only needs a seek, which is cheaper than loading the
    // stream again at each step of a drag.
    if (previewShowsTimeline())
        _controller.playerCtrl()->seek(time.count() / 1000.0, false);
    else
        seekPlayerToPosition(time.count(), false);
}

void TimelinePlayerSync::onceDragVernierOverCurrentTime(qint64 time)
{
    // This only queues the update, so it runs after the flag below is set.
    updatePIPEditorViewOnMainPlayer();
    _isNeedPlayerUpdatePIProtateZoomView = true;
}

// Brings the preview to the focused clip. A playhead already on the clip stays where it is;
// otherwise it goes to the clip's start, and playback goes on if the timeline was playing.
void TimelinePlayerSync::clipViewsFocused(ClipView* view)
{
    const TimelineFocus& focus = _controller.focus();
    const QRect item = focus.focusRectByClipView(view);
    qint64 position = TimelineFocus::focusClipStartTimePositionAndDurationByClipView(view).position;
    const bool play = previewShowsTimeline() && previewIsPlaying();
    const int pixel = playheadPixel();
    // The right edge belongs to the next clip, except on the last clip of a track. For a clip from
    // pixel 100 to 150, a playhead at 150 is inside only if no clip follows.
    const bool isLastFocusedClip = view && view->focus()
                                   && view->clipIndex() + 1
                                          == CommonTimeline::defaultCommonTimeline()
                                                 .allClipByTrackType({view->trackType(), view->piptrackIndex()})
                                                 .size();
    const int right = item.x() + item.width();
    const bool inside = item.x() <= pixel && (isLastFocusedClip ? pixel <= right : pixel < right);
    if (inside) {
        if (previewShowsTimeline())
            return;
        // The preview shows something else, so the timeline is loaded, but at the playhead's time
        // and not at the clip's start.
        position = _curVernierTime;
    }
    seekPlayerToPosition(position, play);
}

void TimelinePlayerSync::focusChangedToTimelineView()
{
    _controller.setShiftStartClipView(nullptr);
    // The timeline comes back paused where the playhead was left; if it is already shown, nothing
    // is loaded and playback is not disturbed.
    if (!previewShowsTimeline())
        seekPlayerToPosition(_curVernierTime, false);
}

void TimelinePlayerSync::playerBackOrNextFrame(bool forward)
{
    TimelineView& trackArea = *_controller.timelineView();
    const int pixel = playheadPixel();
    QRect shown = VisibleArea::of(trackArea);
    const int step = _controller.geometry().minMovingOffsetDistance();
    // At the left end there is nothing to scroll back to.
    if (!forward && shown.x() == 0)
        return;
    // Tests against the shown span shifted by one step against the direction, so the view scrolls
    // one step before the playhead would leave it. With 0 to 800 shown and a step of 5, going
    // forward tests -5 to 795: a playhead at 790 changes nothing, one at 797 is centred.
    const int edge = forward ? shown.x() - step : shown.x() + step;
    if (pixel >= edge && pixel <= edge + shown.width())
        return;
    shown.moveLeft(pixel - static_cast<int>(shown.width() * 0.5));
    // Set before the scrolling below; the timer takes it back.
    _controller.setDisableScroll(true);
    VisibleArea::scrollTo(trackArea, shown.topLeft());
    // Uses the place the track area really took, read back after its scroll, so the ruler stays
    // aligned with it.
    VisibleArea::scrollTo(*_controller.scaleAndVernierView(), QPoint(VisibleArea::of(trackArea).x(), 0));
    _enableScrollTimer.start();
}

void TimelinePlayerSync::updatePIPEditorViewOnMainPlayer()
{
    // Queued, so the check sees the state after the current event has been handled, not halfway
    // through it.
    QMetaObject::invokeMethod(
        this, [this] { showOrHidePIPEditorView(); }, Qt::QueuedConnection);
}

void TimelinePlayerSync::showOrHidePIPEditorView()
{
    TimelinePIPHandlesDelegate* handles = _controller.pipHandlesDelegate();
    if (!handles)
        return;
    // The handles belong to a still picture of the timeline, so they go while it plays or while
    // the preview shows another stream.
    const bool allowed = !_disableAcceptPlayerProcessChanged && previewShowsTimeline() && !previewIsPlaying();
    if (const ClipView* pip = allowed ? _controller.focus().focusPIPClipView() : nullptr) {
        const int pixel = playheadPixel();
        if (pip->x() <= pixel && pixel <= pip->x() + pip->width()) {
            // playerCtrl() cannot be null here, because `allowed` includes previewShowsTimeline().
            handles->addPIPRotateZoomViewToMainWndPlayer(milliseconds(_controller.playerCtrl()->pos()));
            return;
        }
    }
    handles->removePIPRotateZoomViewFromMainWndPlayer();
}

bool TimelinePlayerSync::previewShowsTimeline() const
{
    const TimelinePreview* preview = _controller.playerCtrl();
    // No preview counts as not showing the timeline, so a true result also lets callers use
    // playerCtrl() without a check.
    return preview && preview->currentPlayResourceType() == StreamKind::Timeline;
}

bool TimelinePlayerSync::previewIsPlaying() const
{
    const TimelinePreview* preview = _controller.playerCtrl();
    // True for any stream that plays, which is why callers combine it with previewShowsTimeline().
    return preview && preview->isPlaying();
}
