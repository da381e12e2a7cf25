// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

// The timeline's layout, drawing and hit rules are written with y growing upward from a
// box's bottom edge; Qt measures y downward from the top edge. Every rule that is not
// symmetric in y (rows stacked from the top, the ruler's marks on its bottom edge, the hint at
// the top left, scrolling a row into view) goes through here, so this is the one place where
// the two meet. Each function is its own inverse.
class YFlip {
public:
    // A y coordinate (an edge between pixels) in a box `height` tall.
    static int y(int y, int height) { return height - y; }
    static qreal y(qreal y, qreal height) { return height - y; }

    static QPointF point(const QPointF& point, qreal height) { return {point.x(), y(point.y(), height)}; }

    // A rectangle in a box `height` tall: its x and size kept, its far edge becomes its origin.
    static QRect rect(const QRect& rect, int height)
    {
        return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
    }
    static QRectF rect(const QRectF& rect, qreal height)
    {
        return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
    }
};
