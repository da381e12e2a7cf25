// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

class QAbstractScrollArea;
class QWidget;

// The part of a view that the scroll area around it shows, and scrolling it. The timeline's
// track area, heads column and ruler are each the document of a scroll area; a view outside
// one counts as wholly shown.
class VisibleArea {
public:
    // The shown part of `view`, in its own coordinates.
    static QRect of(const QWidget& view);
    // Scrolls as little as possible so that `rect` (view coordinates) is shown; a rectangle
    // larger than the shown part is shown from its left or top edge.
    static void scrollToShow(QWidget& view, const QRect& rect);
    // Scrolls so that the shown part starts at `origin` (view coordinates), as far as the
    // scroll area can.
    static void scrollTo(QWidget& view, const QPoint& origin);
    // The scroll area's viewport in the coordinates of the view's window (without a scroll
    // area, the view itself).
    static QRect viewportInWindow(const QWidget& view);
    // `point` (view coordinates) in the coordinates of the scroll area's viewport.
    static QPoint inViewport(const QWidget& view, const QPoint& point);

private:
    static QAbstractScrollArea* scrollAreaOf(const QWidget& view);
};
