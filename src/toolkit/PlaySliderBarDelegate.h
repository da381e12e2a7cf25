// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class PlaySliderBar;

// What a PlaySliderBar tells its owner; every operation has an empty default.
class PlaySliderBarDelegate {
public:
    virtual ~PlaySliderBarDelegate() = default;

    // A press on the knob or the track starts a drag.
    virtual void playSliderBarDidStartDragging(PlaySliderBar*) {}
    // The value changed by the user (a press on the track, a drag, performDragedToValue).
    virtual void playSliderBar(PlaySliderBar*, float /*value*/) {}
    // The mouse button was released.
    virtual void playSliderBarDidStopDragging(PlaySliderBar*) {}
};
