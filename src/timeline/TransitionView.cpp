// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TransitionView.h"

#include "model/project/TrackType.h"
#include "model/skins/SliceDrawing.h"
#include "timeline/ClipView.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/TimelineSlices.h"
#include "timeline/YFlip.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

// Draws the box of a selected transition and hands mouse work on to the clip view it sits in.
// Selection drives visibility: setFocus() shows or hides the widget, and the same flag picks the
// images paintEvent() uses. Presses and releases are ignored so that Qt passes them to the parent,
// while a move without buttons goes to the delegate in the clip view's coordinates.
TransitionView::TransitionView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is down, and the hover that
    // mouseMoveEvent() forwards would not arrive.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void TransitionView::setFocus(bool focus)
{
    // The shown state is compared as well as the flag, so a box whose visibility has drifted from
    // its selection is put right. isVisibleTo() does this without being misled by a hidden
    // ancestor.
    if (focus == _focus && isVisibleTo(parentWidget()) == focus)
        return;
    _focus = focus;
    setVisible(focus);
    update();
}

void TransitionView::setIsTrimming(bool trimming)
{
    _isTrimming = trimming;
    update();
}

bool TransitionView::canOperation() const
{
    return !_delegate || _delegate->isAcceptKeyDown();
}

QString TransitionView::backgroundImageName() const
{
    return _focus ? QStringLiteral("timeline-trans-focus") : QStringLiteral("timeline-trans-normal");
}

QString TransitionView::markThumbImg() const
{
    return _focus ? QStringLiteral("timeline_transmark_focus") : QStringLiteral("timeline-trans-normal");
}

ClipView* TransitionView::clipView() const
{
    // Null when the parent is missing or is not a clip view, so callers have to check.
    return qobject_cast<ClipView*>(parentWidget());
}

void TransitionView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int boxWidth = width();
    const int boxHeight = height();
    if (_focus)
        TimelineSlices::drawBox(painter, backgroundImageName(), rect(), event->rect(),
                                TimelineSlices::narrowLimit(TrackType::Video));

    // A light wedge over the lower left half, fading out toward the bottom.
    QPolygonF wedge;
    for (const QPointF corner : {QPointF(2, 2), QPointF(boxWidth - 4, boxHeight - 4), QPointF(2, boxHeight - 4)})
        wedge << YFlip::point(corner, boxHeight);
    // The gradient is given in widget coordinates, where y grows downward: clear at the bottom
    // edge, 0.3 opaque at the top.
    QLinearGradient gradient(0, boxHeight, 0, 0);
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPolygon(wedge);

    const QPixmap mark = TimelineSlices::slice(painter, markThumbImg());
    if (!mark.isNull()) {
        const QSizeF size = mark.deviceIndependentSize();
        // A mark wider than the box is cropped, not squeezed: a mark of 30 in a box of 20 shows
        // its left 20.
        const qreal markWidth = std::min<qreal>(size.width(), boxWidth);
        const QRectF place((boxWidth - markWidth) * 0.5, boxHeight - size.height() - 4, markWidth, size.height());
        const qreal ratio = mark.devicePixelRatio();
        // The source rectangle counts the pixmap's own pixels, so at a ratio of 2 a width of 20
        // reads 40 of them.
        painter.drawPixmap(YFlip::rect(place, boxHeight), mark, QRectF(0, 0, markWidth * ratio, size.height() * ratio));
    }

    if (!_isTrimming) {
        const QPixmap border = TimelineSlices::slice(painter, QStringLiteral("timeline-vclip-focus"));
        if (!border.isNull())
            drawImage3PartInVisibleRectOfViewBounds(painter, border, event->rect(), rect(), true);
    }
}

// Presses pass through to the clip view and the track area, which handle the transition.
void TransitionView::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void TransitionView::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void TransitionView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    ClipView* clip = clipView();
    if (event->buttons() == Qt::NoButton && canOperation() && rect().contains(point) && _delegate && clip)
        _delegate->mouseMovedOnClipView(clip, mapToParent(point));
    else
        event->ignore();
}
