// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/LeadingNumber.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Reads the number at the start of a text by capturing it with an anchored pattern and converting
// only that capture, so a trailing unit never reaches the conversion.
QString leadingMatch(const QString& text, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

int leadingInteger(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QString digits = leadingMatch(text, pattern);
    if (digits.isEmpty())
        return 0;
    bool exact = false;
    const qlonglong value = digits.toLongLong(&exact);
    if (!exact)  // too many digits even for 64 bits
        return digits.startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    // 3000000000 fits 64 bits but not int, so it becomes 2147483647 instead of wrapping.
    return int(std::clamp<qlonglong>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double leadingDecimal(const QString& text)
{
    // Matches "5." and ".5" alike; an exponent needs digits, so "2e" reads as 2.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QString number = leadingMatch(text, pattern);
    return number.isEmpty() ? 0.0 : number.toDouble();
}
