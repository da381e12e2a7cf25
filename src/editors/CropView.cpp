// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/CropView.h"

#include "editors/CropViewDelegate.h"
#include "model/skins/SlicesManager.h"
#include "toolkit/VECustomCursor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Draws a movable, resizable rectangle over a picture and converts it between view points and
// source pixels. A press finds the handle under the pointer and works out the corner that stays
// and the room for the other; the moves that follow build the new rectangle from these. Moves,
// resizes, ratio changes and placed source rectangles end in setCropRect(), which repaints and
// emits the change. The geometry rests on maxRect(), so source size, player size and rotation must
// be set before a source rectangle is placed or read.
const QString kSliceSet = QStringLiteral("EditImage");

// The normalised rectangle spanned by two corners.
QRectF makeRectByPoint(QPointF a, QPointF b)
{
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

}  // namespace

CropView::CropView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is down, and the cursor would not follow
    // the handles on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void CropView::setCropRect(const QRectF& rect)
{
    // Stored as given: keeping the rectangle on the picture is up to the callers. The signal goes
    // out even when the value is the same.
    _cropRect = rect;
    update();
    emit cropRectChanged(rect);
}

QRectF CropView::maxRect() const
{
    // A size not yet set gives an empty rectangle; getResultRect() and setResultRect() test for it
    // before dividing by its width.
    if (_maxSize.width() <= 0 || _maxSize.height() <= 0 || _playerSize.width() <= 0 || _playerSize.height() <= 0)
        return {};
    double r = _maxSize.height() / _maxSize.width();
    // A quarter turn swaps the sides, so height over width becomes its inverse.
    if (_vertical)
        r = 1 / r;
    const double p = _playerSize.height() / _playerSize.width();
    double width, height;
    // The source is taller in shape than the player, so the height limits it; otherwise the width
    // does. A 1920 x 1080 source in 680 x 383 has 0.5625 against 0.5632, so it is 680 wide and
    // 382.5 high, with 0.25 left above and below.
    if (r > p) {
        height = _playerSize.height();
        width = height / r;
    } else {
        width = _playerSize.width();
        height = width * r;
    }
    return QRectF((_playerSize.width() - width) / 2, (_playerSize.height() - height) / 2, width, height);
}

// ---- Rotation and source pixels ---------------------------------------------------------

void CropView::setRotation(ClipTurn turn)
{
    int base = 0;
    _vertical = turn.degrees == 90 || turn.degrees == 270;
    if (turn.degrees == 270)
        base = 1;
    else if (turn.degrees == 90)
        base = 3;
    // The quadrant says which axes are mirrored: 1 is x, 2 is both, 3 is y. Flip bit 1 toggles x
    // by changing the lowest bit, and flip bit 2 toggles y by changing both bits. At 90 degrees
    // with flip 1, 3 ^ 1 gives 2.
    int q = base ^ (turn.flip & 1);
    if (turn.flip & 2)
        q ^= 3;
    _quadrant = q;
}

NLECropRect CropView::getResultRect() const
{
    const QRectF m = maxRect();
    if (m.isEmpty())
        return {};
    const QRectF c = _cropRect;
    const double W = _maxSize.width(), H = _maxSize.height();
    // Works with the offset between the two centres, since mirroring and turning then come down to
    // changing signs and swapping axes.
    double dx = c.center().x() - m.center().x();
    double dy = c.center().y() - m.center().y();
    // Source pixels per view point. When turned, the width of the shown picture spans the height
    // of the source.
    const double s = (_vertical ? H : W) / m.width();
    dx *= s;
    dy *= s;
    double w = c.width() * s, h = c.height() * s;
    if (_quadrant == 1 || _quadrant == 2)
        dx = -dx;
    if (_quadrant == 2 || _quadrant == 3)
        dy = -dy;
    if (_vertical) {
        std::swap(w, h);
        // Maps (dx, dy) to (-dy, -dx). Doing it twice gives the start again, so setResultRect()
        // uses the same line for the way back.
        dx = -std::exchange(dy, -dx);
    }
    NLECropRect result;
    // Source rows count downwards and view points upwards, so dy is added here and subtracted for
    // the top. With a 1920 x 1080 source shown unturned at 960 x 540, the lower left quarter has
    // dx -480 and dy -270, which gives left 0, right 960, top 540 and bottom 1080.
    result.left = static_cast<int32_t>(W / 2 + dx - w / 2);
    // Measured from the left edge already cut to a whole pixel, so the width is rounded by itself:
    // left 10.7 and width 100.4 give 10 and 110.
    result.right = static_cast<int32_t>(std::lround(result.left + w));
    result.top = static_cast<int32_t>(H / 2 - dy - h / 2);
    result.bottom = static_cast<int32_t>(std::lround(result.top + h));
    return result;
}

void CropView::setResultRect(const NLECropRect& rect)
{
    const QRectF m = maxRect();
    if (m.isEmpty())
        return;
    const double W = _maxSize.width(), H = _maxSize.height();
    double w = rect.right - rect.left, h = rect.bottom - rect.top;
    double dx = rect.left + w / 2 - W / 2;
    double dy = H / 2 - (rect.top + h / 2);
    // The steps of getResultRect() in reverse order: first the turn, then the mirroring. Swapping
    // them would negate the wrong axis for a turned picture.
    if (_vertical) {
        std::swap(w, h);
        dx = -std::exchange(dy, -dx);
    }
    if (_quadrant == 1 || _quadrant == 2)
        dx = -dx;
    if (_quadrant == 2 || _quadrant == 3)
        dy = -dy;
    const double s = (_vertical ? H : W) / m.width();
    // Nothing is clamped here, so a source rectangle reaching outside the frame also reaches
    // outside the picture.
    setCropRect(QRectF(m.center().x() + dx / s - w / (2 * s), m.center().y() + dy / s - h / (2 * s), w / s, h / s));
}

// ---- Type and ratio ---------------------------------------------------------------------

void CropView::setCropType(int type)
{
    _cropType = type;
    // The free type keeps the rectangle as it is.
    if (type != Crop16_9 && type != Crop4_3)
        return;
    const double w = _cropRect.width(), h = _cropRect.height();
    // Half the diagonal: an 80 x 60 rectangle gives 50. Keeping it, not a side, holds the size
    // roughly steady when switching between the ratios.
    const double length = std::max(kFreeMinimum, std::sqrt((w * w + h * h) / 4));
    setCropRectByMiddlePoint(_cropRect.center(), length);
    // A zero offset leaves only the clamping of the move. The rectangle is therefore announced
    // twice for a fixed ratio.
    moveCropRectByOffset({0, 0});
}

// Expects a fixed ratio to be set; any type but 16:9 is treated as 4:3 here.
void CropView::setCropRectByMiddlePoint(QPointF middle, double length)
{
    const double a = _cropType == Crop16_9 ? 16 : 4;
    const double b = _cropType == Crop16_9 ? 9 : 3;
    const QRectF m = maxRect();
    // The room from the centre to the nearer side edge of the picture, which a half width may not
    // exceed.
    const double availX = m.width() / 2 - std::abs(middle.x() - m.center().x());
    const double availY = m.height() / 2 - std::abs(middle.y() - m.center().y());
    const double diagonal = std::sqrt(a * a + b * b);
    // Splits the half diagonal by the ratio: at 16:9 a length of 100 gives about 87.2 by 49.0.
    // With only 80 free sideways it becomes 80 by 45.
    double halfW = a * length / diagonal;
    double halfH;
    if (halfW > availX) {
        halfW = availX;
        halfH = availX * b / a;
    } else {
        halfH = length * b / diagonal;
    }
    // Tested after the width, because cutting the height only makes the width smaller and so
    // cannot break the first limit.
    if (halfH > availY) {
        halfW = a * availY / b;
        halfH = availY;
    }
    setCropRect(QRectF(middle.x() - halfW, middle.y() - halfH, 2 * halfW, 2 * halfH));
}

QRectF CropView::adjustRectToRatio(double x, double y, double w, double h, double a, double b)
{
    // The signs of w and h carry the direction from the fixed corner, so only the lengths are cut.
    // At 4:3, (160, 90) becomes (120, 90), and (100, -90) keeps its width and gets a height of
    // -75.
    if (std::abs(w) > std::abs(h) / b * a)
        w = std::copysign(std::abs(h) / b * a, w);
    h = std::copysign(std::abs(w) * b / a, h);
    return makeRectByPoint({x, y}, {x + w, y + h});
}

// ---- Handles ----------------------------------------------------------------------------

QRectF CropView::rectByDragPositionType(int type) const
{
    const double x = _cropRect.x(), y = _cropRect.y(), w = _cropRect.width(), h = _cropRect.height();
    const double k = kHandleSize;
    switch (type) {
    case DragNone: return QRectF(0, 0, width(), height());
    case DragMove: return _cropRect;
    // The y axis runs upwards, so the top handles lie at y + h. Each handle lies inside the
    // rectangle's corner.
    case DragTopLeft: return QRectF(x, y + h - k, k, k);
    case DragTopRight: return QRectF(x + w - k, y + h - k, k, k);
    case DragBottomLeft: return QRectF(x, y, k, k);
    case DragBottomRight: return QRectF(x + w - k, y, k, k);
    default: return {};
    }
}

double CropView::getFocusRectWidth() const
{
    const double w = _cropRect.width(), h = _cropRect.height();
    // At 52 both cases give 26, so the marker shrinks without a jump: a 40 x 60 rectangle gets 20.
    return w >= 52 && h >= 52 ? 26 : std::min(w, h) / 2;
}

QRectF CropView::getFocusRect() const
{
    const double side = getFocusRectWidth();
    return QRectF(_cropRect.center().x() - side / 2, _cropRect.center().y() - side / 2, side, side);
}

// ---- Mouse ------------------------------------------------------------------------------

QPointF CropView::viewPoint(QPointF widgetPoint) const
{
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

QRectF CropView::widgetRect(const QRectF& viewRect) const
{
    // The upper edge in view points becomes the y in the widget: with a height of 383, y 10 and
    // height 100 give 273. maxRect() uses the player size instead, so the widget must have that
    // same height.
    return QRectF(viewRect.x(), height() - viewRect.y() - viewRect.height(), viewRect.width(), viewRect.height());
}

void CropView::hoverAt(QPointF point)
{
    _curPoint = point;
    _dragType = DragNone;
    // The last match wins: corners beat the inside, the inside beats the rest.
    for (int type = DragNone; type <= DragBottomRight; ++type) {
        if (rectByDragPositionType(type).contains(point))
            _dragType = type;
    }
    updateCursor();
}

void CropView::updateCursor()
{
    // The delegate changes only the cursor; the drag type found by hoverAt() stays.
    if (_delegate && !_delegate->isCropArea(_curPoint)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    switch (_dragType) {
    case DragMove: setCursor(VECustomCursor::dragMoveCursor()); break;
    case DragTopLeft: setCursor(VECustomCursor::leftTopResizeCursor()); break;
    case DragTopRight: setCursor(VECustomCursor::rightTopResizeCursor()); break;
    case DragBottomLeft: setCursor(VECustomCursor::leftBottomResizeCursor()); break;
    case DragBottomRight: setCursor(VECustomCursor::rightBottomResizeCursor()); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void CropView::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void CropView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press point decides what is dragged (a pointer that never hovered, as on a touch
    // screen, still finds the handle under it).
    hoverAt(viewPoint(event->position()));
    // Must come after hoverAt(), which sets the drag type this depends on.
    caculatePointAndRect();
}

void CropView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = viewPoint(event->position());
    if (!(event->buttons() & Qt::LeftButton)) {
        hoverAt(point);
        return;
    }
    // Each move is measured from the previous pointer position, not from the press.
    const QPointF old = std::exchange(_curPoint, point);
    if (_dragType == DragMove) {
        moveCropRectByOffset(point - old);
    } else if (_dragType >= DragTopLeft && _dragType <= DragBottomRight) {
        const QRectF& r = _pointDragRect;
        // Holds the dragged corner to the area fixed at the press. That rectangle is normalised,
        // as std::clamp needs its lower bound first.
        _curPoint = QPointF(std::clamp(point.x(), r.left(), r.right()), std::clamp(point.y(), r.top(), r.bottom()));
        makeCropRectFromDragPoint();
    }
}

void CropView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        _dragType = DragNone;
}

// For a corner drag, the fixed point is the opposite corner and the limit is the picture's corner
// on the dragged side. For other drags the result has no meaning, and mouseMoveEvent() does not
// read it.
void CropView::caculatePointAndRect()
{
    const QRectF m = maxRect();
    const double x = _cropRect.x(), y = _cropRect.y(), w = _cropRect.width(), h = _cropRect.height();
    QPointF limit(0, 0);
    switch (_dragType) {
    case DragTopLeft:
        _fixedPoint = {x + w, y};
        limit = {m.left(), m.top() + m.height()};
        break;
    case DragTopRight:
        _fixedPoint = {x, y};
        limit = {m.left() + m.width(), m.top() + m.height()};
        break;
    case DragBottomLeft:
        _fixedPoint = {x + w, y + h};
        limit = {m.left(), m.top()};
        break;
    case DragBottomRight:
        _fixedPoint = {x, y + h};
        limit = {m.left() + m.width(), m.top()};
        break;
    default: break;
    }
    const double vx = limit.x() - _fixedPoint.x(), vy = limit.y() - _fixedPoint.y();
    if (_cropType == Crop4_3)
        _pointDragRect = adjustRectToRatio(_fixedPoint.x(), _fixedPoint.y(), vx, vy, 4, 3);
    else if (_cropType == Crop16_9)
        _pointDragRect = adjustRectToRatio(_fixedPoint.x(), _fixedPoint.y(), vx, vy, 16, 9);
    else
        _pointDragRect = makeRectByPoint(_fixedPoint, limit);
}

void CropView::makeCropRectFromDragPoint()
{
    // With a fixed ratio only the horizontal distance counts, and the height follows from it. The
    // smallest sizes are 24 x 18 and 32 x 18.
    const double d = std::abs(_fixedPoint.x() - _curPoint.x());
    double width, height;
    if (_cropType == Crop4_3) {
        width = std::max(24.0, d);
        height = width * 3 / 4;
    } else if (_cropType == Crop16_9) {
        width = std::max(32.0, d);
        height = width * 9 / 16;
    } else {
        width = std::max(kFreeMinimum, d);
        height = std::max(kFreeMinimum, std::abs(_fixedPoint.y() - _curPoint.y()));
    }
    const double fx = _fixedPoint.x(), fy = _fixedPoint.y();
    switch (_dragType) {
    // Builds the corner again from the fixed point, because the minimum or the ratio may have
    // moved it away from the pointer.
    case DragTopLeft: _curPoint = {fx - width, fy + height}; break;
    case DragTopRight: _curPoint = {fx + width, fy + height}; break;
    case DragBottomLeft: _curPoint = {fx - width, fy - height}; break;
    case DragBottomRight: _curPoint = {fx + width, fy - height}; break;
    default: break;
    }
    setCropRect(makeRectByPoint(_fixedPoint, _curPoint));
}

void CropView::moveCropRectByOffset(QPointF offset)
{
    const QRectF m = maxRect();
    QRectF c = _cropRect;
    double x = c.x() + offset.x(), y = c.y() + offset.y();
    // The far edge is tested before the near one, so a rectangle larger than the picture ends at
    // the left and lower edges. In a picture from 0 to 680, a width of 200 at x 600 is moved back
    // to 480.
    if (x + c.width() > m.left() + m.width())
        x = m.left() + m.width() - c.width();
    if (x < m.left())
        x = m.left();
    if (y + c.height() > m.top() + m.height())
        y = m.top() + m.height() - c.height();
    if (y < m.top())
        y = m.top();
    c.moveTo(x, y);
    setCropRect(c);
}

// ---- Drawing ----------------------------------------------------------------------------

void CropView::drawSlice(QPainter& painter, const QString& name, const QRectF& viewRect)
{
    const QPixmap slice = SlicesManager::defaultManager().sliceNamed(name, kSliceSet);
    // A slice that is not found is left out; the rest is still drawn.
    if (!slice.isNull())
        painter.drawPixmap(widgetRect(viewRect), slice, QRectF(QPointF(0, 0), slice.size()));
}

void CropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF c = _cropRect;
    // The shade over everything but the rectangle (drawn with a hole: the picture beneath
    // belongs to another widget, so it cannot be cleared).
    QPainterPath shade;
    shade.addRect(rect());
    shade.addRect(widgetRect(c.adjusted(1, 1, -1, -1)));
    // Points inside both rectangles are crossed twice and stay unfilled, which makes the hole.
    shade.setFillRule(Qt::OddEvenFill);
    painter.fillPath(shade, QColor(0, 0, 0, 128));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    // A pen of width 1 is centred on its path, so the half point puts the line on whole pixels.
    // The white line lies just inside the black one.
    painter.drawRect(widgetRect(c.adjusted(2, 2, -2, -2)).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(widgetRect(c.adjusted(1, 1, -1, -1)).adjusted(0.5, 0.5, -0.5, -0.5));

    const double k = kCornerImageSize;
    // The corner pictures are 19 points wide, but only the outer 7 points of a corner start a
    // resize.
    drawSlice(painter, QStringLiteral("crop_Rect.p1"), QRectF(c.x(), c.y() + c.height() - k, k, k));
    drawSlice(painter, QStringLiteral("crop_Rect.p3"), QRectF(c.x() + c.width() - k, c.y() + c.height() - k, k, k));
    drawSlice(painter, QStringLiteral("crop_Rect.p9"), QRectF(c.x() + c.width() - k, c.y(), k, k));
    drawSlice(painter, QStringLiteral("crop_Rect.p7"), QRectF(c.x(), c.y(), k, k));
    drawSlice(painter, QStringLiteral("crop_cropRect_focus"), getFocusRect());
}
