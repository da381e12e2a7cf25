// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A gap opened on a track: the time it starts at and how long it is, in milliseconds. One
// value, so that the two times are named where they are given and cannot change places.
struct TrackGap {
    int64_t position = 0;
    int64_t length = 0;
};
