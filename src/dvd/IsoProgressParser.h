// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/ToolOutputLines.h"

#include <QList>

// Reads the image tool's progress from its error output: each line " 23.26% done, estimate
// finish …" gives 23.26. Only figures above 0 and at most 100 count.
class IsoProgressParser {
public:
    // The figures of the lines that `chunk` completes, in order.
    QList<double> feed(const QByteArray& chunk);

private:
    ToolOutputLines _lines;
};
