// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineView.h"

#include "model/core/SettingGrey.h"
#include "model/project/TrackType.h"
#include "model/skins/SliceDrawing.h"
#include "platform/Bundle.h"
#include "timeline/AutoScrollZone.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/HitTest.h"
#include "timeline/LineSeprateView.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/VideoClipView.h"
#include "timeline/ViewTree.h"
#include "timeline/VisibleArea.h"
#include "timeline/YFlip.h"

#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace {

// Used both for the height sum and for stacking the rows; the two must agree or the rows no longer
// fit the view.
constexpr int kSeparatorHeight = 2;
constexpr int kAutoScrollInterval = 50;  // ms
// The least snap reach in pixels: a moving step of 4 still snaps within 10, a step of 25 snaps
// within 25.
constexpr int kMinSnapDistance = 10;

// Truncated toward zero.
int whole(qreal value)
{
    return static_cast<int>(value);
}

// `value` made a multiple of `step`, toward zero.
int onStep(int value, int step)
{
    // With a step of 5, 7 becomes 5 and -7 becomes -5. `step` must not be 0; callers test it
    // first.
    return value - value % step;
}

// In the order of TimelineView::EditCommand: the title, the shortcut, the delegate's command
// and its permission.
struct EditCommandEntry {
    const char* title;
    QKeySequence::StandardKey key;
    void (*run)(TimelineViewDelegate&);
    bool (TimelineViewDelegate::*isPermitted)();
};

// Position is the key: the constructor numbers the actions in this order, and the command code
// indexes the table with the same number. Reordering needs the enum changed alike.
const EditCommandEntry kEditCommands[] = {
    {"Copy", QKeySequence::Copy, [](TimelineViewDelegate& d) { d.copyClips(); }, &TimelineViewDelegate::isPermitCopy},
    {"Cut", QKeySequence::Cut, [](TimelineViewDelegate& d) { d.cutClips(); }, &TimelineViewDelegate::isPermitCut},
    {"Paste", QKeySequence::Paste, [](TimelineViewDelegate& d) { d.pasteClips(); },
     &TimelineViewDelegate::isPermitPaste},
    {"Select All", QKeySequence::SelectAll, [](TimelineViewDelegate& d) { d.selectAllClips(); },
     &TimelineViewDelegate::isPermitSelectAll},
    {"Delete", QKeySequence::Delete, [](TimelineViewDelegate& d) { d.deleteFocusClips(); },
     &TimelineViewDelegate::isPermitDelete},
};

// "DraggingRectColor" is a grey level; white when the setting is missing.
QColor rubberBandColor()
{
    return AppSettingGrey(QStringLiteral("DraggingRectColor")).value_or(QColor(Qt::white));
}

}  // namespace

TimelineView::TimelineView(QWidget* parent) : QWidget(parent), _seekPositionView(new SeekTimePositionView(this))
{
    // Without tracking, Qt sends moves only while a button is down, and the hover code that sets
    // cursors and drag types would not run.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Three pixels wide from -1, so its middle column stands on pixel 0. Hence the line's track
    // pixel is its x plus 1.
    _seekPositionView->setGeometry(-1, 0, 3, height());
    _timerScrollTimelineView.setInterval(kAutoScrollInterval);
    connect(&_timerScrollTimelineView, &QTimer::timeout, this, &TimelineView::timerToAutoScrollTimelineView);
    for (const EditCommandEntry& entry : kEditCommands) {
        auto* action = new QAction(platform::LocalizedString(QString::fromLatin1(entry.title)), this);
        action->setShortcut(entry.key);
        // The shortcuts work only while this view or a child of it has the keyboard focus, so Copy
        // or Delete elsewhere in the window is left alone.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The size before the append is this action's index, which equals its entry's place in
        // kEditCommands.
        const auto command = static_cast<EditCommand>(_editActions.size());
        connect(action, &QAction::triggered, this, [this, command] { runEditCommand(command); });
        addAction(action);
        _editActions.append(action);
    }
}

TimelineView::~TimelineView()
{
    // A press still running holds the mouse grab and perhaps an application-wide cursor, and both
    // would outlast the view.
    cancelMouseGesture();
}

template <typename View>
void TimelineView::replaceViews(QList<View*>& current, const QList<View*>& next)
{
    // Views found in both lists are kept as they are; only those absent from `next` are given up.
    // `current` is overwritten after the loop, since the loop walks it.
    const QSet<View*> kept(next.cbegin(), next.cend());
    for (View* view : std::as_const(current)) {
        if (!kept.contains(view))
            discardView(view);
    }
    current = next;
}

void TimelineView::discardView(QWidget* view)
{
    // A view can be replaced while one of its own mouse handlers is running, for instance by an
    // edit that rebuilds the clips. During a gesture it is therefore only set aside, and
    // endGesture discards it.
    if (!_isGestureActive) {
        ViewTree::discard(view);
        return;
    }
    ViewTree::setAside(*view);
    _viewsLeftDuringGesture.append(view);
}

void TimelineView::setArrTrackViews(const QList<TrackView*>& rows)
{
    // Old rows go before the new ones are adopted. A row present in both lists passes through
    // adopt again.
    replaceViews(_arrTrackViews, rows);
    for (TrackView* row : rows)
        ViewTree::adopt(*this, *row);
}

void TimelineView::setArrClipViews(const QList<ClipView*>& clipViews)
{
    // Taken before the lists are exchanged, to notice a change between empty and not empty.
    const bool wasEmpty = _arrClipViews.isEmpty();
    replaceViews(_arrClipViews, clipViews);
    if (_arrClipViews.isEmpty() != wasEmpty)
        update();  // the empty timeline's hint comes or goes
}

int TimelineView::caluTimelineHeightWithTrackViews() const
{
    // Starts at 1 for the pixel stackRows leaves free. Two rows of 50 give 1 + 52 + 52 = 105.
    // Hidden rows take no room.
    int height = 1;
    for (const TrackView* row : _arrTrackViews) {
        if (!ViewTree::isHiddenView(*row))
            height += row->height() + kSeparatorHeight;
    }
    return height;
}

template <typename PlaceSeparator>
void TimelineView::stackRows(PlaceSeparator placeSeparator)
{
    const int viewHeight = height();
    // y counts from the bottom edge, and the first row comes out topmost. In a view 105 high, a
    // first row of 50 gets y 54, flipped to top 1; its separator gets 52, flipped to 51; a second
    // row of 50 gets top 53.
    int y = viewHeight - 1;
    int shown = 0;
    for (TrackView* row : std::as_const(_arrTrackViews)) {
        if (ViewTree::isHiddenView(*row))
            continue;
        y -= row->height();
        row->setGeometry(YFlip::rect(QRect(0, y, width(), row->height()), viewHeight));
        y -= kSeparatorHeight;
        // `shown` counts visible rows only, so separator numbers have no gaps when a row between
        // others is hidden.
        placeSeparator(shown++, YFlip::rect(QRect(0, y, width(), kSeparatorHeight), viewHeight));
    }
}

void TimelineView::flushViews()
{
    placeRows();
    // Everything is drawn again, the clip views too: what they show may have changed in the
    // model without any of their own values changing (a clip's sound muted).
    update();
}

void TimelineView::placeRows()
{
    const int needed = caluTimelineHeightWithTrackViews();
    // The resize comes before stackRows, which places rows by height(). If the minimum height is
    // the larger, the spare room is left below the last row.
    resize(width(), std::max(_minHeight, needed));
    _seekPositionView->resize(_seekPositionView->width(), height());
    int separators = 0;
    stackRows([this, &separators](int index, const QRect& frame) {
        separators = index + 1;
        // Separators of earlier layouts are used again by number; one is made only when there are
        // more visible rows than before.
        if (index < _arrSeprateLineViews.size()) {
            _arrSeprateLineViews[index]->setGeometry(frame);
            return;
        }
        auto* separator = new LineSeprateView(this);
        separator->setSliceName(QStringLiteral("timeline_lineseprate"));
        separator->setGeometry(frame);
        // A child made after its parent was shown stays hidden until shown explicitly.
        separator->show();
        _arrSeprateLineViews.append(separator);
    });
    // Fewer visible rows than last time leave separators over at the end of the list.
    while (_arrSeprateLineViews.size() > separators)
        ViewTree::discard(_arrSeprateLineViews.takeLast());
    // New separators are stacked on top of older siblings, so the playhead line is raised once
    // they all exist.
    _seekPositionView->raise();
}

void TimelineView::sortTrackViewsFrameSize()
{
    // Widths only: each row keeps its place and height, so no new stacking is needed.
    for (TrackView* row : std::as_const(_arrTrackViews))
        row->resize(width(), row->height());
    for (LineSeprateView* separator : std::as_const(_arrSeprateLineViews))
        separator->resize(width(), separator->height());
}

void TimelineView::sortTrackViewsFrameWithTimelineViewSize()
{
    // Places rows for the view's present size without changing that size. No separator is made or
    // dropped here, unlike in placeRows.
    stackRows([this](int index, const QRect& frame) {
        if (index < _arrSeprateLineViews.size())
            _arrSeprateLineViews[index]->setGeometry(frame);
    });
    update();
    _seekPositionView->resize(_seekPositionView->width(), height());
}

void TimelineView::sortClipViewToAboveAllClipViews(ClipView* clipView)
{
    if (!clipView)
        return;
    clipView->raise();
    // Raising puts the clip over the drag ghosts too, so it goes back under the first one.
    // Stacking order exists only between siblings, hence the test of the parents.
    if (!_arrDragfligViews.isEmpty() && _arrDragfligViews.first()->parentWidget() == clipView->parentWidget())
        clipView->stackUnder(_arrDragfligViews.first());
}

TrackView* TimelineView::recordRow() const
{
    const auto found = std::find_if(_arrTrackViews.begin(), _arrTrackViews.end(),
                                    [](const TrackView* row) { return row->trackType() == TrackType::Record; });
    return found == _arrTrackViews.end() ? nullptr : *found;
}

void TimelineView::startAudioRecord()
{
    // Ghosts left from before go first: the recording bar must be alone in the list, since
    // audioRecordProcessChanging sets the width of all ghosts in it.
    removeDraggingFlagViews();
    auto* bar = new DragFlagView(this);
    bar->setDragFlagType(DragFlagView::RecordFlag);
    bar->setTrackType(TrackType::Audio);
    _arrDragfligViews.append(bar);

    TrackView* row = recordRow();
    // A hidden record row has no place in the layout yet. The delegate lays the rows out again,
    // and only then are the row's y and height read for the bar.
    if (row && ViewTree::isHiddenView(*row) && _delegate) {
        row->show();
        _delegate->showTimelineNotReloadDates();
    }
    const int x = _seekPositionView->x() + 1;
    // Starts with no width at the playhead; audioRecordProcessChanging widens it to the right.
    bar->setGeometry(x, row ? row->y() : 0, 0, row ? row->height() : 0);
    bar->show();
    if (row)
        scrollRowIntoView(*row);
}

// Rows above the shown part come in with their top at its top, rows that reach below it with
// their bottom at its bottom.
void TimelineView::scrollRowIntoView(const TrackView& row)
{
    const int viewHeight = height();
    // In flipped coordinates y() is the lower edge on screen. With 200 pixels shown from 100 up, a
    // row at 40 brings the shown part to 40, and a row 50 high at 320 brings it to 320 + 50 - 200
    // = 170.
    QRect shown = YFlip::rect(VisibleArea::of(*this), viewHeight);
    const QRect frame = YFlip::rect(row.geometry(), viewHeight);
    if (shown.y() > frame.y())
        shown.moveTop(frame.y());
    if (frame.y() > shown.y() + shown.height())
        shown.moveTop(frame.y() + frame.height() - shown.height());
    VisibleArea::scrollToShow(*this, YFlip::rect(shown, viewHeight));
}

void TimelineView::audioRecordProcessChanging(int width)
{
    for (DragFlagView* ghost : std::as_const(_arrDragfligViews)) {
        ghost->resize(width, ghost->height());
        ghost->raise();
    }
}

void TimelineView::audioRecordFinished()
{
    removeDraggingFlagViews();
}

void TimelineView::removeDraggingFlagViews()
{
    for (DragFlagView* ghost : std::as_const(_arrDragfligViews)) {
        // The ghost is asked for its attached view while it still exists, so it is discarded
        // second.
        ViewTree::discard(ghost->attachedView());
        ViewTree::discard(ghost);
    }
    _arrDragfligViews.clear();
    // Rows that a resource drag made visible are tidied once no ghost stands on them.
    if (_dropTarget.hasShownRows())
        _dropTarget.tidyRowsAfterDrag();
    update();
}

void TimelineView::setDraggingRect(const QRect& rect)
{
    _draggingRect = rect;
    update();
}

void TimelineView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPixmap background = TimelineSlices::slice(painter, QStringLiteral("timeline_background"));
    if (!background.isNull())
        drawImage9PartInVisibleRectOfViewBounds(painter, background, event->rect(), rect());
    drawRubberBand(painter);
    drawEmptyTimelineHint(painter);
}

void TimelineView::drawRubberBand(QPainter& painter) const
{
    if (_draggingRect.isEmpty())
        return;
    QPen pen(rubberBandColor(), 1.0);
    pen.setDashPattern({3.0, 3.0});
    pen.setDashOffset(0.0);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards puts the one-pixel pen on pixel centres: a band 20 wide at 0 is drawn
    // from 0.5 to 19.5 and stays sharp and inside its rectangle.
    painter.drawRect(QRectF(_draggingRect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

// The hint stands at the top left of an empty timeline, while no ghost shows either.
void TimelineView::drawEmptyTimelineHint(QPainter& painter) const
{
    if (!_arrClipViews.isEmpty() || !_arrDragfligViews.isEmpty())
        return;
    const QPixmap hint = TimelineSlices::slice(painter, QStringLiteral("Drag_In_Timeline_Normal"));
    if (hint.isNull())
        return;
    const QSize size = hint.deviceIndependentSize().toSize();
    // Measured from the bottom and flipped below: in a view 300 high a hint of 40 gets y 259,
    // which is one pixel under the top edge.
    const QRect target(0, height() - size.height() - 1, size.width(), size.height());
    painter.drawPixmap(YFlip::rect(target, height()), hint);
}

void TimelineView::moveEvent(QMoveEvent*)
{
    // Scrolling moves this view inside its viewport, so a move event serves as the scroll notice.
    if (_delegate)
        _delegate->timelineViewScrolled(VisibleArea::of(*this));
}

// ---- mouse and keys -------------------------------------------------------------------------

bool TimelineView::canOperation() const
{
    // Without a delegate the view accepts input.
    return !_delegate || _delegate->isAcceptKeyDown();
}

bool TimelineView::isTransFocus(const ClipView* view)
{
    const auto* video = qobject_cast<const VideoClipView*>(view);
    return video && video->transitionViewIsFocus();
}

QList<ClipView*> TimelineView::candidates() const
{
    QList<ClipView*> views = _arrClipViews;
    // Selected views come first, so where clips overlap the selected one gets the mouse first. The
    // stable partition keeps the list's order within both groups, and it works on a copy.
    std::stable_partition(views.begin(), views.end(), [](const ClipView* view) { return view->focus(); });
    return views;
}

QRect TimelineView::frameInView(const ClipView& view) const
{
    const QWidget* row = view.parentWidget();
    // A clip view normally sits in a row, and its position counts from that row. While a move has
    // taken it off its row, its geometry is used as it is.
    return row && row->parentWidget() == this ? view.geometry().translated(row->pos()) : view.geometry();
}

QPoint TimelineView::pointInClipView(const ClipView& view, const QPointF& point) const
{
    // The pressed view keeps the origin it had at the press, so its own movement does not feed
    // back into the drag. Pressed at 150 with its origin at 100 gives 50; dragged to 170 it gives
    // 70, even if the view has moved meanwhile.
    const QPoint origin = &view == _mouseDownClipView ? _mouseDownClipOrigin : frameInView(view).topLeft();
    return {whole(point.x() - origin.x()), whole(point.y() - origin.y())};
}

void TimelineView::notePointer(const QPointF& point)
{
    // Kept in screen coordinates, because scrolling shifts this view under a pointer that stands
    // still.
    _pointerGlobal = mapToGlobal(point);
}

QPointF TimelineView::pointerInWindow() const
{
    return window()->mapFromGlobal(_pointerGlobal);
}

void TimelineView::setGestureCursor(const QCursor& cursor)
{
    // Qt keeps override cursors on a stack. The gesture pushes one and then changes it in place,
    // so the single restore at the end is enough.
    if (_hasGestureCursor) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        _hasGestureCursor = true;
    }
}

void TimelineView::restoreGestureCursor()
{
    if (_hasGestureCursor) {
        QGuiApplication::restoreOverrideCursor();
        _hasGestureCursor = false;
    }
}

// The press owns the mouse until it ends: Qt would stop sending the drag to the track area
// once the pressed clip view is hidden, and a move takes that view off its row.
void TimelineView::beginGesture()
{
    _isGestureActive = true;
    grabMouse();
    setFocus(Qt::MouseFocusReason);
}

void TimelineView::endGesture()
{
    if (!_isGestureActive)
        return;
    // Cleared first: a nested cancelMouseGesture, such as one from a focus or hide event, then
    // returns at once, and discardView no longer sets views aside.
    _isGestureActive = false;
    stopAutoScroll();
    // A finished drop may have ended the move already through clipViewsMovingDidEnded; after a
    // cancel the ghosts are still here.
    if (_moveGhosts.isMoving()) {
        _moveGhosts.end();
        removeDraggingFlagViews();
    }
    _isMouseDownOnClip = false;
    _mouseDownClipView = nullptr;
    restoreGestureCursor();
    // Another widget may have taken the grab meanwhile, and that one is not to be released.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    // The list is emptied before the views go, so nothing that happens during the discards can
    // meet them again. The pointers are guarded, as a view may have been destroyed already.
    const QList<QPointer<QWidget>> left = std::exchange(_viewsLeftDuringGesture, {});
    for (const QPointer<QWidget>& view : left)
        ViewTree::discard(view);
}

void TimelineView::cancelMouseGesture()
{
    if (!_isGestureActive)
        return;
    stopAutoScroll();
    // The pressed view is told while it is still known, for endGesture forgets it. The delegate
    // hears last, when the gesture's state has been cleared.
    if (_mouseDownClipView)
        _mouseDownClipView->cancelMouseAction();
    setDraggingRect({});
    endGesture();
    if (_delegate)
        _delegate->mouseGestureCancelled();
}

void TimelineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && canOperation() && !_isGestureActive) {
        event->accept();  // the context click comes with the release
        return;
    }
    // A second press during a gesture starts nothing; the first button's gesture goes on.
    if (event->button() != Qt::LeftButton || !canOperation() || _isGestureActive) {
        QWidget::mousePressEvent(event);
        return;
    }
    notePointer(event->position());
    mouseDown(event->position(), 1, event->modifiers());
}

void TimelineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !canOperation() || _isGestureActive) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    notePointer(event->position());
    // Qt sends this in place of the second press, so it runs the same path with a count of 2.
    mouseDown(event->position(), 2, event->modifiers());
}

void TimelineView::mouseDown(const QPointF& point, int clickCount, Qt::KeyboardModifiers modifiers)
{
    _mouseDownPoint = point;
    if (!HitTest::holds(rect(), point))
        return;
    beginGesture();
    ClipView* taken = nullptr;
    for (ClipView* candidate : candidates()) {
        // Each view decides for itself whether the point is its own, and the first to say yes ends
        // the search. mouseDownAction can change the selection, which is why the loop runs over a
        // copy of the list.
        if (candidate->mouseDownAction(pointInClipView(*candidate, point), clickCount, modifiers)) {
            taken = candidate;
            break;
        }
    }
    if (taken && clickCount > 1) {
        // Ended here, the coming release finds no gesture and is passed on to QWidget.
        endGesture();  // the clip view handled the double click
        return;
    }
    if (!taken) {
        // On empty space the gesture stays active with no clip marked, which makes the following
        // drag draw the rubber band.
        if (_delegate) {
            _delegate->resetAllFocusClipViews();
            _delegate->focusChangedToTimelineView();
        }
        return;
    }
    _isMouseDownOnClip = true;
    _mouseDownClipView = taken;
    // From now on pointInClipView measures this view from here, so it is set before the call
    // below.
    _mouseDownClipOrigin = frameInView(*taken).topLeft();
    // Hovering gives a drag type only to selected clips, so one selected by this very press may
    // have none. The press point is handed over as a hover to settle it before the drag begins.
    if (taken->dragType() == ClipView::NoDrag)
        taken->mouseMovedAction(pointInClipView(*taken, point));
}

void TimelineView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (_isGestureActive) {
        // A drag without the button, or while another widget holds the mouse, lost its release.
        if (!(event->buttons() & Qt::LeftButton) || (QWidget::mouseGrabber() && QWidget::mouseGrabber() != this)) {
            cancelMouseGesture();
            return;
        }
        notePointer(point);
        mouseDraggedAcction(point);
        return;
    }
    if (event->buttons() == Qt::NoButton && canOperation() && HitTest::holds(rect(), point))
        mouseMovedAction(point);
    else
        QWidget::mouseMoveEvent(event);
}

void TimelineView::mouseDraggedAcction(const QPointF& point)
{
    // As a scroll view does for a drag: the shown part follows a pointer that left it.
    const QPoint inside(std::clamp(whole(point.x()), 0, std::max(0, width() - 1)),
                        std::clamp(whole(point.y()), 0, std::max(0, height() - 1)));
    VisibleArea::scrollToShow(*this, QRect(inside, QSize(1, 1)));
    // The scroll above may have moved this view, which makes `point` out of date; the screen
    // position is converted anew.
    _curMousePoint = mapFromGlobal(_pointerGlobal);
    if (_isMouseDownOnClip) {
        // The pressed view can be forgotten in mid-gesture, as clipViewsMovingDidEnded does. The
        // drag then does nothing, rather than turn into a rubber band.
        if (_mouseDownClipView)
            _mouseDownClipView->mouseDraggedAction(pointInClipView(*_mouseDownClipView, _curMousePoint));
        return;
    }
    setCursor(Qt::ArrowCursor);
    const QPointF start = _mouseDownPoint;
    const QPointF end = _curMousePoint;
    // Minimum and absolute difference give a valid rectangle for a drag in any direction: from
    // 200, 80 to 120, 50 it is 80 by 30 at 120, 50.
    const QRect band(whole(std::min(start.x(), end.x())), whole(std::min(start.y(), end.y())),
                     std::abs(whole(end.x() - start.x())), std::abs(whole(end.y() - start.y())));
    if (_delegate) {
        // Each view is set either way, so a clip the band no longer touches loses its selection
        // again.
        for (ClipView* view : std::as_const(_arrClipViews))
            _delegate->setViewNotResetPreFocusViews(view, frameInView(*view).intersects(band));
    }
    setDraggingRect(band);
}

void TimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && !_isGestureActive) {
        if (canOperation())
            rightMouseUp(event->position(), event->globalPosition().toPoint());
        else
            QWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton || !_isGestureActive) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    notePointer(event->position());
    mouseUpAcction(event->position());
}

void TimelineView::mouseUpAcction(const QPointF& point)
{
    if (_moveGhosts.isMoving()) {
        // Dropped inside the view the clips move; dragged out of it they are deleted.
        stopAutoScroll();
        // The drag's own point is tested, not the release point, because snapping and auto-scroll
        // may have changed it; it is the point the ghosts were placed by.
        if (_delegate && HitTest::holds(rect(), _curMousePoint))
            _delegate->clipViewsMovingDidEnded();
        else if (_delegate)
            _delegate->clipViewsMovingToDeleteFocusClips();
    } else if (_isMouseDownOnClip) {
        if (_mouseDownClipView)
            _mouseDownClipView->mouseUpAction(pointInClipView(*_mouseDownClipView, point));
    } else {
        setDraggingRect({});
    }
    _isMouseDownOnClip = false;
    update();
    // Last, since the branches above still need the pressed view and the ghosts.
    endGesture();
}

void TimelineView::mouseMovedAction(const QPointF& point)
{
    // While ghosts or dragged resources are shown, hovering must not change cursors or drag types.
    if (!_arrDragfligViews.isEmpty() || !_dropTarget.draggingResources().isEmpty())
        return;
    bool taken = false;
    for (ClipView* candidate : candidates()) {
        // Only a clip that is selected, or whose transition is, answers to hovering, and only the
        // first one hit. The others are set to NoDrag, so a drag type from an earlier hover does
        // not linger.
        if (!taken && HitTest::holds(frameInView(*candidate), point)
            && (candidate->focus() || isTransFocus(candidate))) {
            candidate->mouseMovedAction(pointInClipView(*candidate, point));
            taken = true;
        } else {
            candidate->setDragType(ClipView::NoDrag);
        }
    }
    if (!taken)
        setCursor(Qt::ArrowCursor);
}

void TimelineView::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void TimelineView::rightMouseUp(const QPointF& point, const QPoint& screenPoint)
{
    for (ClipView* candidate : candidates()) {
        // Tested by frame here, selected views first. A click on no clip asks for the menu with a
        // null view.
        if (HitTest::holds(frameInView(*candidate), point)) {
            candidate->rightMouseUp(pointInClipView(*candidate, point), screenPoint);
            return;
        }
    }
    if (_delegate)
        _delegate->menuForClipView(nullptr, screenPoint);
}

void TimelineView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && _isGestureActive) {
        cancelMouseGesture();
        return;
    }
    // Backspace deletes as well; the edit action covers only the platform's standard Delete
    // shortcut. A deletion not permitted goes on to QWidget.
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (deleteKey && canOperation() && _delegate && _delegate->isPermitDelete()) {
        _delegate->deleteFocusClips();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimelineView::focusOutEvent(QFocusEvent* event)
{
    // Escape reaches the gesture only while this view has the keyboard focus, so losing the focus
    // ends it.
    cancelMouseGesture();
    QWidget::focusOutEvent(event);
}

void TimelineView::hideEvent(QHideEvent* event)
{
    cancelMouseGesture();
    QWidget::hideEvent(event);
}

bool TimelineView::event(QEvent* event)
{
    switch (event->type()) {
    // A release made over another window might not arrive here, so the gesture does not outlive
    // the window's activity.
    case QEvent::WindowDeactivate: cancelMouseGesture(); break;
    case QEvent::ShortcutOverride:
        updateEditActions();  // before the shortcut map looks at them
        break;
    default: break;
    }
    return QWidget::event(event);
}

// ---- edit commands --------------------------------------------------------------------------

QAction* TimelineView::editAction(EditCommand command) const
{
    return _editActions.value(static_cast<int>(command));
}

bool TimelineView::validateUserInterfaceItem(const QAction* action) const
{
    // An action not in the list gives -1 and is refused, as is everything without a delegate.
    const qsizetype index = _editActions.indexOf(action);
    return _delegate && index >= 0 && (_delegate->*kEditCommands[index].isPermitted)();
}

void TimelineView::updateEditActions()
{
    for (QAction* action : std::as_const(_editActions))
        action->setEnabled(validateUserInterfaceItem(action));
}

void TimelineView::runEditCommand(EditCommand command)
{
    // Asked again at the moment of running, since the permission may have changed after the action
    // was enabled. A yes also means that the delegate used below exists.
    if (validateUserInterfaceItem(editAction(command)))
        kEditCommands[static_cast<int>(command)].run(*_delegate);
}

// ---- moves ----------------------------------------------------------------------------------

void TimelineView::clipViewsMoving()
{
    // Ghosts are placed for the present point first; then the pointer's position decides whether
    // auto-scroll starts or stops.
    _moveGhosts.flushDraggingMovingClipViews();
    timelineViewScroll();
}

void TimelineView::clipViewsMovingDidEnded()
{
    // With the move ended here, endGesture later finds nothing moving and does not remove the
    // ghosts twice.
    _moveGhosts.end();
    removeDraggingFlagViews();
    _mouseDownClipView = nullptr;
    restoreGestureCursor();
}

int TimelineView::dragViewMoveOffsetDistance() const
{
    const int distance = whole(_curMousePoint.x() - _mouseDownPoint.x());
    const std::optional<int> step = _delegate ? _delegate->minMovingOffsetDistance() : std::nullopt;
    // With a step of 10, a pull of 47 pixels counts as 40 and one of -47 as -40. Without a
    // positive step the plain distance holds.
    return step && *step > 0 ? onStep(distance, *step) : distance;
}

void TimelineView::sortCurrentDraggingPoint()
{
    const std::optional<int> step = _delegate ? _delegate->minMovingOffsetDistance() : std::nullopt;
    if (!step || *step <= 0)
        return;
    // The press point goes on the grid as well, so that the distance between two grid points is a
    // whole number of steps.
    _mouseDownPoint.setX(onStep(whole(_mouseDownPoint.x()), *step));
    const int leftLimit = _moveGhosts.minMouseMoveOffset();
    // Applies to moved clips, not to resources dragged in. With the press at 300 and a limit of
    // -120, the point stops at 180.
    if (draggingType() == ResourceDropTarget::NoDrag && _curMousePoint.x() - _mouseDownPoint.x() < leftLimit)
        _curMousePoint.setX(_mouseDownPoint.x() + leftLimit);
    // An edge within reach wins over the grid; only without one is the point put on a step.
    if (!snapToClipEdges(std::max(*step, kMinSnapDistance)))
        _curMousePoint.setX(onStep(whole(_curMousePoint.x()), *step));
}

// The first ghost edge (ghosts in order, clip views in order, left edges before right ones)
// within `reach` of an edge of a clip view other than the pressed one lands on that edge.
bool TimelineView::snapToClipEdges(int reach)
{
    const int distance = dragViewMoveOffsetDistance();
    for (const DragFlagView* ghost : std::as_const(_arrDragfligViews)) {
        const int origin = ghost->orignPoint().x();
        const int ghostWidth = ghost->width();
        const int left = origin + distance;
        for (const ClipView* view : std::as_const(_arrClipViews)) {
            // The pressed clip's own view is left out, or a short move would snap back to where it
            // began.
            if (view == _mouseDownClipView)
                continue;
            // Rows start at x 0, so an x inside a row can be compared with the ghosts' x directly.
            const int start = view->x();
            const int end = start + view->width();
            int shift = 0;
            // A ghost from 100, 50 wide and pulled by 42, ends at 192. A clip starting at 200 is 8
            // away from that end, within a reach of 10, so the shift becomes 200 - 50 - 100 = 50
            // and the two edges meet.
            if (std::abs(start - left) <= reach)
                shift = start - origin;
            else if (std::abs(start - left - ghostWidth) <= reach)
                shift = start - ghostWidth - origin;
            else if (std::abs(end - left) <= reach)
                shift = end - origin;
            else if (std::abs(end - left - ghostWidth) <= reach)
                shift = end - origin - ghostWidth;
            else
                continue;
            // The point is changed, not the ghost: later distance sums start from it and so give
            // the snapped place.
            _curMousePoint.setX(_mouseDownPoint.x() + shift);
            return true;
        }
    }
    return false;
}

// ---- auto-scroll ----------------------------------------------------------------------------

void TimelineView::timelineViewScroll()
{
    const std::optional<AutoScrollZone::Step> step = AutoScrollZone::at(
        window()->size(), pointerInWindow(), VisibleArea::viewportInWindow(*this), VisibleArea::of(*this), size());
    if (!step) {
        stopAutoScroll();
        return;
    }
    _scrollSpeed = step->speed;
    _scrollDirection = step->direction;
    // Starting a running timer would begin its interval again, and steady pointer moves could then
    // keep it from firing.
    if (!_timerScrollTimelineView.isActive())
        _timerScrollTimelineView.start();
}

void TimelineView::stopAutoScroll()
{
    _timerScrollTimelineView.stop();
    // No direction: a tick that still arrives leaves through the default case.
    _scrollDirection = -1;
}

void TimelineView::timerToAutoScrollTimelineView()
{
    QRect shown = VisibleArea::of(*this);
    QPointF point = _curMousePoint;
    // Up and down are measured from the bottom edge, as the zones are.
    const int viewHeight = height();
    QRect shownFromBottom = YFlip::rect(shown, viewHeight);
    QPointF pointFromBottom = YFlip::point(point, viewHeight);
    switch (_scrollDirection) {
    case AutoScrollZone::Left:
    case AutoScrollZone::Right: {
        const int step = _scrollDirection == AutoScrollZone::Left ? -_scrollSpeed : _scrollSpeed;
        shown.translate(step, 0);
        // The pointer rests on screen while the content slides under it, so its place in the view
        // shifts by the same step: scrolling right by 20 turns 500 into 520. It stays within the
        // view's width.
        point.setX(std::clamp<qreal>(point.x() + step, 0, width()));
        break;
    }
    case AutoScrollZone::Up:
    case AutoScrollZone::Down: {
        // Counted from the bottom, up is the positive direction, the opposite of widget
        // coordinates.
        const int step = _scrollDirection == AutoScrollZone::Up ? _scrollSpeed : -_scrollSpeed;
        shownFromBottom.translate(0, step);
        pointFromBottom.setY(std::clamp<qreal>(pointFromBottom.y() + step, 0, viewHeight));
        shown = YFlip::rect(shownFromBottom, viewHeight);
        point = YFlip::point(pointFromBottom, viewHeight);
        break;
    }
    default: return;
    }
    // Stored before the ghosts are placed below, because they follow this point and no mouse event
    // comes while the pointer rests.
    _curMousePoint = point;
    VisibleArea::scrollTo(*this, shown.topLeft());
    // The same timer serves resources dragged in and clips being moved; dragged resources are
    // asked for first, since both may have ghosts in the list.
    if (!_dropTarget.draggingResources().isEmpty())
        _dropTarget.flushDraggingResViews();
    else if (!_arrDragfligViews.isEmpty())
        _moveGhosts.flushDraggingMovingClipViews();
    // Where the view can scroll no further that way, the zone no longer holds.
    timelineViewScroll();
}

// ---- dropping -------------------------------------------------------------------------------

namespace {

void answerDrag(QDropEvent* event, bool accepted)
{
    // Only a copy is ever accepted, so the source is not told to remove what it gave. A source
    // that does not offer copying is refused, even if the target would take the data.
    if (accepted && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace

void TimelineView::dragEnterEvent(QDragEnterEvent* event)
{
    // Mouse moves do not arrive during a drag and drop, so the pointer that auto-scroll reads is
    // noted from the drag's own events.
    notePointer(event->position());
    answerDrag(event, _dropTarget.draggingEntered(event->mimeData(), event->position()));
}

void TimelineView::dragMoveEvent(QDragMoveEvent* event)
{
    notePointer(event->position());
    answerDrag(event, _dropTarget.draggingUpdated(event->mimeData(), event->position()));
}

void TimelineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    _dropTarget.draggingExited();
    QWidget::dragLeaveEvent(event);
}

void TimelineView::dropEvent(QDropEvent* event)
{
    notePointer(event->position());
    // The target does its work before the answer is given, so a source that offers no copy is
    // answered with a refusal after the drop was handled.
    answerDrag(event, _dropTarget.performDragOperation(event->mimeData(), event->position()));
}
