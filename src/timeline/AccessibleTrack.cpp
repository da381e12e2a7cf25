// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/AccessibleTrack.h"

#include "timeline/ClipView.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/TimelineAccessibility.h"
#include "timeline/TrackView.h"

#include <algorithm>

// Answers assistive tools straight from the row's current child widgets, building the lists anew
// on each query, so no stored index can go stale when clips are added, moved or removed. Two
// numberings exist side by side: the list side counts the row's child widgets, the table side only
// its clip views, so one clip can have different indexes in the two. Selection is read from the
// clip views' focus flag and changed only through their delegate.
AccessibleTrack::AccessibleTrack(TrackView* row, Parts parts)
    : AccessibleControl(row, QAccessible::List, std::move(parts))
{
}

void* AccessibleTrack::interface_cast(QAccessible::InterfaceType type)
{
    // The table interface is a second base class, so the cast must yield that base's own address;
    // other types go to the first base.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return AccessibleControl::interface_cast(type);
}

QList<QWidget*> AccessibleTrack::children() const
{
    QList<QWidget*> views;
    for (QObject* child : widget()->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        // A child that is a window of its own, such as a popup, does not lie in the row and is
        // left out.
        if (view && !view->isWindow())
            views.append(view);
    }
    // Views at the same x keep their order in the child list, because the sort is stable.
    std::stable_sort(views.begin(), views.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    return views;
}

QList<ClipView*> AccessibleTrack::clips() const
{
    QList<ClipView*> views;
    for (QWidget* child : children()) {
        if (auto* clip = qobject_cast<ClipView*>(child))
            views.append(clip);
    }
    return views;
}

int AccessibleTrack::childCount() const
{
    return int(children().size());
}

QAccessibleInterface* AccessibleTrack::child(int index) const
{
    const QList<QWidget*> views = children();
    return index >= 0 && index < views.size() ? QAccessible::queryAccessibleInterface(views[index]) : nullptr;
}

int AccessibleTrack::indexOfChild(const QAccessibleInterface* child) const
{
    // An object that is no widget casts to null, which the list does not hold, so the result is -1
    // as for a stranger.
    return child ? int(children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}

QAccessibleInterface* AccessibleTrack::cellAt(int row, int column) const
{
    const QList<ClipView*> views = clips();
    if (column != 0 || row < 0 || row >= views.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(views[row]);
}

QList<QAccessibleInterface*> AccessibleTrack::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        cells.append(cellAt(row, 0));
    return cells;
}

QString AccessibleTrack::columnDescription(int column) const
{
    return column == 0 ? text(QAccessible::Name) : QString();
}

QString AccessibleTrack::rowDescription(int row) const
{
    const QList<ClipView*> views = clips();
    return row >= 0 && row < views.size() ? clipAccessibleDescription(*views[row]) : QString();
}

QList<int> AccessibleTrack::selectedRows() const
{
    QList<int> rows;
    const QList<ClipView*> views = clips();
    for (int row = 0; row < views.size(); ++row) {
        if (views[row]->focus())
            rows.append(row);
    }
    return rows;
}

bool AccessibleTrack::isRowSelected(int row) const
{
    const QList<ClipView*> views = clips();
    return row >= 0 && row < views.size() && views[row]->focus();
}

bool AccessibleTrack::setRowSelected(int row, bool selected)
{
    const QList<ClipView*> views = clips();
    if (row < 0 || row >= views.size() || !widget()->isEnabled())
        return false;
    ClipView* view = views[row];
    if (ClipViewDelegate* delegate = view->delegate())
        delegate->setViewNotResetPreFocusViews(view, selected);
    // Reads the flag back instead of assuming success: without a delegate, the answer is true only
    // if the clip already was in the wanted state.
    return view->focus() == selected;
}
