// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ResourceListView;

// What a ResourceListView tells its owner: a click moved the focus to cell `index`, whose
// resource is to be applied now.
class ResourceListViewDelegate {
public:
    virtual ~ResourceListViewDelegate() = default;

    virtual void selectedViewOfIndex(ResourceListView* list, int index) {}
};
