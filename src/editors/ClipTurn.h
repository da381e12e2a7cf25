// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a picture is turned, as a video or photo clip keeps it: degrees clockwise (0, 90, 180 or
// 270) and the mirror bits (1 left to right, 2 top to bottom). One value, so that the two
// numbers are named where they are given and cannot change places.
struct ClipTurn {
    int degrees = 0;
    int flip = 0;
};
