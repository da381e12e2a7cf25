// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ChromaKey.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// BT.601 luma and colour differences in 8-bit steps.
int lumaOf(int r, int g, int b)
{
    // The weights add up to 256, so white gives 255 and pure green 149.
    return (77 * r + 150 * g + 29 * b) >> 8;
}

int blueDifference(int r, int g, int b)
{
    // The weights add up to 0, so any grey gives 0; pure green gives -85, as the shift rounds
    // down.
    return (-43 * r - 85 * g + 128 * b) >> 8;
}

int redDifference(int r, int g, int b)
{
    return (128 * r - 107 * g - 21 * b) >> 8;
}

}  // namespace

ChromaKey::ChromaKey(const NLEChromaKey& key)
{
    const int32_t packed = key.color;
    // Red is in the lowest byte: 65280 is 0, 255, 0, pure green.
    const int r = packed & 255, g = (packed >> 8) & 255, b = (packed >> 16) & 255;
    _y = lumaOf(r, g, b);
    _cb = blueDifference(r, g, b);
    _cr = redDifference(r, g, b);
    _inner = static_cast<float>(std::clamp(key.intensity, 0, 100)) * kRadiusAt100 / 100.0f;
    // Intensity 40 gives a radius of 60 and 4 * 76 * 76 = 23104 here. Rounded up, so that no pixel
    // still in the soft edge passes for untouched.
    _outerTimesFour = static_cast<int>(std::ceil(4 * (_inner + kSoftEdge) * (_inner + kSoftEdge)));
}

inline int ChromaKey::distanceTimesFour(int red, int green, int blue) const
{
    const int dy = lumaOf(red, green, blue) - _y;
    const int dcb = blueDifference(red, green, blue) - _cb;
    const int dcr = redDifference(red, green, blue) - _cr;
    // Four times the square of half of dy is dy * dy, so the half weight needs no fractions.
    return 4 * (dcb * dcb + dcr * dcr) + dy * dy;  // luma counts half
}

float ChromaKey::keep(int red, int green, int blue) const
{
    const int distance = distanceTimesFour(red, green, blue);
    if (distance >= _outerTimesFour)
        return 1.0f;
    // Halving the root undoes the factor four: 17424 gives 132, then 66, and (66 - 60) / 16 keeps
    // 0.375.
    return std::clamp((std::sqrt(static_cast<float>(distance)) / 2 - _inner) / kSoftEdge, 0.0f, 1.0f);
}

void ChromaKey::apply(Pixels rgba) const
{
    for (int row = 0; row < rgba.height; ++row) {
        uint8_t* pixel = rgba.bits + row * rgba.stride;
        for (int column = 0; column < rgba.width; ++column, pixel += 4) {
            // A distant pixel that is not opaque must go on, as its colour still has to be
            // premultiplied.
            if (pixel[3] == 255 && distanceTimesFour(pixel[0], pixel[1], pixel[2]) >= _outerTimesFour)
                continue;  // most pixels: far from the key and opaque
            const float factor = pixel[3] == 0 ? 0.0f : keep(pixel[0], pixel[1], pixel[2]);
            const float alpha = pixel[3] * factor;
            // Uses the alpha before rounding: 200 at alpha 255 and factor 0.5 becomes 100, and the
            // alpha 128.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<uint8_t>(std::lround(pixel[channel] * alpha / 255.0f));
            pixel[3] = static_cast<uint8_t>(std::lround(alpha));
        }
    }
}

}  // namespace engine
