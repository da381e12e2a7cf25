// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the hosts of the main window's parts ask of the window as a whole; the main window's
// controller answers. Main thread only.
class MainWindowState {
public:
    // Whether the window may be worked on now: it is the one visible window, not counting the
    // media browser, pop-up menus and tool tips.
    virtual bool canOperationTimeline() = 0;
    // Blocks (false) or frees (true) the library, the tool bar with the timeline and, when asked
    // to, the preview.
    virtual void enableMainWindowAction(bool enable) = 0;
    // Weighs which tool buttons may be used again.
    virtual void updateButtonState() = 0;

protected:
    ~MainWindowState() = default;
};
