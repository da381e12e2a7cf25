// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Artwork {

// Supplies drawing helpers for thumbnails: outlines scaled to a box, grey maps for wipes, a blend
// of two pictures halfway through a wipe, and a dark grid background. The outline functions return
// geometry only, so pen and brush are the caller's choice. lumaMap and halfway share one
// convention: the darker a pixel of the map, the earlier the new picture reaches it. Nothing is
// kept between calls.
QPainterPath heart(const QRectF& box)
{
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    QPainterPath path;
    path.moveTo(x + w * 0.5, y + h * 0.28);
    path.cubicTo(x + w * 0.5, y + h * 0.05, x + w * 0.05, y - h * 0.02, x + w * 0.02, y + h * 0.3);
    path.cubicTo(x, y + h * 0.6, x + w * 0.35, y + h * 0.75, x + w * 0.5, y + h);
    path.cubicTo(x + w * 0.65, y + h * 0.75, x + w, y + h * 0.6, x + w * 0.98, y + h * 0.3);
    path.cubicTo(x + w * 0.95, y - h * 0.02, x + w * 0.5, y + h * 0.05, x + w * 0.5, y + h * 0.28);
    return path;
}

// Corners alternate between the full and the inner radius, starting straight up because y grows
// downwards. Five points give ten corners, 36 degrees apart.
QPainterPath star(const QRectF& box, int points, double inner)
{
    QPainterPath path;
    const QPointF centre = box.center();
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0 ? 1.0 : inner) * 0.5;
        const double angle = -M_PI / 2 + i * M_PI / points;
        const QPointF corner(centre.x() + std::cos(angle) * box.width() * radius,
                             centre.y() + std::sin(angle) * box.height() * radius);
        // The first corner has to move, since a line would start from the path's default origin at
        // (0, 0).
        i == 0 ? path.moveTo(corner) : path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

// Corners lie on the ellipse inscribed in the box. Four corners at the default -90 degrees make a
// diamond touching the middle of each side; at -45 they make a rectangle about 0.71 of the box's
// width and height.
QPainterPath polygon(const QRectF& box, int corners, double rotationDegrees)
{
    QPainterPath path;
    const QPointF centre = box.center();
    for (int i = 0; i < corners; ++i) {
        const double angle = (rotationDegrees + i * 360.0 / corners) * M_PI / 180.0;
        const QPointF corner(centre.x() + std::cos(angle) * box.width() / 2,
                             centre.y() + std::sin(angle) * box.height() / 2);
        i == 0 ? path.moveTo(corner) : path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

QImage lumaMap(QSize size, const std::function<double(double, double)>& order)
{
    // Indexes are computed as size_t so large pictures cannot overflow int. at(0, height) is one
    // past the last pixel and so doubles as the element count.
    const auto at = [width = std::size_t(size.width())](int x, int y) {
        return std::size_t(y) * width + std::size_t(x);
    };
    std::vector<double> values(at(0, size.height()));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            values[at(x, y)] = order((x + 0.5) / size.width(), (y + 0.5) / size.height());
    }
    // Both extremes are dereferenced, so the size must hold at least one pixel.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    // The floor avoids a division by zero when the order is constant; every pixel then becomes 0.
    // With values from 2 to 6, a 3 becomes 0.25 * 255, rounded to 64.
    const double span = std::max(*high - *low, 1e-9);
    QImage grey(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            row[x] = static_cast<uchar>(std::lround((values[at(x, y)] - *low) / span * 255.0));
    }
    return grey;
}

QImage halfway(const QImage& from, const QImage& to, const QImage& luma, double softness)
{
    const QImage a = from.convertToFormat(QImage::Format_ARGB32);
    // The second picture and the map are stretched to the first one's size, ignoring aspect ratio,
    // so one x and y index all three.
    const QImage b = to.convertToFormat(QImage::Format_ARGB32).scaled(a.size());
    const QImage order = luma.isNull() ? QImage() : luma.convertToFormat(QImage::Format_Grayscale8).scaled(a.size());
    QImage result(a.size(), QImage::Format_ARGB32);
    // The floor keeps the division below finite and leaves a hard wipe a narrow ramp. With
    // softness 0.2, level 0.45 mixes in 0.05 / 0.2 + 0.5 = 0.75 of the new picture, and level 0.6
    // none.
    const double edge = std::max(softness, 0.02);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            double mix = 0.5;
            if (!order.isNull()) {
                // Pixels whose order lies below the progress show the new picture.
                const double level = order.constScanLine(y)[x] / 255.0;
                mix = std::clamp((0.5 - level) / edge + 0.5, 0.0, 1.0);
            }
            const auto blend = [&](int ca, int cb) { return static_cast<int>(std::lround(ca + (cb - ca) * mix)); };
            // qRgb sets alpha to 255, so the result is opaque even where the inputs are not.
            out[x] = qRgb(blend(qRed(rowA[x]), qRed(rowB[x])), blend(qGreen(rowA[x]), qGreen(rowB[x])),
                          blend(qBlue(rowA[x]), qBlue(rowB[x])));
        }
    }
    return result;
}

QImage slate(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // At 160x90 the radius is 112 while a corner is about 92 from the centre, so the corners stop
    // short of the darkest colour.
    QRadialGradient glow(QPointF(size.width() / 2.0, size.height() / 2.0), size.width() * 0.7);
    glow.setColorAt(0, QColor(0x3a, 0x40, 0x4c));
    glow.setColorAt(1, QColor(0x1a, 0x1d, 0x23));
    p.fillRect(image.rect(), glow);
    p.setPen(QColor(255, 255, 255, 18));
    for (int x = 0; x < size.width(); x += 10)
        p.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 10)
        p.drawLine(0, y, size.width(), y);
    return image;
}

}  // namespace Artwork
