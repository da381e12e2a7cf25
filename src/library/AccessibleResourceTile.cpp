// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/AccessibleResourceTile.h"

#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "toolkit/AccessibleControl.h"

#include <QAccessible>
#include <QWidget>
#include <QWindow>

// Answers accessibility queries about one grid tile by looking it up in the live grid at each
// call, keeping only a guarded pointer and an index. isValid gates the methods that read the item
// list, so a tile whose grid is gone or has shrunk reports empty values or an invalid state.
// Actions are passed on as clicks at the centre of the tile's thumbnail.
AccessibleResourceTile::AccessibleResourceTile(VEResourceBrowserView* grid, int index) : _grid(grid), _index(index) {}

bool AccessibleResourceTile::isValid() const
{
    // Just the upper bound is tested, so the constructor must be given an index of 0 or more. With
    // 5 items, index 4 is valid and 5 is not.
    return _grid && _index < int(_grid->items().size());
}

QWindow* AccessibleResourceTile::window() const
{
    return _grid ? _grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleResourceTile::parent() const
{
    return _grid ? QAccessible::queryAccessibleInterface(_grid.data()) : nullptr;
}

QString AccessibleResourceTile::text(QAccessible::Text text) const
{
    if (!isValid())
        return {};
    const VEResourceItem& item = *_grid->items()[_index];
    switch (text) {
    case QAccessible::Name: return item.name();
    case QAccessible::Description: return item.resourceTip();
    default: return {};
    }
}

QRect AccessibleResourceTile::rect() const
{
    if (!isValid())
        return {};
    const QRect inGrid = _grid->widgetRect(_grid->items()[_index]->resourceItemFrame()).toRect();
    // Accessibility rectangles are in screen coordinates; the size needs no mapping.
    return QRect(_grid->mapToGlobal(inGrid.topLeft()), inGrid.size());
}

QAccessible::State AccessibleResourceTile::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.selected = _grid->resourceSelectedIndexs().contains(_index);
    state.invisible = !_grid->isVisible();
    state.disabled = !_grid->isEnabled();
    state.multiSelectable = _grid->isMultiSelecte();
    return state;
}

void* AccessibleResourceTile::interface_cast(QAccessible::InterfaceType type)
{
    // The cast is needed because the second base class lies at its own offset, which a void
    // pointer cannot carry.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList AccessibleResourceTile::actionNames() const
{
    return {pressAction(), showMenuAction()};
}

void AccessibleResourceTile::doAction(const QString& actionName)
{
    if (!isValid() || !_grid->isEnabled())
        return;
    if (actionName == pressAction())
        click(Qt::LeftButton);
    else if (actionName == showMenuAction())
        click(Qt::RightButton);
}

void AccessibleResourceTile::click(Qt::MouseButton button) const
{
    // Reads the item list unchecked, so isValid must hold, as doAction makes sure.
    AccessibleControl::click(_grid, _grid->widgetRect(_grid->items()[_index]->resourceItemFrame()).center(), button);
}
