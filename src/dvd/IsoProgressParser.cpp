// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/IsoProgressParser.h"

#include <QRegularExpression>

// Picks the percentages out of the image tool's complete lines; text cut off at a chunk's end
// waits in _lines for the rest.
QList<double> IsoProgressParser::feed(const QByteArray& chunk)
{
    static const QRegularExpression progressLine(QStringLiteral(R"(^\s*(\d{1,3}(?:\.\d+)?)% done, estimate finish)"));
    QList<double> figures;
    for (const QString& line : _lines.feed(chunk)) {
        const QRegularExpressionMatch match = progressLine.match(line);
        if (!match.hasMatch())
            continue;
        const double percent = match.captured(1).toDouble();
        // The pattern lets through figures up to 999, so the range is checked here.
        if (percent > 0 && percent <= 100)
            figures.append(percent);
    }
    return figures;
}
