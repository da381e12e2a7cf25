// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace mltservices {

// Whether every one of `count` RGBA pixels (alpha in the fourth byte) is opaque. Pixels are
// looked at in blocks the compiler vectorises, so a 1080p picture takes a fraction of a
// millisecond where a byte at a time took several.
bool opaqueRgba(const uint8_t* pixels, std::size_t count);

// Whether every one of `count` RGBA pixels is wholly clear (alpha 0), looked at the same way.
bool clearRgba(const uint8_t* pixels, std::size_t count);

// Whether every one of `count` alpha values is opaque.
bool opaqueAlpha(const uint8_t* alpha, std::size_t count);

}  // namespace mltservices
