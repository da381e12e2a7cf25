// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <memory>

class ResourceListView;

// Where a ResourceListView gets its resources. Without answers the list is empty.
class ResourceListViewDataSource {
public:
    virtual ~ResourceListViewDataSource() = default;

    virtual int numberOfItemsInResourceListView(ResourceListView* list) { return 0; }
    virtual std::shared_ptr<CommonResource> resourceListViewResourceObjectAtIndex(ResourceListView* list, int index)
    {
        return nullptr;
    }
    virtual bool resourceListViewSelectionDidChange(ResourceListView* list) { return true; }
    virtual void resourceListViewDidDoubleClicked(ResourceListView* list) {}
};
