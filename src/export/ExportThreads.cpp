// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportThreads.h"

#include <algorithm>
#include <cmath>

// The graph's share of the work, g / (g + e) with the encoder's cost e per picture, sets both
// counts:
// - render threads: that share of the processors rounded up, and one more, since a render
//   thread also waits on its decoders and on the frames before it; at least two (MLT renders a
//   frame per thread ahead of the one the encoder takes);
// - encoder threads: the rest of the processors at the one and a half threads per processor
//   x264 picks for itself (its frame threads wait on the frames they refer to); at least one.
// A 1080p dissolve costs the graph about a fifth of x264's work, two picture-in-picture tracks
// and a title about as much as x264's: a fixed half starves the encoder in the first and the
// graph in the second. Threads beyond their share only wait (for a frame to render into or to
// encode), at the cost of their pictures' memory.
ExportThreads ExportThreads::split(double graphSeconds, QSize size, int processors)
{
    processors = std::max(1, processors);
    const double encoderSeconds =
        kEncoderNanosecondsPerPixel * 1e-9 * std::max(1, size.width()) * std::max(1, size.height());
    const double graphShare = graphSeconds >= 0 ? graphSeconds / (graphSeconds + encoderSeconds) : 0.5;
    const int render = std::clamp(int(std::ceil(processors * graphShare)) + 1, 2, std::max(2, processors));
    const int encoder = std::max(1, int(std::lround(1.5 * processors * (1.0 - graphShare))));
    const int lookahead = std::max(1, int(1.5 * processors) / 6);
    return {render, encoder, lookahead};
}
