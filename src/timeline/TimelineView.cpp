#include "timeline/TimelineView.h"

#include "model/core/GlobalData.h"
#include "model/skins/SliceDrawing.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/LineSeprateView.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/ViewTree.h"
#include "timeline/VisibleArea.h"
#include "timeline/YFlip.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSeparatorHeight = 2;
constexpr int kRecordTrackType = 5;
constexpr int kAudioTrackType = 4;

// Replaces `current` with `next`, discarding the views that are not kept.
template <typename View>
void replaceViews(QList<View*>& current, const QList<View*>& next)
{
    for (View* view : std::as_const(current)) {
        if (!next.contains(view))
            ViewTree::discard(view);
    }
    current = next;
}

// "DraggingRectColor" is a grey level; white when the setting is missing.
QColor rubberBandColor()
{
    const QVariant level = g_dicAppSetting.value(QStringLiteral("DraggingRectColor"));
    bool isNumber = false;
    const double grey = level.toDouble(&isNumber);
    return isNumber ? QColor::fromRgbF(grey, grey, grey) : QColor(Qt::white);
}

}  // namespace

TimelineView::TimelineView(QWidget* parent) : QWidget(parent), _seekPositionView(new SeekTimePositionView(this))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    _seekPositionView->setGeometry(-1, 0, 3, height());
}

void TimelineView::setArrTrackViews(const QList<TrackView*>& rows)
{
    replaceViews(_arrTrackViews, rows);
    for (TrackView* row : rows)
        ViewTree::adopt(*this, *row);
}

void TimelineView::setArrClipViews(const QList<ClipView*>& clipViews)
{
    replaceViews(_arrClipViews, clipViews);
}

int TimelineView::caluTimelineHeightWithTrackViews() const
{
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
    int y = viewHeight - 1;
    int shown = 0;
    for (TrackView* row : std::as_const(_arrTrackViews)) {
        if (ViewTree::isHiddenView(*row))
            continue;
        y -= row->height();
        row->setGeometry(YFlip::rect(QRect(0, y, width(), row->height()), viewHeight));
        y -= kSeparatorHeight;
        placeSeparator(shown++, YFlip::rect(QRect(0, y, width(), kSeparatorHeight), viewHeight));
    }
}

void TimelineView::flushViews()
{
    const int needed = caluTimelineHeightWithTrackViews();
    for (LineSeprateView* separator : std::as_const(_arrSeprateLineViews))
        ViewTree::discard(separator);
    _arrSeprateLineViews.clear();
    resize(width(), std::max(_minHeight, needed));
    _seekPositionView->resize(_seekPositionView->width(), height());
    stackRows([this](int, const QRect& frame) {
        auto* separator = new LineSeprateView(this);
        separator->setSliceName(QStringLiteral("timeline_lineseprate"));
        separator->setGeometry(frame);
        separator->show();
        _arrSeprateLineViews.append(separator);
    });
    _seekPositionView->raise();
    for (ClipView* clipView : std::as_const(_arrClipViews))
        clipView->update();
}

void TimelineView::sortTrackViewsFrameSize()
{
    for (TrackView* row : std::as_const(_arrTrackViews))
        row->resize(width(), row->height());
    for (LineSeprateView* separator : std::as_const(_arrSeprateLineViews))
        separator->resize(width(), separator->height());
}

void TimelineView::sortTrackViewsFrameWithTimelineViewSize()
{
    stackRows([this](int index, const QRect& frame) {
        if (index < _arrSeprateLineViews.size())
            _arrSeprateLineViews[index]->setGeometry(frame);
    });
    for (ClipView* clipView : std::as_const(_arrClipViews))
        clipView->update();
    _seekPositionView->resize(_seekPositionView->width(), height());
}

void TimelineView::sortClipViewToAboveAllClipViews(ClipView* clipView)
{
    if (!clipView)
        return;
    clipView->raise();
    if (!_arrDragfligViews.isEmpty() && _arrDragfligViews.first()->parentWidget() == clipView->parentWidget())
        clipView->stackUnder(_arrDragfligViews.first());
}

TrackView* TimelineView::recordRow() const
{
    const auto found = std::find_if(_arrTrackViews.begin(), _arrTrackViews.end(),
                                    [](const TrackView* row) { return row->trackType() == kRecordTrackType; });
    return found == _arrTrackViews.end() ? nullptr : *found;
}

void TimelineView::startAudioRecord()
{
    removeDraggingFlagViews();
    auto* bar = new DragFlagView(this);
    bar->setDragFlagType(DragFlagView::RecordFlag);
    bar->setTrackType(kAudioTrackType);
    _arrDragfligViews.append(bar);

    TrackView* row = recordRow();
    if (row && ViewTree::isHiddenView(*row) && _delegate) {
        row->show();
        _delegate->showTimelineNotReloadDates();
    }
    const int x = _seekPositionView->x() + 1;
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
        ViewTree::discard(ghost->attachedView());
        ViewTree::discard(ghost);
    }
    _arrDragfligViews.clear();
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
    const QRect target(0, height() - size.height() - 1, size.width(), size.height());
    painter.drawPixmap(YFlip::rect(target, height()), hint);
}

void TimelineView::moveEvent(QMoveEvent*)
{
    if (_delegate)
        _delegate->timelineViewScrolled(VisibleArea::of(*this));
}
