// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QtGlobal>

class ClipView;
class DragFlagView;
class TimelineView;

// The move of the selected clips in the track area: a ghost box per moved clip, which follows
// the pointer (snapped by the track area), the main-track ghosts closed up into one block that
// never starts past the main track's end, and a move of picture-in-picture clips alone to
// other picture-in-picture rows. At the release the controller reads the time the ghosts moved
// and the row offset, applies the move and ends it.
class ClipMoveGhosts {
public:
    explicit ClipMoveGhosts(TimelineView& view) : _view(view) {}

    // From the first drag step to the end of the move.
    bool isMoving() const { return _isMoving; }
    // Makes the ghosts, at the frames of the selected clip views, and takes the reference times.
    void clipViewMovingDidStarted();
    // One drag step: the ghosts hide while the pointer is outside the window; otherwise they
    // take the snapped pointer's distance from the press and, for picture-in-picture clips
    // alone, the row under the pointer.
    void flushDraggingMovingClipViews();
    // The time the leftmost ghost of the other tracks moved, and the first main-track ghost
    // (0 without such a ghost).
    qint64 dragViewMoveOffsetDistanceTime();
    qint64 dragVideoClipViewMoveOffsetDistanceTime();
    // Picture-in-picture rows the ghosts moved down (negative: up); 0 for other moves.
    int offSetPIPTrack() const { return _offSetPIPTrack; }
    // Minus the smallest x of the moved clips: the left limit of the pointer's distance.
    int minMouseMoveOffset() const { return _minMouseMoveOffset; }
    bool canMoveOtherPIPTrack() const { return _canMoveOtherPIPTrack; }
    int pipTrackCount() const { return _pipTrackCount; }
    // Forgets the move (the track area removes the ghosts).
    void end();

private:
    qint64 timeAt(ClipView* view, int x) const;
    void closeUpMainTrackGhosts();
    void changePipRow();

    TimelineView& _view;
    bool _isMoving = false;
    int _minMouseMoveOffset = 0;
    qint64 _startMovingTime = 0;
    qint64 _curMovingTime = 0;
    qint64 _startVideoTrackClipsMovingTime = 0;
    qint64 _curVideoTrackClipsMovingTime = 0;
    QPointer<DragFlagView> _minPosVideoDragView;
    QPointer<DragFlagView> _minPosOtherDragView;
    bool _canMoveOtherPIPTrack = false;
    int _pipTrackCount = 0;
    int _offSetPIPTrack = 0;
};
