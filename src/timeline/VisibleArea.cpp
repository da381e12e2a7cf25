// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/VisibleArea.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

// How far a shown span [shownStart, shownStart + shownLength) must move to show
// [start, start + length), as little as possible.
int scrollDistance(int start, int length, int shownStart, int shownLength)
{
    // With 100 to 200 shown, a span starting at 50 gives -50. A span longer than the shown part
    // takes this branch too, because its two ends cannot both fit and the start wins.
    if (start < shownStart || length > shownLength)
        return start - shownStart;
    // With 100 to 200 shown, a span from 180 to 220 gives 20, just enough to bring its end in; one
    // ending at or before 200 gives 0.
    const int overshoot = start + length - (shownStart + shownLength);
    return overshoot > 0 ? overshoot : 0;
}

}  // namespace

QAbstractScrollArea* VisibleArea::scrollAreaOf(const QWidget& view)
{
    QWidget* viewport = view.parentWidget();
    auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    // A scroll area has other child widgets besides its viewport, such as the scroll bars'
    // containers, so a grandparent of the right type is not enough.
    return area && area->viewport() == viewport ? area : nullptr;
}

QRect VisibleArea::of(const QWidget& view)
{
    const QAbstractScrollArea* area = scrollAreaOf(view);
    if (!area)
        return view.rect();
    // The viewport's corner in view coordinates is the scroll offset: a view scrolled 300 to the
    // right sits at x -300 in the viewport, so this gives x 300.
    const QRect viewport(view.mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    // A view smaller than the viewport would otherwise report space beyond its own edges.
    return viewport.intersected(view.rect());
}

void VisibleArea::scrollToShow(QWidget& view, const QRect& rect)
{
    QAbstractScrollArea* area = scrollAreaOf(view);
    if (!area)
        return;
    // Left unclipped, unlike in of(), since the distances need the viewport's full size.
    const QRect shown(view.mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    QScrollBar* horizontal = area->horizontalScrollBar();
    QScrollBar* vertical = area->verticalScrollBar();
    // The distance is relative, so it is added to the bar's present value; setValue() holds the
    // sum within the bar's range.
    horizontal->setValue(horizontal->value() + scrollDistance(rect.x(), rect.width(), shown.x(), shown.width()));
    vertical->setValue(vertical->value() + scrollDistance(rect.y(), rect.height(), shown.y(), shown.height()));
}

void VisibleArea::scrollTo(QWidget& view, const QPoint& origin)
{
    QAbstractScrollArea* area = scrollAreaOf(view);
    if (!area)
        return;
    const QPoint shown = view.mapFrom(area->viewport(), QPoint(0, 0));
    QScrollBar* horizontal = area->horizontalScrollBar();
    QScrollBar* vertical = area->verticalScrollBar();
    // With 300 shown at the left and an origin of 500, the bar moves on by 200.
    horizontal->setValue(horizontal->value() + origin.x() - shown.x());
    vertical->setValue(vertical->value() + origin.y() - shown.y());
}

QRect VisibleArea::viewportInWindow(const QWidget& view)
{
    const QAbstractScrollArea* area = scrollAreaOf(view);
    const QWidget& shown = area ? *area->viewport() : view;
    return QRect(shown.mapTo(shown.window(), QPoint(0, 0)), shown.size());
}

QPoint VisibleArea::inViewport(const QWidget& view, const QPoint& point)
{
    const QAbstractScrollArea* area = scrollAreaOf(view);
    return area ? view.mapTo(area->viewport(), point) : point;
}
