// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/ISubPicResource.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// The chroma key of a picture-in-picture clip: pixels near the key colour turn transparent.
// Nearness is measured mostly in colour (Cb, Cr), luma counting half, so that the shaded parts
// of a green screen go with the lit ones. A pixel within the tolerance radius is cleared, one
// within a further kSoftEdge fades, everything else stays.
class ChromaKey {
public:
    // Rows of 4-byte pixels in memory, `stride` bytes apart.
    struct Pixels {
        uint8_t* bits = nullptr;
        int width = 0;
        int height = 0;
        std::ptrdiff_t stride = 0;
    };

    // The radius of tolerance 100; tolerance 1 keys nearly the exact colour only.
    static constexpr float kRadiusAt100 = 150.0f;
    static constexpr float kSoftEdge = 16.0f;

    // Keys `key.color` (R + G*256 + B*65536) within `key.intensity`, the tolerance 0 to 100
    // (clamped); whether the key is on is the caller's.
    explicit ChromaKey(const NLEChromaKey& key);

    // Keys straight (not premultiplied) RGBA pixels in place and leaves them premultiplied:
    // each pixel's alpha is multiplied by how far it is from the key colour, and its colour
    // by its new alpha (one pass instead of a keying and a conversion).
    void apply(Pixels rgba) const;
    // The factor for one pixel: 0 keyed, 1 kept.
    float keep(int red, int green, int blue) const;

private:
    // Four times the squared distance from the key colour, in whole numbers.
    int distanceTimesFour(int red, int green, int blue) const;

    int _y = 0;
    int _cb = 0;
    int _cr = 0;
    float _inner = 0;         // tolerance radius
    int _outerTimesFour = 0;  // beyond this distanceTimesFour() nothing changes
};

}  // namespace engine
