// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/ToolOutputLines.h"

#include <QtGlobal>

// Turns dvdauthor's status lines into a percentage of the whole authoring run, measured
// against the size of its input: "STAT: VOBU 16 at 7MB, 1 PGCs" (reading the titles) covers
// 0 to 90, "STAT: fixing VOBU at 7MB (17/34, 47%)" (writing the navigation) 90 to 99. The
// figure never goes back; 100 is left for the caller, once the folder is there.
class DvdauthorProgress {
public:
    explicit DvdauthorProgress(qint64 inputBytes);

    // Reads a chunk of the error output; returns the percentage so far.
    int feed(const QByteArray& chunk);
    int percent() const { return _percent; }

private:
    static constexpr int kReadShare = 90;
    static constexpr int kLastBeforeDone = 99;

    double _inputMegabytes;
    int _percent = 0;
    ToolOutputLines _lines;
};
