// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/MosaicEditView.h"

#include "editors/MosaicEditViewDelegate.h"
#include "toolkit/VECustomCursor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Whether a lies less than the edge reach from b, the difference cut to whole points.
bool near(double a, double b)
{
    // Both sides of an edge count alike. With a reach of 3, a pointer 2.9 points away is near and
    // one exactly 3 points away is not.
    return std::abs(std::trunc(a - b)) < MosaicEditView::kEdgeReach;
}

}  // namespace

MosaicEditView::MosaicEditView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

void MosaicEditView::setDataSource(MosaicEditViewDataSource* dataSource)
{
    _dataSource = dataSource;
    update();
}

QRectF MosaicEditView::itemRect(const MosaicEditItem& item, QSizeF size)
{
    // The fractions are scaled by the view, and 1 − centerY turns the item's downward y into the
    // upward y used here. In a 640 × 360 view an item centred at (0.5, 0.25) with size 0.2 × 0.2
    // gives w = 128, h = 72, x = 320 − 64 = 256 and y = 270 − 36 = 234.
    const double w = item.width * size.width(), h = item.height * size.height();
    return QRectF(item.centerX * size.width() - w / 2, (1 - item.centerY) * size.height() - h / 2, w, h);
}

QPointF MosaicEditView::viewPoint(QPointF widgetPoint) const
{
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

QRectF MosaicEditView::widgetRect(const QRectF& viewRect) const
{
    // The height is subtracted too, because y is the lower edge here while the painter wants the
    // upper one. The rectangle (256, 234, 128, 72) in a view 360 high starts at widget y 360 − 234
    // − 72 = 54.
    return QRectF(viewRect.x(), height() - viewRect.y() - viewRect.height(), viewRect.width(), viewRect.height());
}

int MosaicEditView::selectedIndex() const
{
    // The cast is needed because the data source takes a non-const view. Without a data source the
    // answer is -1, so callers that have seen an index of 0 or more may use _dataSource unchecked.
    return _dataSource ? _dataSource->mosaicEditViewSelectedIndex(const_cast<MosaicEditView*>(this)) : -1;
}

bool MosaicEditView::readSelectedItem()
{
    const int index = selectedIndex();
    if (index < 0)
        return false;
    _selectedMosaicRect = itemRect(_dataSource->mosaicEditViewItemAtIndex(this, index), size());
    _dragRect = _selectedMosaicRect;
    return true;
}

// ---- Drawing ----------------------------------------------------------------------------

void MosaicEditView::paintEvent(QPaintEvent*)
{
    if (selectedIndex() < 0)
        return;
    // During a drag the data source still holds the old place, as it hears of the new one only at
    // the release. Reading it here then would make the rectangle jump back at each repaint.
    if (!_isDrawDragRect)
        readSelectedItem();
    const QRectF r = _dragRect;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(widgetRect(r));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::green);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // These points are in view coordinates and run clockwise from the left edge's middle, in the
    // same order as the cursor types from CursorLeft on. The y is flipped when each is drawn.
    const QPointF handles[] = {{x, y + h / 2},     {x, y + h}, {x + w / 2, y + h}, {x + w, y + h},
                               {x + w, y + h / 2}, {x + w, y}, {x + w / 2, y},     {x, y}};
    for (QPointF handle : handles)
        painter.drawEllipse(QPointF(handle.x(), height() - handle.y()), kHandleRadius, kHandleRadius);
}

// ---- Hovering ---------------------------------------------------------------------------

int MosaicEditView::zoneAt(QPointF p) const
{
    const QRectF r = _selectedMosaicRect;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Grown by the reach, so that the outer half of a handle still counts. Beyond that there is
    // nothing to grab.
    if (!r.adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach).contains(p))
        return CursorNone;
    const double px = p.x(), py = p.y();
    // Only the spots around the eight handles resize; the border between them moves the whole
    // rectangle. For (256, 234, 128, 72), the point (257, 271) is near the left edge and its
    // middle at 270, giving CursorLeft, while (257, 250) gives CursorMove.
    if (near(px, x)) {
        if (near(py, y))
            return CursorLeftBottom;
        if (near(py, y + h / 2))
            return CursorLeft;
        if (near(py, y + h))
            return CursorLeftTop;
        return CursorMove;
    }
    if (near(px, x + w / 2)) {
        if (near(py, y))
            return CursorBottom;
        if (near(py, y + h))
            return CursorTop;
        return CursorMove;
    }
    if (near(px, x + w)) {
        if (near(py, y))
            return CursorRightBottom;
        if (near(py, y + h / 2))
            return CursorRight;
        if (near(py, y + h))
            return CursorRightTop;
    }
    return CursorMove;
}

void MosaicEditView::hoverAt(QPointF point)
{
    // The item is read anew so that the zone is measured against its present place, even if the
    // owner changed it since the last paint.
    if (!_isDrawDragRect && !readSelectedItem())
        return;
    _cursorType = zoneAt(point);
    updateCursor();
}

void MosaicEditView::updateCursor()
{
    switch (_cursorType) {
    case CursorMove: setCursor(VECustomCursor::dragMoveCursor()); break;
    case CursorLeft: setCursor(VECustomCursor::leftResizeCursor()); break;
    case CursorLeftTop: setCursor(VECustomCursor::leftTopResizeCursor()); break;
    case CursorTop: setCursor(VECustomCursor::topResizeCursor()); break;
    case CursorRightTop: setCursor(VECustomCursor::rightTopResizeCursor()); break;
    case CursorRight: setCursor(VECustomCursor::rightResizeCursor()); break;
    case CursorRightBottom: setCursor(VECustomCursor::rightBottomResizeCursor()); break;
    case CursorBottom: setCursor(VECustomCursor::bottomResizeCursor()); break;
    case CursorLeftBottom: setCursor(VECustomCursor::leftBottomResizeCursor()); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void MosaicEditView::leaveEvent(QEvent*)
{
    // dragTo() picks the edge to change from _cursorType, so the zone must survive the pointer
    // leaving the view in mid-drag.
    if (_isDrawDragRect)
        return;
    _cursorType = CursorNone;
    setCursor(Qt::ArrowCursor);
}

// ---- Mouse ------------------------------------------------------------------------------

void MosaicEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = viewPoint(event->position());
    _mouseDownPt = point;
    // The press point decides the zone, as hovering there would have (a pointer that never
    // hovered, or a window that was not active, still finds the handle under it).
    hoverAt(point);
    // Comes after hoverAt() because a hit overrides the zone found there with a move.
    pickItemAt(point);
}

// Every rectangle in use is tried, shrunk by the edge reach so that a press on the selected
// rectangle's border grabs the border. The delegate selects the one hit, which the drag then
// moves.
void MosaicEditView::pickItemAt(QPointF point)
{
    if (!_dataSource || !_delegate)
        return;
    // The first hit in the data source's order wins, so where rectangles overlap an earlier one is
    // taken even if a later one is selected.
    for (int index : _dataSource->mosaicEditViewUsedIndices(this)) {
        const QRectF r = itemRect(_dataSource->mosaicEditViewItemAtIndex(this, index), size());
        if (!r.adjusted(kEdgeReach, kEdgeReach, -kEdgeReach, -kEdgeReach).contains(point))
            continue;
        _delegate->mosaicEditViewSelectedItemChanged(this, index);
        // Works only after the delegate has selected the index, since it asks the data source for
        // the selection. The drag then starts from the picked rectangle instead of the former one.
        if (readSelectedItem()) {
            _cursorType = CursorMove;
            updateCursor();
        }
        update();
        return;
    }
}

void MosaicEditView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = viewPoint(event->position());
    if (event->buttons() & Qt::LeftButton)
        dragTo(point);
    else if (isActiveWindow())
        hoverAt(point);
}

void MosaicEditView::dragTo(QPointF p)
{
    if (selectedIndex() < 0)
        return;
    _isDrawDragRect = true;
    const double dx = p.x() - _mouseDownPt.x(), dy = p.y() - _mouseDownPt.y();
    switch (_cursorType) {
    case CursorMove: {
        // The outer max comes last, so a rectangle wider than the view rests at 0 instead of going
        // negative.
        const double x = std::max(0.0, std::min(_dragRect.x() + dx, width() - _dragRect.width()));
        const double y = std::max(0.0, std::min(_dragRect.y() + dy, height() - _dragRect.height()));
        _dragRect.moveTo(x, y);
        break;
    }
    case CursorLeft: resizeLeft(dx); break;
    case CursorTop: resizeTop(dy); break;
    case CursorRight: resizeRight(dx); break;
    case CursorBottom: resizeBottom(dy); break;
    // A corner is two edge changes on separate axes, so their order makes no difference.
    case CursorLeftTop: resizeLeft(dx), resizeTop(dy); break;
    case CursorRightTop: resizeTop(dy), resizeRight(dx); break;
    case CursorRightBottom: resizeBottom(dy), resizeRight(dx); break;
    case CursorLeftBottom: resizeLeft(dx), resizeBottom(dy); break;
    default: break;
    }
    // Each step moves by the pointer's movement since the previous one.
    _mouseDownPt = p;
    update();
}

// Each edge follows the pointer with the opposite edge fixed, never past the view's border nor
// closer than the least side to the opposite edge.
void MosaicEditView::resizeLeft(double dx)
{
    // The right edge is the anchor, and a width equal to it puts x at 0, the view's border. With x
    // = 100, width 60 and dx = 50, the width would be 10, is raised to 20, and x becomes 140.
    const double right = _dragRect.x() + _dragRect.width();
    const double w = std::max(kMinimumSide, std::min(_dragRect.width() - dx, right));
    _dragRect = QRectF(right - w, _dragRect.y(), w, _dragRect.height());
}

void MosaicEditView::resizeRight(double dx)
{
    _dragRect.setWidth(std::max(kMinimumSide, std::min(_dragRect.width() + dx, width() - _dragRect.x())));
}

void MosaicEditView::resizeTop(double dy)
{
    // QRectF keeps y when its height is set. As y is the lower edge here, this moves the upper
    // one.
    _dragRect.setHeight(std::max(kMinimumSide, std::min(_dragRect.height() + dy, height() - _dragRect.y())));
}

void MosaicEditView::resizeBottom(double dy)
{
    // The rectangle is rebuilt from its fixed upper edge, because setHeight() alone would move
    // that edge instead of the lower one.
    const double top = _dragRect.y() + _dragRect.height();
    const double h = std::max(kMinimumSide, std::min(_dragRect.height() - dy, top));
    _dragRect = QRectF(_dragRect.x(), top - h, _dragRect.width(), h);
}

void MosaicEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the repaint, so that the next paint shows what the data source holds after
    // the delegate has handled the edit.
    _isDrawDragRect = false;
    if (selectedIndex() >= 0 && _delegate && width() > 0 && height() > 0) {
        const QRectF r = _dragRect;
        // The reverse of itemRect(): (256, 234, 128, 72) in a 640 × 360 view gives the centre (320
        // / 640, 1 − 270 / 360) = (0.5, 0.25) and the size 0.2 × 0.2. The check above keeps a view
        // without area from dividing by zero.
        const MosaicEditItem item{(r.x() + r.width() / 2) / width(), 1 - (r.y() + r.height() / 2) / height(),
                                  r.width() / width(), r.height() / height()};
        _delegate->mosaicEditViewSelectedItemEditMosaicRect(this, item);
    }
    update();
}
