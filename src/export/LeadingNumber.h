// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The number a display text starts with ("1500 kbps", " 29.97 fps"), read as the export
// pages read their values: leading blanks skipped, then an optional sign and the digits (and
// for a decimal, a point, more digits and an exponent). 0 when the text starts with no number.

// Integers beyond the range of int give its nearest end.
int leadingInteger(const QString& text);
double leadingDecimal(const QString& text);
