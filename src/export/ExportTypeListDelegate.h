// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// What a profile list (ExportTypeListView) tells the page that shows it.
class ExportTypeListDelegate {
public:
    virtual ~ExportTypeListDelegate() = default;

    // The pointer is over the list: `y` is its height within the whole list, measured from
    // the list's bottom; `pointY` its height in the floating window from the bottom, none
    // over the sub-list.
    virtual void moveToItem(int y, std::optional<int> pointY) = 0;
    // A row was clicked: its index, and whether it belongs to the sub-list.
    virtual void choosItem(int index, bool sonList) = 0;
};
