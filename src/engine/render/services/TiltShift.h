// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IVideoClipProcessor.h"

#include <QImage>

namespace mltservices {

// A tilt-shift look: a sharp band across the picture, the rest blurred, with a short soft
// edge between them. Blur and edge are shares of the picture's height, so a picture looks
// the same at every size.
class TiltShift {
public:
    // `band`: its centre in percent of the picture (y from the top), its `distance` (between
    // the band's edges) in percent of the picture's width, its `angle` in degrees turning a
    // horizontal band anticlockwise (45: rising to the right).
    explicit TiltShift(const tagTiltShiftStruct& band);

    // Draws the look on `picture` (4 bytes a pixel).
    void apply(QImage& picture) const;

private:
    // How sharp the picture stays at `distance` pixels from the band's middle line, in
    // 256ths: 256 inside the band, 0 past its soft edge.
    int sharpness(double distance, double halfWidth, double softEdge) const;

    double _x, _y, _width, _angle;
};

}  // namespace mltservices
