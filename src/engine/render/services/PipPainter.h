// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace mltservices {

class PipLook;

// Where an overlay lies in a frame: its centre and size as fractions of the frame, its angle
// in degrees clockwise, its opacity 0 to 1.
struct PipPlacement {
    double x = 0.5;
    double y = 0.5;
    double width = 1.0;
    double height = 1.0;
    double angle = 0.0;
    double opacity = 1.0;
};

// Draws an overlay picture onto a frame with its look: the chroma key and the mask cut the
// picture, the border goes round what is left of it (its rectangle, or the mask's shape),
// the shadow falls right and down of both, and all of it is turned about the centre.
class PipPainter {
public:
    // `canvas` is the frame, opaque (drawn on as premultiplied).
    explicit PipPainter(QImage& canvas) : _canvas(canvas) {}

    // `overlay` is straight RGBA at the placed size.
    void paint(const QImage& overlay, const PipPlacement& placement, const PipLook& look);

private:
    QImage& _canvas;
};

}  // namespace mltservices
