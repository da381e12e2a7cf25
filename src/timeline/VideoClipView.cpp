// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/VideoClipView.h"

#include "model/project/TrackType.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/TransitionView.h"
#include "timeline/YFlip.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Adds transitions to a clip view: it holds the box of the transition at the clip's own end and
// the width of the previous clip's transition where it covers this clip's start. Hovering sets the
// drag type from the zone under the pointer, and the next press reads it. A press on the clip's
// own transition selects that one, and a press on the covered start is passed through the delegate
// to the previous clip.
constexpr int kTrimZone = 10;
// At 20 pixels the two trim zones of 10 would fill the whole clip, so clips this narrow or
// narrower offer no transition trimming.
constexpr int kNarrowestTrimmableBox = 20;

}  // namespace

VideoClipView::VideoClipView(QWidget* parent) : ClipView(parent) {}

void VideoClipView::setTransitionView(TransitionView* transition)
{
    if (transition == _transitionView)
        return;
    // The view owns its transition box and deletes the one it replaces. The check above keeps a
    // box that is set twice from being deleted and then used.
    delete _transitionView.data();
    _transitionView = transition;
    if (transition) {
        // setParent() hides a widget, so visibility is set again afterwards from the selection.
        const bool shown = transition->focus();
        transition->setParent(this);
        transition->setVisible(shown);
    }
    update();
}

void VideoClipView::setCanDetachAudio(bool canDetach)
{
    if (canDetach == _canDetachAudio)
        return;
    _canDetachAudio = canDetach;
    update();
}

void VideoClipView::setPreTransitionWidth(int width)
{
    if (width == _preTransitionWidth)
        return;
    _preTransitionWidth = width;
    update();
}

void VideoClipView::setFocus(bool focus)
{
    // Selecting the clip deselects its transition, but clearing the clip leaves the transition
    // alone; mouseDownOnTransitionView() can therefore clear one and select the other.
    if (focus && _transitionView)
        _transitionView->setFocus(false);
    ClipView::setFocus(focus);
}

bool VideoClipView::transitionViewIsFocus() const
{
    return _transitionView && _transitionView->focus();
}

// The transition's frame, measured from the clip's bottom left (a zero frame without one).
QRect VideoClipView::transitionFrame() const
{
    return _transitionView ? YFlip::rect(_transitionView->geometry(), height()) : QRect();
}

QRect VideoClipView::acceptLeftTransTrimArea() const
{
    if (width() <= kNarrowestTrimmableBox)
        return {};
    // The zone starts at the transition's left edge: for a transition 40 wide at the end of a clip
    // of 200 it covers x 160 to 169. Without a transition the height is 0 and the zone is empty.
    const QRect transition = transitionFrame();
    return YFlip::rect(QRect(transition.x(), 0, kTrimZone, transition.height()), height());
}

QRect VideoClipView::acceptRightTransTrimArea() const
{
    if (width() <= kNarrowestTrimmableBox)
        return {};
    // Measured from the clip's right edge, not the box's, as the transition sits at the clip's
    // end: x 190 to 199 in a clip of 200.
    return YFlip::rect(QRect(width() - kTrimZone, 0, kTrimZone, transitionFrame().height()), height());
}

QRect VideoClipView::acceptMovingArea() const
{
    const int start = _preTransitionWidth;
    const int transitionWidth = _transitionView ? _transitionView->width() : 0;
    // What both transitions leave free: with 30 covered at the start and 40 at the end, a clip of
    // 200 can be moved from x 30 to 159.
    return QRect(start, 0, width() - start - transitionWidth, height());
}

QRect VideoClipView::previousTransitionArea() const
{
    return _preTransitionWidth > 0 ? QRect(0, 0, _preTransitionWidth, height()) : QRect();
}

bool VideoClipView::canAcceptClipMoveAtPoint(const QPoint& point) const
{
    // Off the main video track no transition is in the way, so any point is accepted.
    return trackType() != TrackType::Video || acceptMovingArea().contains(point);
}

void VideoClipView::mouseMovedAction(const QPoint& point)
{
    if (_focus) {
        // The first match wins, so a trim zone takes precedence over the moving area where they
        // overlap.
        if (acceptLeftTrimArea().contains(point))
            _dragType = LeftTrim;
        else if (acceptRightTrimArea().contains(point))
            _dragType = RightTrim;
        else if (acceptMovingArea().contains(point))
            _dragType = MoveDrag;
        else
            _dragType = NoDrag;
        updateCursor();
    } else if (transitionViewIsFocus()) {
        // A selected transition offers only its two edges; no zone of it starts a move.
        if (acceptLeftTransTrimArea().contains(point))
            _dragType = TransitionLeftTrim;
        else if (acceptRightTransTrimArea().contains(point))
            _dragType = TransitionRightTrim;
        else
            _dragType = NoDrag;
        updateCursor();
    } else {
        ClipView::mouseMovedAction(point);
    }
}

// The pointer left the clip, so it also left the transition. A press under way keeps what it
// started (its view may be hidden under the pointer when the move takes the clip off its row).
void VideoClipView::leaveEvent(QEvent* event)
{
    if ((_focus || transitionViewIsFocus()) && QGuiApplication::mouseButtons() == Qt::NoButton) {
        _dragType = NoDrag;
        updateCursor();
    }
    ClipView::leaveEvent(event);
}

ClipView* VideoClipView::previousClipView() const
{
    if (!delegate())
        return nullptr;
    const std::optional<QList<ClipView*>> views = delegate()->allClipViews();
    const int index = clipIndex() - 1;
    // The first clip gets index -1 and so has no previous clip.
    return views && index >= 0 && index < views->size() ? views->at(index) : nullptr;
}

bool VideoClipView::mouseDownAction(const QPoint& point, int clickCount, Qt::KeyboardModifiers modifiers)
{
    if (!rect().contains(point))
        return false;
    // This compares enum values, so reordering the drag types changes which presses end here.
    if (clickCount == 1 && _focus && _dragType >= LeftTrim)
        return true;  // a trim zone is armed: the drag does the rest
    // A hidden child keeps its geometry, so an unselected transition can be pressed too.
    if (_transitionView && _transitionView->geometry().contains(point)) {
        _isMouseDown = true;
        _mouseDownPoint = point;
        mouseDownOnTransitionView(clickCount);
        return true;
    }
    if (previousTransitionArea().contains(point)) {
        // The press concerns the previous clip's transition, so this clip does not count as
        // pressed.
        _isMouseDown = false;
        _mouseDownPoint = point;
        ClipView* previous = previousClipView();
        // A previous clip is found only through the delegate, so the delegate needs no check of
        // its own here.
        if (previous && clickCount >= 2)
            delegate()->editSelectedClip();
        else if (previous)
            delegate()->setTransitionOfClipViewFocus(previous);
        return true;
    }
    return ClipView::mouseDownAction(point, clickCount, modifiers);
}

void VideoClipView::mouseDownOnTransitionView(int clickCount)
{
    if (!delegate())
        return;
    if (clickCount >= 2) {
        delegate()->editSelectedClip();
        return;
    }
    // The delegate is told first; the two calls after it then leave the clip deselected and its
    // transition selected.
    delegate()->setTransitionOfClipViewFocus(this);
    setFocus(false);
    if (_transitionView)
        _transitionView->setFocus(true);
}

void VideoClipView::rightMouseUp(const QPoint& point, const QPoint& screenPoint)
{
    if (previousTransitionArea().contains(point)) {
        if (ClipView* previous = previousClipView()) {
            delegate()->setTransitionOfClipViewFocus(previous);
            delegate()->clipViewsFocused(previous);
        }
        // The menu opens even when no previous clip was found; only the selection is skipped then.
        popUpMenu(screenPoint);
    } else if (_transitionView && _transitionView->geometry().contains(point)) {
        if (delegate()) {
            delegate()->setTransitionOfClipViewFocus(this);
            delegate()->clipViewsFocused(this);
        }
        popUpMenu(screenPoint);
    } else {
        ClipView::rightMouseUp(point, screenPoint);
    }
}

int VideoClipView::thumbnailLeftInset() const
{
    // Thumbnails start 8 pixels after a covered start, so 30 gives 38, and at 4 without one.
    return _preTransitionWidth > 0 ? _preTransitionWidth + 8 : 4;
}

int VideoClipView::transitionReserve() const
{
    return _transitionView ? _transitionView->width() : 0;
}

// An unselected transition shows as a dashed white outline on both clips it joins.
void VideoClipView::paintEvent(QPaintEvent* event)
{
    ClipView::paintEvent(event);
    if (isBodyTrimmed())
        return;
    QPainter painter(this);
    QPen pen(Qt::white, 1.0);
    // Dash lengths count in pen widths, so a pen of 1 draws 2 pixels and skips 4.
    pen.setDashPattern({2.0, 4.0});
    pen.setDashOffset(0.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal boxHeight = height();
    // The half-pixel offsets centre the thin pen on whole pixels: a covered width of 30 is
    // outlined from x 0.5 to 28.5.
    if (_preTransitionWidth > 0)
        painter.drawRect(YFlip::rect(QRectF(0.5, 1.5, _preTransitionWidth - 2, boxHeight - 4), boxHeight));
    // A selected transition is left out because its own box draws it.
    if (_transitionView && !_transitionView->focus()) {
        const QRectF transition = transitionFrame();
        painter.drawRect(
            YFlip::rect(QRectF(transition.x() + 0.5, 1.5, transition.width() - 2, transition.height() - 4), boxHeight));
    }
}
