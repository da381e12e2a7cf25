// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DvdauthorProgress.h"

#include <QRegularExpression>

#include <algorithm>

// Scales the megabyte positions in dvdauthor's status lines by the size of the input, giving one
// percentage that never falls. The size is held at 1 MB or more, so an empty input cannot cause a
// division by zero.
DvdauthorProgress::DvdauthorProgress(qint64 inputBytes)
    : _inputMegabytes(std::max(1.0, static_cast<double>(inputBytes) / (1024.0 * 1024.0)))
{
}

int DvdauthorProgress::feed(const QByteArray& chunk)
{
    static const QRegularExpression reading(QStringLiteral(R"(^STAT: VOBU \d+ at (\d+)MB)"));
    static const QRegularExpression fixing(QStringLiteral(R"(^STAT: fixing VOBU at (\d+)MB)"));
    for (const QString& line : _lines.feed(chunk)) {
        int start = 0;
        int share = 0;
        QRegularExpressionMatch match = reading.match(line);
        if (match.hasMatch()) {
            share = kReadShare;
        } else {
            match = fixing.match(line);
            if (!match.hasMatch())
                continue;
            start = kReadShare;
            share = kLastBeforeDone - kReadShare;
        }
        const double done = std::min(1.0, match.captured(1).toDouble() / _inputMegabytes);
        // With 100 MB of input, reading at 50MB gives 0 + 45 = 45, and fixing at 50MB gives 90 + 4
        // (4.5 cut) = 94.
        _percent = std::max(_percent, start + static_cast<int>(done * share));
    }
    return _percent;
}
