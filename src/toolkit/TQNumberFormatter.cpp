// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TQNumberFormatter.h"

// Judges the whole text in one scan from left to right, answering yes or no with no intermediate
// state.
QValidator::State TQNumberFormatter::validate(QString& input, int&) const
{
    return stringIsNumber(input) ? Acceptable : Invalid;
}

bool TQNumberFormatter::stringIsNumber(const QString& text)
{
    if (text.isEmpty())
        return true;
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
        ++at;
    const qsizetype digitsStart = at;
    while (at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9'))
        ++at;
    // A lone "-" has no digit and "12 " stops before the end, so both fail.
    return at > digitsStart && at == text.size();
}
