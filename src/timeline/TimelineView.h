#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class ClipView;
class DragFlagView;
class LineSeprateView;
class SeekTimePositionView;
class TimelineViewDelegate;
class TrackView;

// The track area: the document of the timeline's scroll area. It stacks the rows (TrackView)
// from the top in the order its controller gives them, each followed by a 2-pixel separator,
// keeps the playhead line above them and shows ghost boxes while clips or resources are moved
// or dropped and while a voice-over is recorded. The clip views are children of their rows;
// the track area keeps the list of all of them. It owns no model data and no time scale: the
// controller sets its width and converts between time and pixels.
class TimelineView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineView(QWidget* parent = nullptr);

    // Not owned; may be null.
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
    // the top edge, each with a new separator; the view as tall as they need (at least
    // minHeight()); the playhead line over the whole height and above the rows.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    // The scroll area moves the view to scroll it: every move reports the shown part.
    void moveEvent(QMoveEvent* event) override;

private:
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
};
