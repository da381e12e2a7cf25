// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/TiltShiftEditView.h"

#include "editors/TiltShiftEditViewDatasource.h"
#include "editors/TiltShiftEditViewDelegate.h"
#include "toolkit/VECustomCursor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Whether a lies less than `reach` from b, the difference cut to a whole number.
bool near(double a, double b, double reach)
{
    return std::abs(std::trunc(a - b)) < reach;
}

// A pointer position cut to whole points, as the drags measure it.
QPointF wholePoint(QPointF p)
{
    return QPointF(std::trunc(p.x()), std::trunc(p.y()));
}

// A position dragged along one axis of length `length`, kept on the view, as a whole percent.
int wholePercentOnAxis(double position, double length)
{
    if (length <= 0)
        return 0;
    position = position > length ? length : position < 0 ? 0 : std::trunc(position);
    return int(std::trunc(position * 100 / length));
}

}  // namespace

TiltShiftEditView::TiltShiftEditView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void TiltShiftEditView::setDataSource(TiltShiftEditViewDatasource* dataSource)
{
    _dataSource = dataSource;
    update();
}

QPointF TiltShiftEditView::rotatePoint(QPointF p, QPointF c, double a)
{
    const double dx = p.x() - c.x(), dy = p.y() - c.y();
    return QPointF(c.x() + dx * std::cos(a) + dy * std::sin(a), c.y() + dy * std::cos(a) - dx * std::sin(a));
}

double TiltShiftEditView::angleOfDegrees(int degrees)
{
    return ((270 - degrees) % 180) / 180.0 * std::numbers::pi;
}

// Rounded, not cut, so that a band that was not turned keeps its angle.
int TiltShiftEditView::degreesOfAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    const long n = std::lround(std::fmod(angle * -180 / std::numbers::pi + 90, 360.0));
    return int(((n % 180) + 180) % 180);
}

QPointF TiltShiftEditView::viewPoint(QPointF widgetPoint) const
{
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

bool TiltShiftEditView::isEnabledByDataSource() const
{
    return _dataSource && _dataSource->tiltShiftEditViewTiltEnable(const_cast<TiltShiftEditView*>(this));
}

bool TiltShiftEditView::readRecord()
{
    if (!isEnabledByDataSource())
        return false;
    const tagTiltShiftStruct record = _dataSource->tiltShiftEditViewTiltInfo(this);
    const double w = width(), h = height();
    Band& band = _tiltShiftInfo;
    band.centerPosX = record.centerX;
    band.centerPosY = 100 - record.centerY;
    band.distancePercent = record.distance;
    band.centerPt = QPointF(record.centerX / 100.0 * w, h * (100 - record.centerY) / 100.0);
    band.distance = record.distance / 100.0 * w;
    band.angle = angleOfDegrees(record.angle);
    _dragInfo = _tiltShiftInfo;
    return true;
}

tagTiltShiftStruct TiltShiftEditView::currentInfo() const
{
    return {_dragInfo.centerPosX, 100 - _dragInfo.centerPosY, _dragInfo.distancePercent,
            degreesOfAngle(_dragInfo.angle), 0};
}

QPointF TiltShiftEditView::firstHandle(const Band& band) const
{
    const QPointF c = band.centerPt;
    return rotatePoint(QPointF(c.x() - band.distance / 2, c.y()), c, band.angle);
}

QPointF TiltShiftEditView::secondHandle(const Band& band) const
{
    const QPointF c = band.centerPt;
    return rotatePoint(QPointF(c.x() + band.distance / 2, c.y()), c, band.angle);
}

// ---- Drawing ----------------------------------------------------------------------------

void TiltShiftEditView::paintEvent(QPaintEvent*)
{
    if (!isEnabledByDataSource())
        return;
    if (!_isDraging)
        readRecord();
    const Band& band = _dragInfo;
    const QPointF c = band.centerPt;
    const double d = band.distance, a = band.angle, r = kRingRadius;
    const double w = width(), h = height();
    // A point of the unturned band turned into place, in widget coordinates.
    auto place = [&](double x, double y) {
        const QPointF p = rotatePoint(QPointF(x, y), c, a);
        return QPointF(p.x(), h - p.y());
    };

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::green, 3));
    if (2 * r <= d) {
        painter.drawEllipse(QPointF(c.x(), h - c.y()), r, r);
        painter.drawLine(place(c.x() - r + 4, c.y()), place(c.x() + r - 4, c.y()));
        painter.drawLine(place(c.x(), c.y() - r + 4), place(c.x(), c.y() + r - 4));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::green);
    for (QPointF handle : {firstHandle(band), secondHandle(band)})
        painter.drawEllipse(QPointF(handle.x(), h - handle.y()), kHandleRadius, kHandleRadius);
    // Long enough to cross the whole view at any angle.
    painter.setPen(QPen(Qt::green, 1));
    for (double x : {c.x() - d / 2, c.x() + d / 2})
        painter.drawLine(place(x, -2 * w), place(x, h + 2 * w));
}

// ---- Hovering ---------------------------------------------------------------------------

// Only the band between its two edges (and a handle's reach beyond them) is active: a handle,
// else the ring, else the inside that moves the band.
int TiltShiftEditView::zoneAt(QPointF p) const
{
    const Band& band = _tiltShiftInfo;
    const QPointF c = band.centerPt;
    const QPointF q = rotatePoint(p, c, -band.angle);
    if (std::abs(q.x() - c.x()) > band.distance / 2 + kHandleReach)
        return DragNone;
    const QPointF h1 = firstHandle(band), h2 = secondHandle(band);
    if (near(p.x(), h1.x(), kHandleReach) && near(p.y(), h1.y(), kHandleReach))
        return DragFirstEdge;
    if (near(p.x(), h2.x(), kHandleReach) && near(p.y(), h2.y(), kHandleReach))
        return DragSecondEdge;
    const double dx = c.x() - p.x(), dy = c.y() - p.y();
    if (near(dx * dx + dy * dy, kRingRadius * kRingRadius, kRingReach))
        return DragRotate;
    return DragMove;
}

void TiltShiftEditView::hoverAt(QPointF point)
{
    if (!_isDraging && !readRecord())
        return;
    _dragType = zoneAt(point);
    updateCursor();
}

void TiltShiftEditView::updateCursor()
{
    switch (_dragType) {
    case DragMove: setCursor(VECustomCursor::dragMoveCursor()); break;
    case DragRotate: setCursor(VECustomCursor::rotateCursor()); break;
    case DragFirstEdge:
    case DragSecondEdge:
        // The band turns clockwise while the cursor's angle turns counter-clockwise.
        setCursor(VECustomCursor::leftStretchCursorWithAngle(float(-_tiltShiftInfo.angle * 180 / std::numbers::pi)));
        break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void TiltShiftEditView::leaveEvent(QEvent*)
{
    if (_isDraging)
        return;
    _dragType = DragNone;
    setCursor(Qt::ArrowCursor);
}

// ---- Mouse ------------------------------------------------------------------------------

void TiltShiftEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = viewPoint(event->position());
    _mouseDownPt = wholePoint(point);
    // The press point decides what is dragged, as hovering there would have (a pointer that
    // never hovered, or a window that was not active, still finds the handle under it).
    hoverAt(point);
}

void TiltShiftEditView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = viewPoint(event->position());
    if (event->buttons() & Qt::LeftButton)
        dragTo(point);
    else if (isActiveWindow())
        hoverAt(point);
}

// Measured from the press, against the band as it was then.
void TiltShiftEditView::dragTo(QPointF point)
{
    if (!isEnabledByDataSource())
        return;
    _isDraging = true;
    const QPointF p = wholePoint(point), m = _mouseDownPt;
    const double w = width(), h = height();
    const QPointF c = _tiltShiftInfo.centerPt;
    const double a = _tiltShiftInfo.angle;
    Band& band = _dragInfo;
    switch (_dragType) {
    case DragMove:
        band.centerPosX = wholePercentOnAxis(p.x() + c.x() - m.x(), w);
        band.centerPosY = wholePercentOnAxis(p.y() + c.y() - m.y(), h);
        band.centerPt = QPointF(w * band.centerPosX / 100, h * band.centerPosY / 100);
        break;
    case DragFirstEdge:
    case DragSecondEdge: {
        // Twice the pointer's distance from the band's centre line.
        const double s = 2 * std::abs(rotatePoint(p, c, -a).x() - c.x());
        const double width = std::max(std::min(s, w), kMinimumWidth);
        band.distancePercent = w > 0 ? int(std::trunc(width * 100 / w)) : 0;
        band.distance = w * band.distancePercent / 100;
        break;
    }
    case DragRotate:
        // Angles from the centre measured clockwise from straight up, so that a pointer going
        // round the ring turns the band with it on every side of the centre.
        band.angle = a + std::atan2(p.x() - c.x(), p.y() - c.y()) - std::atan2(m.x() - c.x(), m.y() - c.y());
        break;
    default: break;
    }
    update();
}

void TiltShiftEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _isDraging = false;
    if (!isEnabledByDataSource())
        return;
    if (_delegate)
        _delegate->tiltShiftEditViewTiltShiftInfoChanged(this, currentInfo());
    update();
}
