// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the resource library asks of the main window's preview. The operation does nothing by
// default.
class ResourceViewPreviewDelegate {
public:
    virtual ~ResourceViewPreviewDelegate() = default;

    // The library has no resource to show: the preview goes back to the timeline (unless it
    // shows it already).
    virtual void showTimeline() {}
};
