// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPEditView.h"

#include "pip_title/PIPEditViewDelegate.h"
#include "toolkit/ToolkitDrawing.h"
#include "toolkit/VECustomCursor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Whole points between two coordinates: the difference cut toward zero, made positive.
qreal wholeDistance(qreal a, qreal b)
{
    return std::abs(std::trunc(a - b));
}

// With a reach of 10, a distance of 9.9 is cut to 9 and counts as near, while exactly 10 does not.
bool near(qreal a, qreal b)
{
    return wholeDistance(a, b) < PIPEditView::kHandleReach;
}

// Inside with the lower edges included and the upper ones not, as the hit rules were measured.
bool containsHalfOpen(const QRectF& rect, const QPointF& point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

QCursor cursorForType(int type)
{
    switch (type) {
    case PIPEditView::Move: return VECustomCursor::dragMoveCursor();
    case PIPEditView::Eyedropper: return VECustomCursor::absorbColorCursor();
    case PIPEditView::Left: return VECustomCursor::leftResizeCursor();
    case PIPEditView::TopLeft: return VECustomCursor::leftTopResizeCursor();
    case PIPEditView::Top: return VECustomCursor::topResizeCursor();
    case PIPEditView::TopRight: return VECustomCursor::rightTopResizeCursor();
    case PIPEditView::Right: return VECustomCursor::rightResizeCursor();
    case PIPEditView::BottomRight: return VECustomCursor::rightBottomResizeCursor();
    case PIPEditView::Bottom: return VECustomCursor::bottomResizeCursor();
    case PIPEditView::BottomLeft: return VECustomCursor::leftBottomResizeCursor();
    default: return QCursor(Qt::ArrowCursor);
    }
}

}  // namespace

PIPEditView::PIPEditView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    // Without tracking, moves with no button held would not arrive and the cursor would not follow
    // the handles.
    setMouseTracking(true);
    // A 200 by 100 frame gives (4, 4, 192, 92); the inset is equal on all sides, so it reads the
    // same with y up or down.
    _rect = QRectF(4, 4, frame.width() - 8, frame.height() - 8);
}

// The image is replaced too: a call that leaves it out clears the picture currently shown.
void PIPEditView::setDragRect(const QRectF& rect, const QImage& image)
{
    _rect = rect;
    _bkgImage = image;
    update();
}

void PIPEditView::setBkgImage(const QImage& image)
{
    _bkgImage = image;
    update();
}

void PIPEditView::setIsAbsorbColor(bool absorb)
{
    _isAbsorbColor = absorb;
    update();
}

void PIPEditView::setIsDrawPIPRect(bool draw)
{
    _isDrawPIPRect = draw;
    update();
}

QPointF PIPEditView::viewPoint(const QPointF& widgetPoint) const
{
    // In a view 100 high, widget y 10 becomes 90; applying the same flip again gives the widget
    // position back.
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

int PIPEditView::cursorTypeAt(const QPointF& point) const
{
    const QRectF& r = _rect;
    // The rectangle is widened by the handle reach first, so handles can be caught from outside.
    // One at (50, 50) sized 100 by 100 reacts for x from 40 up to, but not including, 160.
    if (!containsHalfOpen(r.adjusted(-kHandleReach, -kHandleReach, kHandleReach, kHandleReach), point))
        return _isAbsorbColor ? Eyedropper : Outside;
    const qreal bottom = r.y(), middle = r.y() + r.height() / 2, top = r.y() + r.height();
    // The column is chosen first, then the row within it. Columns are tried left, centre, right,
    // so on a very narrow rectangle, where they overlap, the left one wins.
    if (near(point.x(), r.x())) {
        if (near(point.y(), bottom))
            return BottomLeft;
        if (near(point.y(), middle))
            return Left;
        if (near(point.y(), top))
            return TopLeft;
    } else if (near(point.x(), r.x() + r.width() / 2)) {
        if (near(point.y(), bottom))
            return Bottom;
        if (near(point.y(), top))
            return Top;
    } else if (near(point.x(), r.x() + r.width())) {
        if (near(point.y(), bottom))
            return BottomRight;
        if (near(point.y(), middle))
            return Right;
        if (near(point.y(), top))
            return TopRight;
    }
    // Reached between handles as well as in the middle. For the rectangle above, (45, 70) lies
    // just outside the left edge and away from its three handles, yet still gives Move.
    return _isAbsorbColor ? Eyedropper : Move;
}

qreal PIPEditView::aspect() const
{
    if (_initWidth > 0 && _initHeight > 0)
        return _initWidth / _initHeight;
    if (_rect.width() > 0 && _rect.height() > 0)
        return _rect.width() / _rect.height();
    return 1;
}

QSizeF PIPEditView::minimumPictureSize() const
{
    const qreal ratio = aspect();
    // The shorter side gets the minimum: a ratio of 2 gives 130 by 65, a ratio of 0.5 gives 65 by
    // 130.
    return ratio <= 1 ? QSizeF(kMinimumSide, kMinimumSide / ratio) : QSizeF(kMinimumSide * ratio, kMinimumSide);
}

QRectF PIPEditView::steppedRect(const QPointF& from, const QPointF& to) const
{
    // The minimum has the same ratio as the one used below, so the driving side and the side
    // derived from it reach their limits together.
    const QSizeF minimum = minimumPictureSize();
    const qreal ratio = aspect();
    // y is the lower edge here, so raising h alone moves the upper edge up and leaves the lower
    // one in place.
    qreal x = _rect.x(), y = _rect.y(), w = _rect.width(), h = _rect.height();
    const qreal dx = to.x() - from.x(), dy = to.y() - from.y();
    switch (_cursorType) {
    case Move:
        x += dx;
        y += dy;
        break;
    case Left:
    case TopLeft: {  // the bottom-right corner stays, the horizontal movement drives
        // x moves by the width really lost, not by dx, which keeps the right edge fixed at the
        // limit. With w 100, dx 50 and a minimum of 65, the width becomes 65 and x moves by 35.
        const qreal width = std::max(minimum.width(), w - dx);
        x += w - width;
        w = width;
        h = std::max(minimum.height(), width / ratio);
        break;
    }
    case Top:
    case TopRight:  // the bottom-left corner stays, the vertical movement drives
        h = std::max(minimum.height(), h + dy);
        w = std::max(minimum.width(), h * ratio);
        break;
    case Right:  // the bottom-left corner stays, the horizontal movement drives
        w = std::max(minimum.width(), w + dx);
        h = std::max(minimum.height(), w / ratio);
        break;
    case BottomRight:
    case Bottom: {  // the top-left corner stays, the vertical movement drives
        // Dragging down makes dy negative and the picture taller: h 100 and dy -20 give 120, and y
        // drops by 20 so that the upper edge stays.
        const qreal height = std::max(minimum.height(), h - dy);
        y += h - height;
        h = height;
        w = std::max(minimum.width(), height * ratio);
        break;
    }
    case BottomLeft: {  // the top-right corner stays, the horizontal movement drives
        const qreal width = std::max(minimum.width(), w - dx);
        x += w - width;
        w = width;
        const qreal height = std::max(minimum.height(), width / ratio);
        y += h - height;
        h = height;
        break;
    }
    // Outside and Eyedropper leave the rectangle as it is.
    default: break;
    }
    return QRectF(x, y, w, h);
}

void PIPEditView::applyCursor()
{
    setCursor(cursorForType(_cursorType));
}

void PIPEditView::hover(const QPointF& point)
{
    // The type found here is kept for the following press and drag, which do not test the position
    // again.
    _cursorType = cursorTypeAt(point);
    applyCursor();
}

void PIPEditView::press(const QPointF& point)
{
    _mouseDownPt = point;
    _dragging = true;
    if (!_isAbsorbColor)
        return;
    // A drag in normal mode drops the picture, so the last one painted is brought back before
    // sampling.
    if (_bkgImage.isNull()) {
        _bkgImage = _tempImage;
        update();
    }
    if (_delegate)
        _delegate->needResetIntensity();
    // Sampling runs the paint code directly, so it already sees a picture restored above although
    // update() has only scheduled a repaint.
    const QColor color = colorShownAt(point);
    if (_delegate)
        _delegate->getCurrentColor(color);
}

void PIPEditView::drag(const QPointF& point)
{
    // The still picture would hide the live preview while the rectangle is being moved.
    if (!_isAbsorbColor)
        _bkgImage = QImage();
    if (_cursorType == Eyedropper && _isAbsorbColor) {
        _isDrawCircle = true;
        // Measured from the press point: from (10, 10) to (40, 50) gives 50, and a length of 180
        // is capped at 100.
        _radiusLength =
            int(std::min<qreal>(kMaximumRadius, std::abs(std::trunc(QLineF(_mouseDownPt, point).length()))));
        update();
        if (_delegate)
            _delegate->needChangeIntensity(_radiusLength);
        // _mouseDownPt stays at the press point here, since it is the circle's centre; only the
        // move and resize path below advances it.
        return;
    }
    if (!_isAbsorbColor) {
        // A step ending in the margin is skipped without advancing _mouseDownPt, so the next
        // accepted step covers the whole distance since the last accepted one.
        const QRectF inner = QRectF(QPointF(), size()).adjusted(kDragMargin, kDragMargin, -kDragMargin, -kDragMargin);
        if (!containsHalfOpen(inner, point))
            return;
    }
    _rect = steppedRect(_mouseDownPt, point);
    // Steps are relative to the rectangle just stored, so the start point has to advance with it
    // or the movement would be added again.
    _mouseDownPt = point;
    update();
    if (_delegate)
        _delegate->showPIPRectIsChange(_rect);
}

QColor PIPEditView::colorShownAt(const QPointF& point)
{
    // What the view itself shows at the point: its own drawing rendered into one pixel.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    // Flips y back to widget coordinates; floor picks the pixel that contains the position.
    const QPoint at(int(std::floor(point.x())), int(std::floor(height() - point.y())));
    // The empty flags leave out the window background and child widgets. The outline and handles
    // are part of the view's own drawing, so they are sampled where they cover the point.
    render(&pixel, QPoint(), QRegion(QRect(at, QSize(1, 1))), QWidget::RenderFlags());
    const QRgb rgb = pixel.pixel(0, 0);
    return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(rgb));
}

void PIPEditView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_isAbsorbColor && !_bkgImage.isNull()) {
        // Remembered at paint time, so that press can restore the picture after _bkgImage was
        // cleared.
        _tempImage = _bkgImage;
        painter.drawImage(rect(), _bkgImage);
    }
    const QRectF box = fromBottomLeft(_rect, height());
    if (_isDrawPIPRect) {
        painter.setPen(QPen(Qt::yellow, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::green);
        const qreal left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
        const qreal midX = box.center().x(), midY = box.center().y();
        for (const QPointF& handle :
             {QPointF(left, midY), QPointF(left, top), QPointF(midX, top), QPointF(right, top), QPointF(right, midY),
              QPointF(right, bottom), QPointF(midX, bottom), QPointF(left, bottom)})
            painter.drawEllipse(handle, kHandleRadius, kHandleRadius);
    }
    if (_isDrawCircle) {
        painter.setPen(QPen(Qt::red, 1));
        painter.setBrush(Qt::NoBrush);
        // The press point is kept with y upwards and has to be flipped for the painter.
        painter.drawEllipse(QPointF(_mouseDownPt.x(), height() - _mouseDownPt.y()), _radiusLength, _radiusLength);
    }
}

void PIPEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    press(viewPoint(event->position()));
}

void PIPEditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only single clicks act; the second press of a double click is ignored.
    event->accept();
}

void PIPEditView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = viewPoint(event->position());
    // Both conditions matter: after a double click's ignored second press _dragging is false, and
    // if a release never arrived the button state stops the drag.
    if (_dragging && (event->buttons() & Qt::LeftButton))
        drag(point);
    else
        hover(point);
}

void PIPEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The radius is kept after the release, so radiusLength() still returns the last value.
    _dragging = false;
    _isDrawCircle = false;
    update();
}

void PIPEditView::leaveEvent(QEvent* event)
{
    // While the circle is being drawn the cursor stays as it is, even when the pointer leaves the
    // view.
    if (!_isDrawCircle)
        setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}
