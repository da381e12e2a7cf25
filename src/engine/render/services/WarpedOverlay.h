// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

namespace mltservices {

// An opaque overlay turned and scaled onto a frame with OpenCV's vectorised affine warp and
// blended at the rectangle's edges, where QPainter's smooth transform would do the same
// work a pixel span at a time.
class WarpedOverlay {
public:
    // Draws `overlay` (straight RGBA) centred at `center` of `canvas` (opaque, premultiplied
    // RGBA) at `size`, turned `angle` degrees clockwise. False, with nothing drawn, where it
    // does not apply: an overlay that is not wholly opaque, or other formats.
    static bool draw(QImage& canvas, const QImage& overlay, QPointF center, QSizeF size, double angle);
};

}  // namespace mltservices
