// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/ClipViewDelegate.h"
#include "timeline/TimelineViewDelegate.h"

#include <QList>

#include <optional>
#include <string>
#include <vector>

class ClipView;
class TimelineView;
class TrackView;

namespace timelinetest {

// Plays the timeline controller for the track area and its clip views: records what they
// report as "operation" or "operation:argument" and answers with a time scale of 10 ms per
// pixel. A move is run as the controller runs it: the first drag step makes the ghosts and
// takes the moved clips' views off the track area; the end reads the offsets (recorded as
// "moved:<other time>,<main-track time>,<row offset>") and ends the move.
class FakeTimelineController : public ClipViewDelegate, public TimelineViewDelegate {
public:
    explicit FakeTimelineController(TimelineView& view);

    // Answers.
    bool accept = true;
    bool permit = true;
    bool transitionsAllowed = true;
    std::optional<int> step = 4;
    std::optional<int> trackEnd;
    std::optional<int> widestTransition;

    std::vector<std::string> calls;
    int moveSteps = 0;
    bool isMoving = false;

    static std::string name(const ClipView* view);

    // ClipViewDelegate and TimelineViewDelegate.
    bool isAcceptKeyDown() override { return accept; }
    void resetAllFocusClipViews() override;
    void setViewNotResetPreFocusViews(ClipView* view, bool focus) override;
    void menuForClipView(ClipView* view, const QPoint& screenPoint) override;
    bool deleteFocusClips() override
    {
        record("delete");
        return false;
    }
    std::optional<qint64> timeOfClipView(ClipView* view, int x) override { return qint64{x} * 10; }
    std::optional<int> timeToPixel(qint64 time) override { return static_cast<int>(time / 10); }

    // ClipViewDelegate.
    void mouseMovedOnClipView(ClipView* view, const QPoint& point) override;
    void setFocusView(ClipView* view) override;
    void editSelectedClip() override { record("edit"); }
    void clipViewsMoving() override;
    std::optional<QList<ClipView*>> allClipViews() override;
    void clipViewTrimmingDidEnded(ClipView* view) override { record("trimmed:" + name(view)); }

    // TimelineViewDelegate.
    void showTimelineNotReloadDates() override;
    void focusChangedToTimelineView() override { record("timelineFocus"); }
    void copyClips() override { record("copy"); }
    bool cutClips() override
    {
        record("cut");
        return false;
    }
    bool pasteClips() override
    {
        record("paste");
        return false;
    }
    void selectAllClips() override { record("selectAll"); }
    bool isPermitCopy() override { return permit; }
    bool isPermitCut() override { return permit; }
    bool isPermitPaste() override { return permit; }
    bool isPermitSelectAll() override { return permit; }
    bool isPermitDelete() override { return permit; }
    std::optional<int> minMovingOffsetDistance() override { return step; }
    std::optional<int> videoTrackLengthPixel() override { return trackEnd; }
    void clipViewsMovingDidEnded() override;
    void clipViewsMovingToDeleteFocusClips() override;
    void mouseGestureCancelled() override;
    bool canAddTransitionResource() override { return transitionsAllowed; }
    std::optional<int> maxTransitionWidthPixelOfIndexVideoClip(int) override { return widestTransition; }
    void addFiles(const QStringList& paths, TrackRef track, int position) override;
    void addResources(const CommonResourceList& resources, TrackRef track, int position) override;
    void addTransitionResources(const CommonResourceList& resources, int clipIndex) override;

    // Calls whose name starts with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

private:
    void record(const std::string& call) { calls.push_back(call); }

    TimelineView& _view;
};

}  // namespace timelinetest
