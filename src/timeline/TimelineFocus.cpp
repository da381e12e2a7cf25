// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineFocus.h"

#include "model/clips/VideoClip.h"
#include "model/project/CommonTrack.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineView.h"
#include "timeline/TransitionView.h"

namespace {

// The clip view's selected transition, or null.
const TransitionView* focusedTransition(const ClipView& view)
{
    // The clip's own focus is not looked at here; callers that give the clip precedence test it
    // first.
    const TransitionView* transition = view.transitionView();
    return transition && transition->focus() ? transition : nullptr;
}

// A rectangle of the clip view's row in the track area's coordinates.
QRect inTrackArea(const ClipView& view, const QRect& rect)
{
    const QWidget* row = view.parentWidget();
    // Clip views are placed relative to their row, so the row's y is added; x is passed on
    // unchanged. A view without a parent keeps y 0.
    return rect.translated(0, row ? row->y() : 0);
}

}  // namespace

TransitionView* TimelineFocus::foucsTransView() const
{
    for (ClipView* view : _trackArea.arrClipViews()) {
        if (view->trackType() == TrackType::Video && !view->focus() && focusedTransition(*view))
            return view->transitionView();
    }
    return nullptr;
}

ClipView* TimelineFocus::focusPIPClipView() const
{
    ClipView* found = nullptr;
    int focused = 0;
    for (ClipView* view : _trackArea.arrClipViews()) {
        if (!view->focus())
            continue;
        // The search stops at the second selected view or at one on another kind of row, so one
        // selected picture-in-picture clip together with a selected main-track clip gives null.
        if (++focused > 1 || view->trackType() != TrackType::PIP)
            return nullptr;
        found = view;
    }
    return found;
}

ClipView* TimelineFocus::MinPositionfocusClipRect() const
{
    ClipView* leftmost = nullptr;
    // The strict comparison below starts from the track area's width, so an item must begin left
    // of that to be found.
    int minX = _trackArea.width();
    for (ClipView* view : _trackArea.arrClipViews()) {
        int x = 0;
        if (view->focus())
            x = view->x();
        else if (const TransitionView* transition = focusedTransition(*view))
            x = view->x() + transition->x();
        else
            continue;
        if (x < minX) {
            minX = x;
            leftmost = view;
        }
    }
    return leftmost;
}

QRect TimelineFocus::focusRectByClipView(const ClipView* view) const
{
    if (!view)
        return {};
    if (view->focus())
        return inTrackArea(*view, QRect(view->x(), 0, view->width(), view->height()));
    if (const TransitionView* transition = focusedTransition(*view))
        return inTrackArea(*view, QRect(view->x() + transition->x(), 0, transition->width(), transition->height()));
    return {};
}

TimelineFocus::Span TimelineFocus::focusClipStartTimePositionAndDurationByClipView(const ClipView* view)
{
    const std::shared_ptr<CommonClip> clip = view ? TimelineGeometry::clipOfView(*view) : nullptr;
    if (!clip)
        return {};
    const auto* videoClip = dynamic_cast<const VideoClip*>(clip.get());
    // This asks the model's selection, not the views' as the methods above do. A clip at 1000
    // lasting 4000 with a selected transition of 600 gives position 4400 and duration 600.
    if (view->trackType() == TrackType::Video && videoClip && videoClip->transFocus()) {
        const qint64 transition = videoClip->transitionDuration();
        return {clip->position() + clip->duration() - transition, transition};
    }
    return {clip->position(), clip->duration()};
}
