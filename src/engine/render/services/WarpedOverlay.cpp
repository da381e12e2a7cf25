// SPDX-License-Identifier: GPL-3.0-or-later
#include "WarpedOverlay.h"

#include "OpaquePixels.h"

#include <opencv2/imgproc.hpp>

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace mltservices {
namespace {

bool isOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        if (!opaqueRgba(picture.constScanLine(y), std::size_t(picture.width())))
            return false;
    }
    return true;
}

// x * a / 255, rounded as QPainter's blending does.
inline uint8_t byteMultiply(uint32_t x, uint32_t a)
{
    const uint32_t t = x * a + 0x80;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// Lays the premultiplied `layer` over `canvas` with its top left at `origin` (source over).
void blend(QImage& canvas, const cv::Mat& layer, QPoint origin)
{
    for (int y = 0; y < layer.rows; ++y) {
        const uint8_t* source = layer.ptr<uint8_t>(y);
        uint8_t* target = canvas.scanLine(origin.y() + y) + std::ptrdiff_t{4} * origin.x();
        for (int x = 0; x < layer.cols; ++x, source += 4, target += 4) {
            const uint32_t alpha = source[3];
            if (alpha == 0)
                continue;
            if (alpha == 255) {
                std::copy(source, source + 4, target);
                continue;
            }
            for (int channel = 0; channel < 4; ++channel)
                target[channel] = static_cast<uint8_t>(source[channel] + byteMultiply(target[channel], 255 - alpha));
        }
    }
}

}  // namespace

bool WarpedOverlay::draw(QImage& canvas, const QImage& overlay, QPointF center, QSizeF size, double angle)
{
    if (overlay.format() != QImage::Format_RGBA8888 || canvas.format() != QImage::Format_RGBA8888_Premultiplied
        || overlay.isNull() || size.isEmpty() || !isOpaque(overlay))
        return false;
    // The overlay's picture (continuous coordinates, pixel centres at i + 0.5) to the frame's:
    // scaled to `size`, its centre moved to the origin, turned, moved to `center`.
    const double turn = qDegreesToRadians(angle);
    const double cosine = std::cos(turn), sine = std::sin(turn);
    const double scaleX = size.width() / overlay.width(), scaleY = size.height() / overlay.height();
    const double a = cosine * scaleX, b = -sine * scaleY, c = sine * scaleX, d = cosine * scaleY;
    const double halfWidth = size.width() / 2, halfHeight = size.height() / 2;
    const double tx = center.x() - cosine * halfWidth + sine * halfHeight;
    const double ty = center.y() - sine * halfWidth - cosine * halfHeight;

    // The frame's pixels the turned rectangle touches.
    double left = canvas.width(), top = canvas.height(), right = 0, bottom = 0;
    for (const auto& [u, v] :
         std::array<std::pair<double, double>, 4>{{{0.0, 0.0},
                                                   {double(overlay.width()), 0.0},
                                                   {0.0, double(overlay.height())},
                                                   {double(overlay.width()), double(overlay.height())}}}) {
        const double x = a * u + b * v + tx, y = c * u + d * v + ty;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const QRect area = QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                             QPoint(int(std::ceil(right)), int(std::ceil(bottom))))
                           .intersected(canvas.rect());
    if (area.isEmpty())
        return true;

    // The same map on pixel indices (centres at i), into the area's own coordinates.
    const cv::Matx23d map(a, b, a * 0.5 + b * 0.5 + tx - 0.5 - area.left(), c, d,
                          c * 0.5 + d * 0.5 + ty - 0.5 - area.top());
    const cv::Mat source(overlay.height(), overlay.width(), CV_8UC4, const_cast<uchar*>(overlay.constBits()),
                         static_cast<size_t>(overlay.bytesPerLine()));
    cv::Mat layer;
    // Outside the picture the warp reads transparent black, so the edges come out partly
    // covered and premultiplied, as antialiased drawing leaves them.
    cv::warpAffine(source, layer, map, cv::Size(area.width(), area.height()), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar::all(0));
    blend(canvas, layer, area.topLeft());
    return true;
}

}  // namespace mltservices
