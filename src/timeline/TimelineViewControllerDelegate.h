// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What the timeline controller asks of and tells the main window. Every operation has a
// default body: the timeline may be worked on, and notices do nothing, so a delegate
// overrides only what it handles.
class TimelineViewControllerDelegate {
public:
    virtual ~TimelineViewControllerDelegate() = default;

    // Whether the timeline takes mouse and key work now: false while an editor or a sheet is
    // open over the main window.
    virtual bool canOperationTimeline() { return true; }
    // The preview is about to load the timeline: the resource library lets go of its
    // selection.
    virtual void removeResourceSelectedState() {}
    // The zoom changed; the zoom slider takes the controller's timelineScaleValue().
    virtual void timelineScaleValueChanged() {}
    // Puts the handles of the selected picture-in-picture clip over the preview, which shows
    // `position` (milliseconds); and takes them away (harmless when none are shown).
    virtual void addPIPRotateZoomViewToMainWndPlayer(qint64 position) {}
    virtual void removePIPRotateZoomViewFromMainWndPlayer() {}
    // An import of files onto the timeline (or of a voice-over) ended and the views show it.
    virtual void addingFileToTimelineFinished() {}
    // The selection changed: the main window enables its edit tools again.
    virtual void updateButtonState() {}
    // The views were rebuilt from the model, which is `length` milliseconds long now (whatever
    // changed it: an edit, a window's change, an import).
    virtual void timelineReloaded(qint64 length) {}
    // Open an editor on the model's selected clip (nothing without one): the editor of its
    // type (the transition editor when only its transition is selected), the crop editor, the
    // power-tool editor, and the picture-in-picture window on its green-screen page.
    virtual void performEditClip() {}
    virtual void beginCropEditAction() {}
    virtual void clickPowertoolAction() {}
    virtual void showPIPWndThenShowGreenScreen() {}
};
