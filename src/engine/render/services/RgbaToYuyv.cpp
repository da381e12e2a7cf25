// SPDX-License-Identifier: GPL-3.0-or-later
#include "RgbaToYuyv.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace mltservices {
namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read and written as little-endian words");

// Fixed-point coefficients of one matrix: luma in 16 bits of fraction, chroma (of the sum of
// four pixels) in 18.
struct Matrix {
    int yr, yg, yb;
    int ur, ug, ub;
    int vr, vg, vb;
};

Matrix matrixOf(int colorspace)
{
    const double kr = colorspace == 709 ? 0.2126 : colorspace == 240 ? 0.212 : 0.299;
    const double kb = colorspace == 709 ? 0.0722 : colorspace == 240 ? 0.087 : 0.114;
    const double kg = 1.0 - kr - kb;
    const double lumaScale = 219.0 / 255.0 * 65536.0;
    const double chromaScale = 224.0 / 255.0 / 2.0 * 65536.0;
    const auto fixed = [](double value) { return static_cast<int>(std::lround(value)); };
    return {fixed(kr * lumaScale),
            fixed(kg * lumaScale),
            fixed(kb * lumaScale),
            fixed(-kr / (1.0 - kb) * chromaScale),
            fixed(-kg / (1.0 - kb) * chromaScale),
            fixed(chromaScale),
            fixed(chromaScale),
            fixed(-kg / (1.0 - kr) * chromaScale),
            fixed(-kb / (1.0 - kr) * chromaScale)};
}

uint32_t wordAt(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

uint32_t lumaOf(const Matrix& m, uint32_t pixel)
{
    const int r = int(pixel & 0xff), g = int((pixel >> 8) & 0xff), b = int((pixel >> 16) & 0xff);
    return uint32_t((16 << 16) + (1 << 15) + m.yr * r + m.yg * g + m.yb * b) >> 16;
}

// Two lines `top` and `bottom` of `pairs` pixel pairs into two lines of Y U Y V words. The
// pixels are words and the sums of red and blue share one (ten bits each at most), which is
// what lets the compiler vectorise the loop.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the upper and lower line of one pair, in and out
void convertLines(const Matrix& m, const uint8_t* top, const uint8_t* bottom, int pairs, uint8_t* topOut,
                  uint8_t* bottomOut)
{
    constexpr uint32_t kRedBlue = 0x00ff00ff;
    for (std::ptrdiff_t pair = 0; pair < pairs; ++pair) {
        const uint32_t a0 = wordAt(top + 8 * pair), a1 = wordAt(top + 8 * pair + 4);
        const uint32_t b0 = wordAt(bottom + 8 * pair), b1 = wordAt(bottom + 8 * pair + 4);
        const uint32_t redBlue = (a0 & kRedBlue) + (a1 & kRedBlue) + (b0 & kRedBlue) + (b1 & kRedBlue);
        const int r = int(redBlue & 0xffff), b = int(redBlue >> 16);
        const int g = int(((a0 >> 8) & 0xff) + ((a1 >> 8) & 0xff) + ((b0 >> 8) & 0xff) + ((b1 >> 8) & 0xff));
        const uint32_t u = uint32_t((128 << 18) + (1 << 17) + m.ur * r + m.ug * g + m.ub * b) >> 18;
        const uint32_t v = uint32_t((128 << 18) + (1 << 17) + m.vr * r + m.vg * g + m.vb * b) >> 18;
        const uint32_t chroma = (u << 8) | (v << 24);
        const uint32_t upper = lumaOf(m, a0) | (lumaOf(m, a1) << 16) | chroma;
        const uint32_t lower = lumaOf(m, b0) | (lumaOf(m, b1) << 16) | chroma;
        std::memcpy(topOut + 4 * pair, &upper, sizeof upper);
        std::memcpy(bottomOut + 4 * pair, &lower, sizeof lower);
    }
}

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): width, height of one picture
void rgbaToYuyv(const uint8_t* rgba, int width, int height, uint8_t* yuyv, int colorspace)
{
    const Matrix m = matrixOf(colorspace);
    const std::ptrdiff_t in = std::ptrdiff_t{width} * 4, out = std::ptrdiff_t{width} * 2;
    for (std::ptrdiff_t line = 0; line + 1 < height; line += 2)
        convertLines(m, rgba + line * in, rgba + (line + 1) * in, width / 2, yuyv + line * out,
                     yuyv + (line + 1) * out);
}

}  // namespace mltservices
