// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a preview plays the streams it loads: the play window [begin, begin + length) in seconds
// (length < 0: the streams' length), the time shown first and whether playing starts at once.
struct PlayWindow {
    double begin = 0;
    double length = -1;
    double seek = 0;
    bool autoPlay = false;
};
