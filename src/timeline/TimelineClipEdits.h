// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/CommonTimeline.h"
#include "model/project/HoldTimelineReload.h"
#include "timeline/TimelineUndoGroup.h"

#include <QtGlobal>

#include <chrono>
#include <optional>

class ClipView;
class TimelineViewController;

// Turns the ends of the clip gestures the views run (trims, moves, drags out of the track
// area, the Delete key) into model edits, for the timeline controller. Each edit is one undo
// group that also moves the playhead, so one Undo takes back clips and playhead together.
//
// A trim seeks the preview live while its edge moves; until it ends (or is cancelled) the
// playhead and the ruler do not follow the preview. A move holds its undo group open and the
// reload gate closed from its first drag step to its end, with the moved clips parked off
// their tracks; a move cancelled on the way puts them back and leaves nothing to undo. An edit
// that changed nothing (a trim at the edge's bound, a move back to where the clips were, a
// Delete without a selection) leaves no undo step and no edited mark.
class TimelineClipEdits {
public:
    explicit TimelineClipEdits(TimelineViewController& controller) : _controller(controller) {}

    // The trimmed edge stands at `edgeTime`: the paused preview shows that time (at most the
    // timeline's length).
    void clipViewTrimmingToSeekPlayer(qint64 edgeTime);
    // The trim of `view` ended at its curTrimmingTime().
    void clipViewTrimmingDidEnded(const ClipView& view);

    // Every drag step of a move; the first starts it.
    void clipViewsMoving();
    bool isMoving() const { return _clipIsStartMoving; }
    // The move was dropped inside the track area: the parked clips go back by the drag's
    // offsets (as they were when the model refuses).
    void clipViewsMovingDidEnded();
    // The move was dropped outside the track area: the moved clips are deleted.
    void clipViewsMovingToDeleteFocusClips();
    // The gesture under way ended without its release: a move is rolled back.
    void mouseGestureCancelled();

    // Deletes the selected clips; a playhead past the new end goes to that end first. Answers
    // whether the document changed.
    bool deleteFocusClips();

    // The trimmed clip's times in ms: it is at `position` lasting `duration` with a transition
    // of `transitionDuration`, followed by a clip of `nextDuration` (negative without one).
    struct TrimmedClip {
        qint64 position = 0;
        qint64 duration = 0;
        qint64 transitionDuration = 0;
        qint64 nextDuration = -1;
    };
    // The new value of a trim of `dragType` (ClipView::DragType) whose edge went to `time`, for
    // `clip`: the left trim's or the right trim's delta, or the transition's new length.
    static qint64 trimValue(int dragType, std::chrono::milliseconds time, const TrimmedClip& clip);

private:
    // The playhead and the ruler follow the preview again.
    void followPreviewAgain();
    // The preview's position in ms (the playhead's time without a preview).
    qint64 previewTime() const;

    TimelineViewController& _controller;
    bool _clipIsStartMoving = false;
    // The undo group of a move, from its first drag step to its end.
    std::optional<TimelineUndoGroup> _moveGroup;
    // Where the clips were when the move began.
    CommonTimeline::ClipPlaces _placesBeforeMove;
    // The reload gate stays closed for as long: the model holds the moved clips off their tracks.
    std::optional<HoldTimelineReload> _moveReloadHold;
};
