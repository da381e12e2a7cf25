// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// `text` cut to at most `length` characters, ending in "…" (U+2026) when cut: with
// `wholeWords`, whole words are dropped from the end while more than one word is left;
// otherwise (or when one word would still be too long) the first length - 1 characters are
// kept. A length of 0 or less gives the empty string.
QString veStringByTruncatingEndToLength(const QString& text, int length, bool wholeWords);
