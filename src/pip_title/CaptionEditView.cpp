// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/CaptionEditView.h"

#include "pip_title/CaptionEditViewDelegate.h"
#include "toolkit/VECustomCursor.h"

#include <QMouseEvent>
#include <QPainter>

// Paints one title line's image and turns left-button gestures into a selection and a move. A
// press records the pointer's global position and the overlay's frame; each drag step works out
// the next origin from these two, moves the overlay within the limits of its parent, and only then
// calls the delegate, which thus finds the new geometry in place. The delegate may be null, and
// the overlay then still moves.
CaptionEditView::CaptionEditView(QWidget* parent) : QWidget(parent)
{
    setCursor(
        VECustomCursor::cursorFromSlice(QStringLiteral("timeline-dragmove"), QPointF(0.5, 0.5), Qt::SizeAllCursor));
    setFocusPolicy(Qt::ClickFocus);
}

void CaptionEditView::setCaptionImage(const QImage& image)
{
    if (image.isNull())
        return;
    _captionImage = image;
    update();
}

void CaptionEditView::setIsSeleted(bool selected)
{
    _isSeleted = selected;
    update();
}

void CaptionEditView::setEnbleMoveText(bool enable)
{
    _enbleMoveText = enable;
    update();
}

void CaptionEditView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The image at its own pixel size, from the view's top-left corner.
    painter.drawImage(QPointF(0, 0), _captionImage);
    if (_enbleMoveText) {
        painter.setPen(QPen(_isSeleted ? Qt::red : Qt::blue, 1));
        // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so the full
        // rect() would lose its right and bottom sides.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CaptionEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    _isSeleted = true;
    _pressed = true;
    // Global, because local coordinates would shift with the overlay as it moves under the
    // pointer.
    _mousePoint = event->globalPosition();
    _oldMouseRect = geometry();
    if (_delegate)
        _delegate->didSeletedCaptionEditView(this);
}

void CaptionEditView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_pressed || !_enbleMoveText || !(event->buttons() & Qt::LeftButton) || !parentWidget())
        return;
    // Measured from the press, not from the last step, so rounding does not add up and an axis
    // held at its limit catches up with the pointer when it returns.
    const QPointF delta = event->globalPosition() - _mousePoint;
    const QPoint candidate = _oldMouseRect.topLeft() + QPoint(qRound(delta.x()), qRound(delta.y()));
    move(followedOrigin(candidate, geometry(), parentWidget()->size()));
    if (_delegate)
        _delegate->changeCaptionEditViewPosition(this);
}

void CaptionEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        _pressed = false;
    QWidget::mouseReleaseEvent(event);
}

// Both limits are strict, and symmetric in the two directions of an axis, so the same test
// holds for y measured from the top as from the bottom.
QPoint CaptionEditView::followedOrigin(QPoint candidate, const QRect& frame, QSize room)
{
    // An overlay of 100 x 40 in a room of 640 x 360 may have x between -50 and 590 and y between
    // -20 and 340, limits excluded. From (580, 90) a candidate of (600, 100) gives (580, 100): x
    // stays, y follows.
    const QPointF half(frame.width() / 2.0, frame.height() / 2.0);
    const bool followsX = -half.x() < candidate.x() && candidate.x() < room.width() - half.x();
    const bool followsY = -half.y() < candidate.y() && candidate.y() < room.height() - half.y();
    return {followsX ? candidate.x() : frame.x(), followsY ? candidate.y() : frame.y()};
}
