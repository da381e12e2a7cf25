// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/ClipMoveGhosts.h"
#include "timeline/ResourceDropTarget.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

class ClipView;
class DragFlagView;
class LineSeprateView;
class QAction;
class SeekTimePositionView;
class TimelineViewDelegate;
class TrackView;

// The track area: the document of the timeline's scroll area. It stacks the rows (TrackView)
// from the top in the order its controller gives them, each followed by a 2-pixel separator,
// keeps the playhead line above them and shows ghost boxes while clips or resources are moved
// or dropped and while a voice-over is recorded. The clip views are children of their rows;
// the track area keeps the list of all of them. It owns no model data and no time scale: the
// controller sets its width and converts between time and pixels.
//
// It also runs the timeline's mouse and keys. A left press goes to the first clip view that
// takes it (selected ones are asked first), which then gets the drag and the release; a press
// on empty space clears the selection and drags a rubber band. Moves of the selected clips
// show as ghost boxes (ClipMoveGhosts), and files and library resources may be dropped on the
// rows (ResourceDropTarget). Near the scroll area's edges a drag scrolls the view. Every press
// ends exactly once: with its release, or with a cancel that the delegate hears of. While a
// press lasts, views taken off the track area stay alive (hidden) until it ends.
class TimelineView : public QWidget {
    Q_OBJECT
public:
    // The edit commands, each a QAction of the view with its standard shortcut.
    enum class EditCommand { Copy, Cut, Paste, SelectAll, Delete };

    explicit TimelineView(QWidget* parent = nullptr);
    ~TimelineView() override;

    // Not owned; may be null. A delegate that goes before the track area sets it to null first
    // (destroying the track area during a press tells the delegate).
    TimelineViewDelegate* delegate() const { return _delegate; }
    void setDelegate(TimelineViewDelegate* delegate) { _delegate = delegate; }

    // Smallest height of the view (the controller sets it from its scroll area).
    int minHeight() const { return _minHeight; }
    void setMinHeight(int height) { _minHeight = height; }

    // The rows, first row at the top. The view owns the rows and clip views it is handed:
    // handing over a list takes the views of the previous list that are not in the new one off
    // the screen and deletes them (an empty list takes them all away). A row hidden with
    // hide() takes no room.
    QList<TrackView*> arrTrackViews() const { return _arrTrackViews; }
    void setArrTrackViews(const QList<TrackView*>& rows);
    // Every clip view of every row.
    QList<ClipView*> arrClipViews() const { return _arrClipViews; }
    void setArrClipViews(const QList<ClipView*>& clipViews);

    // Full layout after the rows changed: the shown rows stacked from the top, 1 pixel below
    // the top edge, each with a separator below it; the view as tall as they need (at least
    // minHeight()); the playhead line over the whole height and above the rows.
    void placeRows();
    // placeRows(), and all of it drawn again.
    void flushViews();
    // The height the shown rows need: 1 plus each row's height plus 2.
    int caluTimelineHeightWithTrackViews() const;
    // After a zoom change: every row and separator takes the view's width.
    void sortTrackViewsFrameSize();
    // After the window changed size: the rows re-stacked from the top with their separators.
    void sortTrackViewsFrameWithTimelineViewSize();
    // Puts the clip view above its siblings (under the first ghost, when that is a sibling).
    void sortClipViewToAboveAllClipViews(ClipView* clipView);

    // The voice-recording bar: started at the playhead on the record row (showing that row
    // when it is hidden and scrolling it into view), widened to `width` pixels as the
    // recording grows, and removed at the end.
    void startAudioRecord();
    void audioRecordProcessChanging(int width);
    void audioRecordFinished();

    // The ghost boxes of the gesture in progress; removeDraggingFlagViews takes them (and
    // their attached ghosts) away.
    QList<DragFlagView*> dragFlagViews() const { return _arrDragfligViews; }
    void removeDraggingFlagViews();

    // The rubber band, drawn dashed; an empty rectangle when there is none.
    QRect draggingRect() const { return _draggingRect; }
    void setDraggingRect(const QRect& rect);

    SeekTimePositionView* seekPositionView() const { return _seekPositionView; }

    // ---- mouse and keys --------------------------------------------------------------------

    // False while the delegate says the timeline takes no mouse or key work.
    bool canOperation() const;
    // Hover at `point` (view coordinates), from the view's own mouse moves and from the
    // controller, which hands on what the clip views report: the first clip view under the
    // point that is selected (or whose transition is) gets it, the others forget their drag
    // type. Nothing while ghosts or dragged resources show.
    void mouseMovedAction(const QPointF& point);
    // A video clip view whose transition is selected.
    static bool isTransFocus(const ClipView* view);

    // The edit commands (copy, cut, paste, select all, delete): each runs the delegate's command
    // when validateUserInterfaceItem allows it. The actions' enabled states are brought up to
    // date before a shortcut is matched and by updateEditActions (for menus that show them).
    QAction* editAction(EditCommand command) const;
    bool validateUserInterfaceItem(const QAction* action) const;
    void updateEditActions();
    void runEditCommand(EditCommand command);

    // A press is under way (from the press to its release or cancel).
    bool isMouseGestureActive() const { return _isGestureActive; }
    bool isMouseDownOnClip() const { return _isMouseDownOnClip; }
    ClipView* mouseDownClipView() const { return _mouseDownClipView; }
    QPointF mouseDownPoint() const { return _mouseDownPoint; }
    QPointF curMousePoint() const { return _curMousePoint; }
    // Ends the press under way without its release (see TimelineViewDelegate).
    void cancelMouseGesture();

    // ---- moving the selected clips (called by the controller) ------------------------------

    // The first drag step of a move, while the clip views are still those of the unchanged
    // timeline: a ghost for every selected clip view.
    void clipViewMovingDidStarted() { _moveGhosts.clipViewMovingDidStarted(); }
    // Every drag step of a move: the ghosts follow the pointer; the view scrolls near its edges.
    void clipViewsMoving();
    // The time moved by the ghosts of other tracks and by the main-track ghosts, and the
    // picture-in-picture row offset, read by the controller at the release.
    qint64 dragViewMoveOffsetDistanceTime() { return _moveGhosts.dragViewMoveOffsetDistanceTime(); }
    qint64 dragVideoClipViewMoveOffsetDistanceTime() { return _moveGhosts.dragVideoClipViewMoveOffsetDistanceTime(); }
    int offSetPIPTrack() const { return _moveGhosts.offSetPIPTrack(); }
    // The controller applied the move: the ghosts go and the pressed clip view is let go.
    void clipViewsMovingDidEnded();
    ClipMoveGhosts& moveGhosts() { return _moveGhosts; }

    // The drag's distance, the pointer's from the press, in whole steps toward zero.
    int dragViewMoveOffsetDistance() const;
    // Snapping of moves and resource drops: the press point goes to the step grid; a move's
    // leftmost clip stops at x 0; a ghost edge within max(step, 10) pixels of an edge of any
    // other clip view lands on it, otherwise the pointer goes to the step grid.
    void sortCurrentDraggingPoint();

    // ---- dropping ---------------------------------------------------------------------------

    ResourceDropTarget& dropTarget() { return _dropTarget; }
    // The kind of drag in progress: 0 none or a move of clips, 1 files, 2 library resources, 3
    // a transition.
    int draggingType() const { return _dropTarget.draggingType(); }

    // ---- auto-scroll ------------------------------------------------------------------------

    // Starts the 50 ms auto-scroll timer while the pointer is in an edge zone (AutoScrollZone),
    // stops it otherwise.
    void timelineViewScroll();
    void stopAutoScroll();
    bool isAutoScrolling() const { return _timerScrollTimelineView.isActive(); }
    // One tick: the view and the drag point move by the speed, then the ghosts follow.
    void timerToAutoScrollTimelineView();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The scroll area moves the view to scroll it: every move reports the shown part.
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class ClipMoveGhosts;
    friend class ResourceDropTarget;

    // The press, drag and release of the left button.
    void mouseDown(const QPointF& point, int clickCount, Qt::KeyboardModifiers modifiers);
    void mouseDraggedAcction(const QPointF& point);
    void mouseUpAcction(const QPointF& point);
    void rightMouseUp(const QPointF& point, const QPoint& screenPoint);
    void beginGesture();
    void endGesture();
    // The clip views, selected ones first, each group in list order.
    QList<ClipView*> candidates() const;
    // A clip view's frame in the view's coordinates, and a view point in the clip view's.
    QRect frameInView(const ClipView& view) const;
    QPoint pointInClipView(const ClipView& view, const QPointF& point) const;
    // The pointer last seen by a mouse or drag event, in the window's coordinates.
    QPointF pointerInWindow() const;
    void notePointer(const QPointF& point);
    // The cursor of a move, over every widget until the move ends.
    void setGestureCursor(const QCursor& cursor);
    void restoreGestureCursor();
    bool snapToClipEdges(int reach);
    // Views taken off the track area: discarded at once, or kept hidden until the press ends.
    void discardView(QWidget* view);
    template <typename View>
    void replaceViews(QList<View*>& current, const QList<View*>& next);
    // Walks the shown rows from the top, placing each and calling `placeSeparator` with the
    // row's position among the shown rows and its separator's frame.
    template <typename PlaceSeparator>
    void stackRows(PlaceSeparator placeSeparator);
    TrackView* recordRow() const;
    void scrollRowIntoView(const TrackView& row);
    void drawRubberBand(QPainter& painter) const;
    void drawEmptyTimelineHint(QPainter& painter) const;

    TimelineViewDelegate* _delegate = nullptr;
    int _minHeight = 0;
    QList<TrackView*> _arrTrackViews;
    QList<ClipView*> _arrClipViews;
    QList<DragFlagView*> _arrDragfligViews;
    SeekTimePositionView* _seekPositionView = nullptr;
    QList<LineSeprateView*> _arrSeprateLineViews;
    QRect _draggingRect;

    // The press.
    bool _isGestureActive = false;
    bool _isMouseDownOnClip = false;
    QPointer<ClipView> _mouseDownClipView;
    QPoint _mouseDownClipOrigin;
    QPointF _mouseDownPoint;
    QPointF _curMousePoint;
    QPointF _pointerGlobal;
    bool _hasGestureCursor = false;
    QList<QPointer<QWidget>> _viewsLeftDuringGesture;

    ClipMoveGhosts _moveGhosts{*this};
    ResourceDropTarget _dropTarget{*this};

    QTimer _timerScrollTimelineView;
    int _scrollSpeed = 0;
    int _scrollDirection = -1;

    QList<QAction*> _editActions;
};
