// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The rules of an export page's file-name field. A name is cut, one character at a time from
// its end, to at most 200 UTF-8 bytes; it is refused when it holds a character of the invalid
// set anywhere, a "/" or a NUL, or is "." or "..".
class OutputFileName {
public:
    OutputFileName() = delete;

    static constexpr int maxBytes = 200;

    // The characters a file name may not hold, as the alert lists them.
    static QString invalidCharacters();

    // `text` cut at a character boundary to at most maxBytes of UTF-8.
    static QString cut(const QString& text);

    // Whether `text` may name an exported file (a blank text is judged when an edit ends).
    static bool isValid(const QString& text);
};
