// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A rectangle in pixels as the player's views take it: left and top edges, and the right and
// bottom edges just outside it (so the width is right - left).
struct NLERect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
