// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineSelection.h"

#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelinePIPHandlesDelegate.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TimelineViewControllerDelegate.h"
#include "timeline/TransitionView.h"

#include <tuple>

namespace {

// The order of a range's ends: track type, then picture-in-picture row, then clip index.
auto rangeKey(const ClipView& view)
{
    return std::make_tuple(view.trackType(), view.piptrackIndex(), view.clipIndex());
}

}  // namespace

void TimelineSelection::writeFocusToModel(const ClipView& view)
{
    // The clip is found by track type, row and index, so the view's indexes must match the model's
    // order when this runs. The value goes one way, from view to model: callers set the view's
    // focus first.
    CommonTimeline::defaultCommonTimeline().setIndexClipFocus(view.clipIndex(), view.focus(),
                                                              {view.trackType(), view.piptrackIndex()}, false);
    const TransitionView* transition = view.transitionView();
    // The cast is null when the view has no clip or its clip is not a video clip; such clips have
    // no transition flag to write.
    const auto video = std::dynamic_pointer_cast<VideoClip>(TimelineGeometry::clipOfView(view));
    if (video && transition)
        video->setTransFocus(transition->focus());
}

void TimelineSelection::updateButtonState()
{
    if (TimelineViewControllerDelegate* delegate = _controller.delegate())
        delegate->updateButtonState();
}

void TimelineSelection::selectionChanged()
{
    // setTransitionOfClipViewFocus does not end through here: it removes the handles outright
    // instead of asking for an update.
    _controller.focusTimelineView();
    updateButtonState();
    _controller.playerSync().updatePIPEditorViewOnMainPlayer();
}

void TimelineSelection::setFocusView(ClipView* view)
{
    if (!view)
        return;
    // Ctrl is tested before Shift, so a click with both held toggles.
    if (view->isCommondKeyDown()) {
        _controller.setShiftStartClipView(view);
        view->setFocus(!view->focus());
        writeFocusToModel(*view);
        // The toggle may just have unselected the clicked view, so the view passed on is the one
        // MinPositionfocusClipRect() answers among those still selected.
        _controller.clipViewsFocused(_controller.focus().MinPositionfocusClipRect());
    } else if (view->isShiftKeyDown()) {
        // The anchor survives Shift-clicks: in a row anchored at clip 2, a Shift-click on 5
        // selects 2 to 5, and the next one on 3 selects 2 to 3, still counted from 2.
        if (!_controller.shiftStartClipView())
            _controller.setShiftStartClipView(view);
        setFocusFromClipView(_controller.shiftStartClipView(), view);
        _controller.clipViewsFocused(_controller.focus().MinPositionfocusClipRect());
    } else {
        _controller.setShiftStartClipView(view);
        // Everything is cleared before the new focus is set; in the other order the clicked clip
        // would lose its focus again, in the view and in the model.
        resetAllFocusClipViews();
        _controller.timelineView()->sortClipViewToAboveAllClipViews(view);
        view->setFocus(true);
        writeFocusToModel(*view);
        _controller.clipViewsFocused(view);
    }
    selectionChanged();
}

void TimelineSelection::setFocusFromClipView(ClipView* from, ClipView* to)
{
    if (!from || !to)
        return;
    // The loop needs `from` to stand before `to` in the list. A range dragged backwards, from clip
    // 4 to clip 1 of one row, is swapped here. This relies on the list being in rangeKey order.
    if (rangeKey(*to) < rangeKey(*from))
        std::swap(from, to);
    const QList<ClipView*> views = _controller.timelineView()->arrClipViews();
    // indexOf answers -1 for a view that is not in the list. Either end missing makes the test
    // below false for each index, so nothing stays selected.
    const qsizetype first = views.indexOf(from);
    const qsizetype last = views.indexOf(to);
    for (qsizetype index = 0; index < views.size(); ++index) {
        ClipView* view = views.at(index);
        view->setFocus(first >= 0 && first <= index && index <= last);
        writeFocusToModel(*view);
    }
}

void TimelineSelection::setTransitionOfClipViewFocus(ClipView* view)
{
    TransitionView* transition = view ? view->transitionView() : nullptr;
    if (!transition)
        return;
    // This also clears the transition flags, in the views and in the model, so the new
    // transition's focus has to be set after it.
    resetAllFocusClipViews();
    _controller.timelineView()->sortClipViewToAboveAllClipViews(view);
    transition->setFocus(true);
    CommonTimeline::defaultCommonTimeline().setTransFocusOfIndexClip(view->clipIndex());
    _controller.clipViewsFocused(view);
    _controller.focusTimelineView();
    updateButtonState();
    // No clip is selected now, so the handles can go at once, without the later check that
    // updatePIPEditorViewOnMainPlayer does.
    if (TimelinePIPHandlesDelegate* handles = _controller.pipHandlesDelegate())
        handles->removePIPRotateZoomViewFromMainWndPlayer();
}

void TimelineSelection::setViewNotResetPreFocusViews(ClipView* view, bool focus)
{
    if (!view)
        return;
    view->setFocus(focus);
    // The rubber band comes here for each clip view at each drag step, so a change made here runs
    // many times in one gesture.
    writeFocusToModel(*view);
    selectionChanged();
}

void TimelineSelection::resetAllFocusClipViews()
{
    for (ClipView* view : _controller.timelineView()->arrClipViews()) {
        view->setFocus(false);
        if (TransitionView* transition = view->transitionView())
            transition->setFocus(false);
    }
    // The views were cleared above without writeFocusToModel; this one call clears the model's
    // side. Leaving it out would let reflushFocusViewFromTimeline bring the old selection back.
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    updateButtonState();
    if (TimelinePIPHandlesDelegate* handles = _controller.pipHandlesDelegate())
        handles->removePIPRotateZoomViewFromMainWndPlayer();
}

void TimelineSelection::reflushFocusViewFromTimeline()
{
    for (ClipView* view : _controller.timelineView()->arrClipViews()) {
        const std::shared_ptr<CommonClip> clip = TimelineGeometry::clipOfView(*view);
        // The model is the source here, the reverse of writeFocusToModel, and nothing is written
        // back. A view whose clip is not found ends up unselected.
        view->setFocus(clip && clip->focus());
        const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
        if (TransitionView* transition = view->transitionView())
            transition->setFocus(video && video->transFocus());
    }
    _controller.playerSync().updatePIPEditorViewOnMainPlayer();
}

void TimelineSelection::selectAllClips()
{
    const QList<ClipView*> views = _controller.timelineView()->arrClipViews();
    if (views.isEmpty())
        return;
    // First and last are the ends of the whole range as long as the list is in rangeKey order. The
    // preview is not moved: clipViewsFocused is not called on this path.
    setFocusFromClipView(views.first(), views.last());
    updateButtonState();
    _controller.playerSync().updatePIPEditorViewOnMainPlayer();
}
