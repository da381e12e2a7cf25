// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/VEResourceItem.h"

#include <memory>

class VEResourceBrowserView;

// Where a resource grid gets its tiles. Without answers the grid is empty.
class VEResourceBrowserViewDataSource {
public:
    virtual ~VEResourceBrowserViewDataSource() = default;

    // The number of tiles.
    virtual int numberOfRowsInBrowserView(VEResourceBrowserView* view) { return 0; }
    // A new tile for `row`; a null tile is skipped.
    virtual std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView* view, int row)
    {
        return nullptr;
    }
};
