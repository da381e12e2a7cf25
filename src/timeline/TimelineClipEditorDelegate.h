// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the timeline controller asks of the clip editors of the main window: its menus' and
// keys' requests for an editor of the selected clip. Every operation does nothing by default.
class TimelineClipEditorDelegate {
public:
    virtual ~TimelineClipEditorDelegate() = default;

    // Open an editor on the model's selected clip (nothing without one): the editor of its
    // type (the transition editor when only its transition is selected), the crop editor, the
    // power-tool editor, and the picture-in-picture window on its green-screen page.
    virtual void performEditClip() {}
    virtual void beginCropEditAction() {}
    virtual void clickPowertoolAction() {}
    virtual void showPIPWndThenShowGreenScreen() {}
};
