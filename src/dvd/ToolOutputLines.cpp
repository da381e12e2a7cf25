// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/ToolOutputLines.h"

// Adds the chunk to the kept rest and cuts it at line ends: "ab\r\ncd" gives "ab" and keeps "cd".
// Decoding whole lines keeps a character split between chunks intact.
QStringList ToolOutputLines::feed(const QByteArray& chunk)
{
    _partial += chunk;
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < _partial.size(); ++i) {
        const char c = _partial.at(i);
        if (c != '\n' && c != '\r')
            continue;
        if (i > start)
            lines.append(QString::fromUtf8(_partial.constData() + start, i - start));
        start = i + 1;
    }
    _partial.remove(0, start);
    if (_partial.size() > kMaxLineLength)
        _partial.clear();
    return lines;
}
