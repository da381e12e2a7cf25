// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <string>

// Text to and from the engine, which speaks zero-terminated wchar_t strings of UTF-32 code
// points. Every conversion converts the whole text; code units that are no character
// (surrogates, values above U+10FFFF) become U+FFFD.

// The text of a zero-terminated wide string; empty for nullptr.
QString stringWithWCharString(const wchar_t* text);

// The same for a field of at most `maxLength` wide characters that may lack its terminator.
QString stringWithWCharString(const wchar_t* text, std::size_t maxLength);

// `text` as a wide string (std::wstring keeps the terminator for c_str()).
std::wstring getWCharString(const QString& text);

// Writes `text` with its terminator into `buffer` of `capacity` wide characters. When it does
// not fit, answers false and leaves an empty string (when there is room for one).
bool getWCharString(const QString& text, wchar_t* buffer, std::size_t capacity);

// The size of the fixed path buffers some engine calls take.
inline constexpr std::size_t kWCharPathCapacity = 1024;

// Copies `text` whole, with its terminator, into `destination` of `capacity` wide characters.
// A null text or destination, or a text that does not fit, leaves the destination as it was
// and answers false, so that a caller never goes on with a cut path.
bool StringToWChar(const QString& text, wchar_t* destination, std::size_t capacity = kWCharPathCapacity);
