// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/StringTruncating.h"

#include <QStringList>

namespace {

// Shortens a string to a character budget that counts the ellipsis too.
const QChar kEllipsis(0x2026);

}  // namespace

QString veStringByTruncatingEndToLength(const QString& text, int length, bool wholeWords)
{
    if (text.length() <= length)
        return text;
    if (length <= 0)
        return {};
    if (wholeWords) {
        QStringList words = text.split(QLatin1Char(' '));
        qsizetype running = text.length();
        while (words.size() >= 2) {
            // The + 1 is the space dropped with the word: "one two three" at length 9 runs 13,
            // then 7, and 7 <= 8 gives "one two…".
            running -= words.takeLast().length() + 1;
            if (running <= length - 1) {
                words.last().append(kEllipsis);
                return words.join(QLatin1Char(' '));
            }
        }
    }
    return text.left(length - 1) + kEllipsis;
}
