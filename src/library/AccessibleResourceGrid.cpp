// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/AccessibleResourceGrid.h"

#include "library/AccessibleResourceTile.h"
#include "library/VEResourceBrowserView.h"

#include <QAccessible>

namespace {

// Presents the grid to assistive tools as one row of children, tiles first and child widgets after
// them. Tile interfaces are cached in _tiles, which matchTiles brings to the grid's item count
// before the cache is searched or indexed. Tiles leave the cache through release, which deletes
// them by their id in Qt's accessibility registry.
void release(AccessibleResourceTile* tile)
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(tile));
}

}  // namespace

AccessibleResourceGrid::AccessibleResourceGrid(VEResourceBrowserView* grid) : QAccessibleWidget(grid, QAccessible::List)
{
}

AccessibleResourceGrid::~AccessibleResourceGrid()
{
    for (AccessibleResourceTile* tile : _tiles)
        release(tile);
}

VEResourceBrowserView* AccessibleResourceGrid::grid() const
{
    return static_cast<VEResourceBrowserView*>(widget());
}

int AccessibleResourceGrid::tileCount() const
{
    return int(grid()->items().size());
}

void AccessibleResourceGrid::matchTiles() const
{
    const int count = tileCount();
    // Surplus tiles go from the end, so the remaining ones keep the index they were made with.
    while (int(_tiles.size()) > count) {
        release(_tiles.back());
        _tiles.pop_back();
    }
    while (int(_tiles.size()) < count)
        _tiles.push_back(new AccessibleResourceTile(grid(), int(_tiles.size())));
}

int AccessibleResourceGrid::childCount() const
{
    return tileCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* AccessibleResourceGrid::child(int index) const
{
    matchTiles();
    if (index >= 0 && index < int(_tiles.size()))
        return _tiles[index];
    // Indexes past the tiles are shifted down: with 5 tiles, child 6 is widget child 1.
    return QAccessibleWidget::child(index - int(_tiles.size()));
}

int AccessibleResourceGrid::indexOfChild(const QAccessibleInterface* child) const
{
    matchTiles();
    for (int i = 0; i < int(_tiles.size()); ++i) {
        if (_tiles[i] == child)
            return i;
    }
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    // The -1 is passed on unshifted; added to 5 tiles it would name tile 4.
    return widgetIndex < 0 ? -1 : int(_tiles.size()) + widgetIndex;
}

QAccessibleInterface* AccessibleResourceGrid::childAt(int x, int y) const
{
    if (QAccessibleInterface* widgetChild = QAccessibleWidget::childAt(x, y))
        return widgetChild;
    matchTiles();
    for (AccessibleResourceTile* tile : _tiles) {
        if (tile->rect().contains(x, y))
            return tile;
    }
    return nullptr;
}
