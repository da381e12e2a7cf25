// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The end of a drag across picture-in-picture tracks: the clips go `time` milliseconds later and
// `tracks` tracks further in list order (up for positive). One value, so that the time and the
// track count are named where they are given and cannot change places.
struct PIPTrackDrag {
    int64_t time = 0;
    int tracks = 0;
};
