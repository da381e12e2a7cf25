// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/TextByteLimit.h"

namespace sharing {

// Cuts text from its end until its UTF-8 form fits a byte limit.
QString textWithinByteLimit(QString text, int maxBytes)
{
    if (maxBytes < 0)
        return text;
    while (text.toUtf8().size() > maxBytes) {
        const qsizetype last = text.size() - 1;
        // "a" plus a four-byte character with limit 4 loses both halves, leaving "a".
        const bool pair = last > 0 && text.at(last).isLowSurrogate() && text.at(last - 1).isHighSurrogate();
        text.chop(pair ? 2 : 1);
    }
    return text;
}

}  // namespace sharing
