// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ColorWithHexString.h"

#include <algorithm>

// Strips the text down to its bare digits step by step, then splits the 24-bit number they form
// into three channels.
QColor colorWithHexString(const QString& text)
{
    QString digits = text.trimmed().toUpper();
    if (digits.size() <= 5)
        return Qt::transparent;
    // The order matters: "0x#FF8000" loses both prefixes, while "#0xFF8000" keeps its "0X" and
    // fails the length check.
    if (digits.startsWith(QLatin1String("0X")))
        digits.remove(0, 2);
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    const bool isHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
    if (digits.size() != 6 || !isHex)
        return Qt::transparent;
    const uint rgb = digits.toUInt(nullptr, 16);
    // For "FF8000" the shifts and masks give 255, 128 and 0.
    return QColor(int(rgb >> 16), int(rgb >> 8) & 0xff, int(rgb) & 0xff);
}
