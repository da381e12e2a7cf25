// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the timeline controller asks of the resource library of the main window. The
// operation does nothing by default.
class TimelineLibraryDelegate {
public:
    virtual ~TimelineLibraryDelegate() = default;

    // The preview is about to load the timeline: the resource library lets go of its
    // selection.
    virtual void removeResourceSelectedState() {}
};
