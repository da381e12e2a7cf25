// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

#include <vector>

class AccessibleResourceTile;
class VEResourceBrowserView;

// A resource grid as assistive tools see it: a list whose items are its tiles (which the grid
// draws itself), followed by its child widgets (the "Add to Timeline" button, the rename
// field). The tiles' interfaces are made when first asked for and deleted with the grid's or
// when the grid has fewer tiles.
class AccessibleResourceGrid : public QAccessibleWidget {
public:
    explicit AccessibleResourceGrid(VEResourceBrowserView* grid);
    ~AccessibleResourceGrid() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    VEResourceBrowserView* grid() const;
    int tileCount() const;
    // Keeps one tile interface per tile.
    void matchTiles() const;

    mutable std::vector<AccessibleResourceTile*> _tiles;
};
