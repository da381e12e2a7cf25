// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

// What the picture-in-picture handles ask of the window that lays them over its preview.
// Every call has a body that does nothing, so a host answers only what it needs.
class PIPRotateZoomViewDelegate {
public:
    virtual ~PIPRotateZoomViewDelegate() = default;

    // The player's picture rectangle: its size turns points into fractions of the picture when
    // a drag is written to the clip. Empty (the default): nothing is written.
    virtual QRectF playerRect() const { return {}; }
    // A press: the host notes how its player area is scrolled, to keep it after re-binding.
    virtual void needCheckScrollViewVisibleRect() {}
    // After every binding: the host makes the room the box needs beyond the picture (the
    // overlay's leftAdd, topAdd, rightAdd, bottomAdd) and lays the overlay over picture and room.
    virtual void needToChangeRotateZoomViewAndSuperViewFrameFrame() {}
    // After every release: the host binds the overlay again at its playhead.
    virtual void reinitRotateZoomViewFrame() {}
    // A click selected another picture-in-picture clip: the host brings its timeline's clip
    // views in line with the model's focus.
    virtual void needChangeAnotherPIP() {}
};
