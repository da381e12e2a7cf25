// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/library/SamplePictures.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <functional>

// Drawing shared by the library's items: the two sample pictures thumbnails show, shapes,
// and the size of thumbnails.
namespace Artwork {

inline constexpr QSize kThumbnail{160, 90};
inline constexpr QSize kStandardThumbnail{120, 90};

// The library's sample pictures (a sunny meadow and an evening sea), which the library's
// previews play too.
using engine::SamplePictures::evening;
using engine::SamplePictures::meadow;

// A heart, an n-pointed star (inner radius a fraction of the outer one) and a polygon with
// `corners` corners, each filling `box`.
QPainterPath heart(const QRectF& box);
QPainterPath star(const QRectF& box, int points, double inner);
QPainterPath polygon(const QRectF& box, int corners, double rotationDegrees = -90);

// A picture of `size` whose grey level at each pixel is `order(x, y)` (x and y in 0..1, y
// down) stretched to the full range: the order in which a wipe reaches the pixels.
QImage lumaMap(QSize size, const std::function<double(double, double)>& order);

// `from` turning into `to` halfway through a wipe that follows `luma` (a dissolve for a null
// luma map), as a thumbnail.
QImage halfway(const QImage& from, const QImage& to, const QImage& luma, double softness);

// A dark slate with a faint grid, behind drawn thumbnails.
QImage slate(QSize size);

}  // namespace Artwork
