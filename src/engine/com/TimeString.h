// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Times as "hh:mm:ss" text.

// The whole seconds of `seconds` (rounded to whole milliseconds, then cut to the second, as
// the timeline's time shows it) as "%02d:%02d:%02d" (hours are not wrapped: 360000 s is
// "100:00:00"). Negative and non-finite values count as 0.
QString stringWithTime(double seconds);

// True for exactly eight characters of digits and colons in three parts with minutes up to
// 59 and seconds below 60 ("99:59:59" is right, "00:60:00" and "0:00:00" are not).
bool isRightTimeString(const QString& text);

// hours * 3600 + minutes * 60 + seconds of "h:m:s"; each part counts by its leading digits,
// and missing parts count 0.
qint64 getSeconds(const QString& text);
