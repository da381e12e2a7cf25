// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mosaic.h"

#include <algorithm>
#include <cmath>

namespace mltservices::Mosaic {
namespace {

// Fills `square` (inside the picture) with its mean colour.
void fillWithMean(QImage& picture, const QRect& square)
{
    int sums[4] = {0, 0, 0, 0};
    for (int y = square.top(); y <= square.bottom(); ++y) {
        const uchar* pixel = picture.constScanLine(y) + std::ptrdiff_t{4} * square.left();
        for (int x = 0; x < square.width(); ++x, pixel += 4) {
            for (int channel = 0; channel < 4; ++channel)
                sums[channel] += pixel[channel];
        }
    }
    // Never 0, since pixelate() passes only squares that overlap the picture; an empty one would
    // divide by zero below.
    const int count = square.width() * square.height();
    uchar mean[4];
    // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
    for (int channel = 0; channel < 4; ++channel)
        mean[channel] = static_cast<uchar>((sums[channel] + count / 2) / count);
    for (int y = square.top(); y <= square.bottom(); ++y) {
        uchar* pixel = picture.scanLine(y) + std::ptrdiff_t{4} * square.left();
        for (int x = 0; x < square.width(); ++x, pixel += 4)
            std::copy(mean, mean + 4, pixel);
    }
}

}  // namespace

int scaledBlock(int block, int height)
{
    // A block of 20 becomes 30 at height 1080; a block of 1 at height 180 rounds to 0 and is
    // raised to 1.
    return std::max(1, static_cast<int>(std::lround(double(block) * height / kReferenceHeight)));
}

void pixelate(QImage& picture, const QRect& area, int block)
{
    // A block below 1 would divide by zero or keep the loops from advancing.
    if (picture.isNull() || picture.depth() != 32 || block < 1)
        return;
    const QRect shown = area.intersected(picture.rect());
    if (shown.isEmpty())
        return;
    // The first square that reaches into what is shown, counted from the area's corner.
    const int firstColumn = (shown.left() - area.left()) / block;
    const int firstRow = (shown.top() - area.top()) / block;
    for (int top = area.top() + firstRow * block; top <= shown.bottom(); top += block) {
        for (int left = area.left() + firstColumn * block; left <= shown.right(); left += block)
            fillWithMean(picture, QRect(left, top, block, block).intersected(shown));
    }
}

}  // namespace mltservices::Mosaic
