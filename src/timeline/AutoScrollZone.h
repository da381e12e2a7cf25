// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

// Where a drag near the edges of the timeline's scroll area scrolls the track area, and how
// fast. The zones are measured in the window, with y growing up from its bottom edge: the left
// and right ones 30 pixels inside the shown part's sides, the top one 30 pixels below its top
// edge and the bottom one 45 pixels above its bottom edge, each reaching out to the window's
// edge and only where there is more of the track area to show that way.
class AutoScrollZone {
public:
    enum Direction { Left = 0, Right = 1, Up = 2, Down = 3 };

    struct Step {
        int speed;  // pixels per tick
        Direction direction;
    };

    // `window`: the window's size; `pointer`: the pointer in the window (Qt coordinates);
    // `viewport`: the scroll area's viewport in the window; `shown` and `viewSize`: the shown
    // part of the track area (its own coordinates) and its whole size. Of the zones that hold
    // the pointer, the last in the order left, right, top, bottom wins.
    static std::optional<Step> at(const QSize& window, const QPointF& pointer, const QRect& viewport,
                                  const QRect& shown, const QSize& viewSize);
};
