// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What the timeline controller asks of and tells the main window as a whole. Every operation
// has a default body: the timeline may be worked on, and notices do nothing, so a delegate
// overrides only what it handles. The requests other parts of the window serve have their own
// interfaces: TimelineClipEditorDelegate, TimelinePIPHandlesDelegate and
// TimelineLibraryDelegate.
class TimelineViewControllerDelegate {
public:
    virtual ~TimelineViewControllerDelegate() = default;

    // Whether the timeline takes mouse and key work now: false while an editor or a sheet is
    // open over the main window.
    virtual bool canOperationTimeline() { return true; }
    // The zoom changed; the zoom slider takes the controller's timelineScaleValue().
    virtual void timelineScaleValueChanged() {}
    // An import of files onto the timeline (or of a voice-over) ended and the views show it.
    virtual void addingFileToTimelineFinished() {}
    // The selection changed: the main window enables its edit tools again.
    virtual void updateButtonState() {}
    // The views were rebuilt from the model, which is `length` milliseconds long now (whatever
    // changed it: an edit, a window's change, an import).
    virtual void timelineReloaded(qint64 length) {}
};
