// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeTimelineController.h"

#include "timeline/ClipView.h"
#include "timeline/TimelineView.h"

#include <QStringList>

namespace timelinetest {

// Turns the calls a track area and its clip views make into strings a test can compare, and passes
// the ones that matter back to the track area. A move has state: the first clipViewsMoving() sets
// isMoving, and an end, a deletion or a cancel clears it. The two ending calls do nothing unless a
// move is running, so a stray release leaves no record.
FakeTimelineController::FakeTimelineController(TimelineView& view) : _view(view) {}

std::string FakeTimelineController::name(const ClipView* view)
{
    return view ? view->strName().toStdString() : std::string("none");
}

void FakeTimelineController::resetAllFocusClipViews()
{
    record("reset");
    for (ClipView* view : _view.arrClipViews())
        view->setFocus(false);
}

void FakeTimelineController::setViewNotResetPreFocusViews(ClipView* view, bool focus)
{
    record("focus:" + name(view) + (focus ? "+" : "-"));
    view->setFocus(focus);
}

void FakeTimelineController::setFocusView(ClipView* view)
{
    // The request is recorded without changing the view's focus, unlike the two methods above.
    record("setFocusView:" + name(view));
}

void FakeTimelineController::menuForClipView(ClipView* view, const QPoint&)
{
    record("menu:" + name(view));
}

void FakeTimelineController::mouseMovedOnClipView(ClipView* view, const QPoint& point)
{
    // The point arrives in the clip view's coordinates, while the track area expects its own.
    _view.mouseMovedAction(view->mapTo(&_view, point));
}

std::optional<QList<ClipView*>> FakeTimelineController::allClipViews()
{
    return _view.arrClipViews();
}

void FakeTimelineController::clipViewsMoving()
{
    // Counts the first step too, so one drag step gives 1.
    ++moveSteps;
    if (!isMoving) {
        isMoving = true;
        record("moveStarted");
        // The track area hears of the start while its array still holds the focused views; they
        // are taken out just below.
        _view.clipViewMovingDidStarted();
        QList<ClipView*> staying;
        for (ClipView* view : _view.arrClipViews()) {
            if (!view->focus())
                staying.append(view);
        }
        _view.setArrClipViews(staying);
    }
    _view.clipViewsMoving();
}

void FakeTimelineController::showTimelineNotReloadDates()
{
    record("relayout");
    _view.flushViews();
}

void FakeTimelineController::clipViewsMovingDidEnded()
{
    if (!isMoving)
        return;
    isMoving = false;
    // The offsets are read before the track area is told that the move has ended.
    record("moved:" + std::to_string(_view.dragViewMoveOffsetDistanceTime()) + ","
           + std::to_string(_view.dragVideoClipViewMoveOffsetDistanceTime()) + ","
           + std::to_string(_view.offSetPIPTrack()));
    _view.clipViewsMovingDidEnded();
}

void FakeTimelineController::clipViewsMovingToDeleteFocusClips()
{
    if (!isMoving)
        return;
    isMoving = false;
    record("deleteMoved");
    _view.clipViewsMovingDidEnded();
}

void FakeTimelineController::mouseGestureCancelled()
{
    // The track area is not called back here, unlike in the two endings above.
    isMoving = false;
    record("cancel");
}

void FakeTimelineController::addFiles(const QStringList& paths, TrackRef track, int position)
{
    record("files:" + paths.join(QLatin1Char('|')).toStdString() + "@" + std::to_string(toStored(track.kind)) + ","
           + std::to_string(track.index) + "," + std::to_string(position));
}

void FakeTimelineController::addResources(const CommonResourceList& resources, TrackRef track, int position)
{
    QStringList names;
    for (const auto& resource : resources)
        names.append(resource->name());
    record("resources:" + names.join(QLatin1Char('|')).toStdString() + "@" + std::to_string(toStored(track.kind)) + ","
           + std::to_string(track.index) + "," + std::to_string(position));
}

void FakeTimelineController::addTransitionResources(const CommonResourceList& resources, int clipIndex)
{
    // The record names the first resource alone, so the list must not be empty.
    record("transition:" + resources.value(0)->name().toStdString() + "@" + std::to_string(clipIndex));
}

std::vector<std::string> FakeTimelineController::callsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // Searching backwards from index 0 can match at the very start and nowhere else: "move"
        // finds "moveStarted" and "moved:...", but not "deleteMoved".
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    }
    return found;
}

}  // namespace timelinetest
