// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/com/TimeString.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value of the leading digits of `part` (0 when it starts with none). Digits past the
// twelfth are ignored, so that no sum of parts can overflow.
qint64 leadingNumber(const QString& part)
{
    constexpr qint64 kLargestPart = 1'000'000'000'000;
    qint64 value = 0;
    for (const QChar c : part) {
        if (!isAsciiDigit(c) || value >= kLargestPart)
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

QString stringWithTime(double seconds)
{
    constexpr double kLargest = 1e15;  // far beyond any media length, still exact as qint64
    // The whole seconds of the time in whole milliseconds, as the timeline counts its frames:
    // a frame that starts a second is never shown a second early.
    const double whole = std::isfinite(seconds) ? std::trunc(std::round(seconds * 1000) / 1000) : 0.0;
    const qint64 total = static_cast<qint64>(std::clamp(whole, 0.0, kLargest));
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return twoDigits(total / 3600) + u':' + twoDigits(total / 60 % 60) + u':' + twoDigits(total % 60);
}

bool isRightTimeString(const QString& text)
{
    if (text.size() != 8)
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c) && c != u':')
            return false;
    }
    const QStringList parts = text.split(u':');
    return parts.size() == 3 && leadingNumber(parts[1]) <= 59 && leadingNumber(parts[2]) < 60;
}

qint64 getSeconds(const QString& text)
{
    const QStringList parts = text.split(u':');
    const auto part = [&parts](int index) { return index < parts.size() ? leadingNumber(parts[index]) : 0; };
    return part(0) * 3600 + part(1) * 60 + part(2);
}
