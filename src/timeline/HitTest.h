// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>

// The timeline's one point-in-rectangle rule: the left and top edges belong to a rectangle, the
// right and bottom ones do not, so a pixel's square holds that pixel's position alone.
class HitTest {
public:
    static bool holds(const QRectF& rect, const QPointF& point)
    {
        return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top()
               && point.y() < rect.top() + rect.height();
    }
};
