// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

namespace mltservices::Mosaic {

// Block sizes are given for a picture of this height (the project's frame) and scaled with
// the height of the picture they are drawn on, so that preview and export look alike.
inline constexpr int kReferenceHeight = 720;

// `block` (pixels of a kReferenceHeight picture) for a picture `height` pixels high; at
// least 1.
int scaledBlock(int block, int height);

// Fills every `block` by `block` square of `area` (in pixels; the squares start at its top
// left corner) with the square's mean colour. What lies outside `picture` (4 bytes a pixel)
// is left out.
void pixelate(QImage& picture, const QRect& area, int block);

}  // namespace mltservices::Mosaic
