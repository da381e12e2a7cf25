// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class PlayerViewController;

// What the preview pane tells the main window. Every operation has a default body that does
// nothing.
class PlayerViewControllerDelegate {
public:
    virtual ~PlayerViewControllerDelegate() = default;

    // The preview is about to be used: each delayed load and each press of the play button.
    virtual void playerOfPlayerViewControllerIsUsed(PlayerViewController* pane) {}
    // Before the play button starts or pauses the preview, and after it paused it.
    virtual void playerWillStart() {}
    virtual void playerWillPaused() {}
    virtual void playerPaused() {}
    // A frame step (`next`: forward) on the timeline that did not come from the pane's own
    // button of that direction.
    virtual void playerBackOrNextFrame(bool next) {}
    virtual void PlayerWillEnterFullScreen() {}
    virtual void playerWillExitFullScreen() {}
};
