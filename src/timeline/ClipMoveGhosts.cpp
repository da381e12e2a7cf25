// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ClipMoveGhosts.h"

#include "model/project/TrackType.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/HitTest.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/VideoClipView.h"
#include "timeline/ViewTree.h"
#include "timeline/YFlip.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kSeparatorHeight = 2;

}  // namespace

qint64 ClipMoveGhosts::timeAt(ClipView* view, int x) const
{
    // Without a delegate, or when it gives no time, the position counts as time 0.
    TimelineViewDelegate* delegate = _view.delegate();
    return delegate ? delegate->timeOfClipView(view, x).value_or(0) : 0;
}

void ClipMoveGhosts::clipViewMovingDidStarted()
{
    // Ghosts of an earlier gesture must go first, since the loop below appends to the same list.
    _view.removeDraggingFlagViews();
    _minPosVideoDragView = nullptr;
    _minPosOtherDragView = nullptr;
    _canMoveOtherPIPTrack = true;
    _pipTrackCount = 0;
    _offSetPIPTrack = 0;
    ClipView* videoReference = nullptr;
    ClipView* otherReference = nullptr;
    std::optional<int> smallestX;
    for (ClipView* clip : std::as_const(_view._arrClipViews)) {
        if (!clip->focus())
            continue;
        const QRect frame = _view.frameInView(*clip);
        auto* ghost = new DragFlagView(&_view);
        ghost->setGeometry(frame);
        // The origin stays put during the drag; the steps add the distance to it, not to the
        // ghost's current place.
        ghost->setOrignPoint(frame.topLeft());
        ghost->setDragFlagType(DragFlagView::MoveFlag);
        ghost->setTrackType(clip->trackType());
        ghost->setPipTrackIndex(clip->piptrackIndex());
        _view._arrDragfligViews.append(ghost);
        ghost->show();
        ghost->raise();
        // The main-track reference is the first selected video clip in list order, whereas the one
        // for other tracks below is the leftmost by x.
        if (!videoReference && qobject_cast<VideoClipView*>(clip)) {
            videoReference = clip;
            _minPosVideoDragView = ghost;
        }
        if (clip->trackType() != TrackType::Video
            && (!otherReference || frame.x() < _view.frameInView(*otherReference).x())) {
            otherReference = clip;
            _minPosOtherDragView = ghost;
        }
        // With clips at x 120 and 300 the limit below becomes -120: the pointer can go 120 pixels
        // left before the first box reaches x 0.
        smallestX = std::min(smallestX.value_or(frame.x()), frame.x());
        // A single selected clip from another track switches row changes off for the whole move.
        if (clip->trackType() != TrackType::PIP)
            _canMoveOtherPIPTrack = false;
    }
    _startMovingTime = timeAt(otherReference, otherReference ? _view.frameInView(*otherReference).x() : 0);
    _minMouseMoveOffset = -smallestX.value_or(0);
    _startVideoTrackClipsMovingTime =
        timeAt(videoReference, videoReference ? _view.frameInView(*videoReference).x() : 0);
    closeUpMainTrackGhosts();
    if (_canMoveOtherPIPTrack) {
        const QList<TrackView*>& rows = _view._arrTrackViews;
        _pipTrackCount = static_cast<int>(std::count_if(
            rows.begin(), rows.end(), [](const TrackView* row) { return row->trackType() == TrackType::PIP; }));
    }
    _isMoving = true;
}

// The main track has no gaps: its moved clips travel as one block, each ghost after the last.
void ClipMoveGhosts::closeUpMainTrackGhosts()
{
    const DragFlagView* previous = nullptr;
    for (DragFlagView* ghost : std::as_const(_view._arrDragfligViews)) {
        if (ghost->trackType() != TrackType::Video)
            continue;
        if (previous) {
            // Ghosts at x 100 (50 wide), 400 (80 wide) and 700 end up at 100, 150 and 230. The
            // origin is changed along with the position, or the next drag step would open the gaps
            // again.
            const QPoint origin(previous->orignPoint().x() + previous->width(), ghost->orignPoint().y());
            ghost->setOrignPoint(origin);
            ghost->move(origin);
        }
        previous = ghost;
    }
}

void ClipMoveGhosts::flushDraggingMovingClipViews()
{
    const QList<DragFlagView*>& ghosts = _view._arrDragfligViews;
    const QPointF pointer = _view.pointerInWindow();
    // The early return leaves the ghosts' positions and the row offset as the last step inside the
    // window set them.
    if (!HitTest::holds(QRectF(QPointF(0, 0), _view.window()->size()), pointer)) {
        // Dropped there, the clips would be deleted.
        _view.setGestureCursor(TimelineSlices::cursor(QStringLiteral("timeline-vanish")));
        for (DragFlagView* ghost : ghosts)
            ghost->hide();
        return;
    }
    for (DragFlagView* ghost : ghosts)
        ghost->raise();
    // Has to run before the distance is read, because it adjusts the current pointer position to
    // the snapped one.
    _view.sortCurrentDraggingPoint();
    TimelineViewDelegate* delegate = _view.delegate();
    const int trackEnd = delegate ? delegate->videoTrackLengthPixel().value_or(0) : 0;
    const int distance = static_cast<int>(_view._curMousePoint.x() - _view._mouseDownPoint.x());
    const auto firstMain = std::find_if(
        ghosts.begin(), ghosts.end(), [](const DragFlagView* ghost) { return ghost->trackType() == TrackType::Video; });
    const int blockStart = firstMain == ghosts.end() ? 0 : (*firstMain)->orignPoint().x();
    for (DragFlagView* ghost : ghosts) {
        const QPoint origin = ghost->orignPoint();
        // With the track ending at 1000 and the block starting at 400, a distance of 700 is cut to
        // 600. Ghosts of other tracks keep the full 700.
        const int shift = ghost->trackType() == TrackType::Video ? std::min(distance, trackEnd - blockStart) : distance;
        ghost->move(origin.x() + shift, origin.y());
        ghost->show();
    }
    // Comes after the sideways move, since it keeps each ghost's current x and sets only its y.
    if (_canMoveOtherPIPTrack)
        changePipRow();
    _view.setGestureCursor(TimelineSlices::cursor(QStringLiteral("timeline-dragmove")));
}

// Picture-in-picture clips alone follow the pointer to another picture-in-picture row, when
// every one of them still lands on such a row. A row takes the pointer from its top edge to
// the separator above it (both ends included).
void ClipMoveGhosts::changePipRow()
{
    const QList<DragFlagView*>& ghosts = _view._arrDragfligViews;
    const int viewHeight = _view.height();
    const qreal pointerY = _view._curMousePoint.y();
    const TrackView* target = nullptr;
    for (const TrackView* row : std::as_const(_view._arrTrackViews)) {
        if (ViewTree::isHiddenView(*row))
            continue;
        // The row is flipped so that extra height grows upward. In a view 300 tall, a row at y 100
        // and 50 tall takes the pointer from 98 to 150.
        QRect reach = YFlip::rect(row->geometry(), viewHeight);
        reach.setHeight(reach.height() + kSeparatorHeight);
        reach = YFlip::rect(reach, viewHeight);
        if (pointerY >= reach.top() && pointerY <= reach.top() + reach.height()) {
            target = row;
            break;
        }
    }
    const ClipView* pressed = _view._mouseDownClipView;
    // Rows are counted from the pressed clip: pressed in row 0 with the pointer over row 2 gives 2
    // for all ghosts.
    const int offset = target ? target->trackIndex() - (pressed ? pressed->piptrackIndex() : 0) : 0;
    const bool valid = target && target->trackType() == TrackType::PIP
                       && std::all_of(ghosts.begin(), ghosts.end(), [&](const DragFlagView* ghost) {
                              // With three rows and ghosts in rows 0 and 2, an offset of 1 would
                              // put the second in row 3, so none of them changes row.
                              const int index = ghost->pipTrackIndex() + offset;
                              return index >= 0 && index < _pipTrackCount;
                          });
    _offSetPIPTrack = valid ? offset : 0;
    for (DragFlagView* ghost : ghosts) {
        // The y comes from the origin, so repeated steps do not pile up and an invalid target puts
        // the ghosts back in their own rows.
        QRect frame =
            YFlip::rect(QRect(ghost->x(), ghost->orignPoint().y(), ghost->width(), ghost->height()), viewHeight);
        // With y growing up, moving down is negative: two rows of 50 pixels plus separators make
        // -104.
        if (valid)
            frame.translate(0, -(target->height() + kSeparatorHeight) * _offSetPIPTrack);
        ghost->move(YFlip::rect(frame, viewHeight).topLeft());
    }
}

qint64 ClipMoveGhosts::dragViewMoveOffsetDistanceTime()
{
    if (!_minPosOtherDragView)
        return 0;
    // The ghost has no clip view of its own, so the time is asked for by pixel alone.
    _curMovingTime = timeAt(nullptr, _minPosOtherDragView->x());
    return _curMovingTime - _startMovingTime;
}

qint64 ClipMoveGhosts::dragVideoClipViewMoveOffsetDistanceTime()
{
    if (!_minPosVideoDragView)
        return 0;
    _curVideoTrackClipsMovingTime = timeAt(nullptr, _minPosVideoDragView->x());
    return _curVideoTrackClipsMovingTime - _startVideoTrackClipsMovingTime;
}

void ClipMoveGhosts::end()
{
    // The row offset stays readable after this; the next start sets it back to 0.
    _isMoving = false;
    _minPosVideoDragView = nullptr;
    _minPosOtherDragView = nullptr;
}
