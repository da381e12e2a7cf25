// SPDX-License-Identifier: GPL-3.0-or-later
#include "TiltShift.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mltservices {
namespace {

// The blur's spread and the soft edge's width, as shares of the picture's height.
constexpr double kBlurSigma = 0.012;
constexpr double kSoftEdge = 0.04;
constexpr int kOpaque = 256;

// `picture` blurred: a smaller copy is blurred and scaled back, which looks the same as a
// full-size blur of that spread at a fraction of the work. The copies are kept for the
// thread's next frame: fresh pages for them every frame cost more than the blur.
const cv::Mat& blurredCopy(const cv::Mat& picture)
{
    thread_local cv::Mat small;
    thread_local cv::Mat blurred;
    const double sigma = std::max(0.5, kBlurSigma * picture.rows);
    const int shrink = std::clamp(static_cast<int>(sigma / 2), 1, 8);
    cv::resize(picture, small, cv::Size(std::max(1, picture.cols / shrink), std::max(1, picture.rows / shrink)), 0, 0,
               cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(0, 0), std::max(0.5, sigma / shrink));
    cv::resize(small, blurred, picture.size(), 0, 0, cv::INTER_LINEAR);
    return blurred;
}

}  // namespace

TiltShift::TiltShift(const tagTiltShiftStruct& band)
    : _x(band.centerX), _y(band.centerY), _width(band.distance), _angle(band.angle)
{
}

int TiltShift::sharpness(double distance, double halfWidth, double softEdge) const
{
    const double share = (halfWidth + softEdge - distance) / softEdge;
    return static_cast<int>(std::clamp(share, 0.0, 1.0) * kOpaque);
}

void TiltShift::apply(QImage& picture) const
{
    if (picture.isNull() || picture.depth() != 32)
        return;
    const int width = picture.width();
    const int height = picture.height();
    cv::Mat sharp(height, width, CV_8UC4, picture.bits(), static_cast<size_t>(picture.bytesPerLine()));
    const cv::Mat& blurred = blurredCopy(sharp);

    // Distance from the middle line along its normal; the line runs along (cos a, -sin a) with
    // y downwards, so its normal is (sin a, cos a).
    const double radians = _angle * std::numbers::pi / 180.0;
    const double normalX = std::sin(radians);
    const double normalY = std::cos(radians);
    const double centreX = _x / 100.0 * width;
    const double centreY = _y / 100.0 * height;
    const double halfWidth = _width / 200.0 * width;
    const double softEdge = std::max(1.0, kSoftEdge * height);
    for (int y = 0; y < height; ++y) {
        uchar* to = picture.scanLine(y);
        const uchar* from = blurred.ptr<uchar>(y);
        const double along = (y + 0.5 - centreY) * normalY;
        for (int x = 0; x < width; ++x, to += 4, from += 4) {
            const int keep = sharpness(std::abs(along + (x + 0.5 - centreX) * normalX), halfWidth, softEdge);
            if (keep >= kOpaque)
                continue;
            for (int channel = 0; channel < 4; ++channel)
                to[channel] = static_cast<uchar>(from[channel] + (to[channel] - from[channel]) * keep / kOpaque);
        }
    }
}

}  // namespace mltservices
