// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// How an export shares the processors between the graph's render threads (MLT's, each
// rendering a whole frame) and the encoder's threads, from the graph's measured cost per frame
// against the encoder's.
struct ExportThreads {
    int render = 2;
    int encoder = 1;
    // x264's look-ahead threads (its frame type decisions, one after another unless split):
    // as many as x264 picks for itself on every processor, a sixth of its 1.5 threads per
    // processor at the export's settings. Left to pick from `encoder`, x264 keeps one below
    // 12 threads, and on eight processors that one thread held a 1080p export back.
    int lookahead = 1;

    // x264's processor time per pixel of a picture at the export's settings (its default
    // preset, 10 frames of look-ahead), in nanoseconds, as BM_ExportVsX264 measured it: 500
    // frames of 1080p took x264 alone 48-53 s of processor time. Only its ratio to the
    // graph's cost counts, and that is measured on the same processors, so machines of
    // other speeds share it.
    static constexpr double kEncoderNanosecondsPerPixel = 48.0;

    // The split for a graph taking `graphSeconds` of processor time per picture (negative
    // when unknown: counted as even) at `size` pixels on `processors` processors.
    static ExportThreads split(double graphSeconds, QSize size, int processors);
};
