// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/com/WideString.h"

#include <algorithm>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isCharacter(char32_t codePoint)
{
    return codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

// Copies `wide` with its terminator when it fits in `capacity` characters.
bool copyWhole(const std::wstring& wide, wchar_t* destination, std::size_t capacity)
{
    // The extra 1 is the terminator: 1023 characters fit a capacity of 1024, but 1024 do not.
    // Nothing is written on failure.
    if (wide.size() + 1 > capacity)
        return false;
    std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, destination);
    return true;
}

}  // namespace

QString stringWithWCharString(const wchar_t* text)
{
    // npos is the largest size_t, so in practice only the terminator ends the text.
    return stringWithWCharString(text, std::wstring::npos);
}

QString stringWithWCharString(const wchar_t* text, std::size_t maxLength)
{
    QString result;
    if (!text)
        return result;
    std::size_t length = 0;
    // The bound is tested first, so a field without a terminator is not read past maxLength.
    while (length < maxLength && text[length] != 0)
        ++length;
    result.reserve(static_cast<qsizetype>(length));  // one allocation: names are read for every clip of a rebuild
    for (std::size_t i = 0; i < length; ++i) {
        const char32_t codePoint = static_cast<char32_t>(text[i]);
        const char32_t character = isCharacter(codePoint) ? codePoint : kReplacementCharacter;
        // QString holds UTF-16, so a code point above U+FFFF takes two units: U+1F600 is appended
        // as D83D, then DE00.
        if (QChar::requiresSurrogates(character)) {
            result.append(QChar(QChar::highSurrogate(character)));
            result.append(QChar(QChar::lowSurrogate(character)));
        } else {
            result.append(QChar(static_cast<char16_t>(character)));
        }
    }
    return result;
}

std::wstring getWCharString(const QString& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        char32_t character = unit.unicode();
        // A high and a low surrogate together form one character, D83D DE00 giving U+1F600, and
        // the extra step of i skips the low half. A half without its partner falls to the
        // replacement below.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(unit, text.at(i + 1));
            ++i;
        } else if (unit.isSurrogate()) {
            character = kReplacementCharacter;
        }
        result.push_back(static_cast<wchar_t>(character));
    }
    return result;
}

bool getWCharString(const QString& text, wchar_t* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return false;
    if (copyWhole(getWCharString(text), buffer, capacity))
        return true;
    // The capacity is at least 1 here, so the terminator has room and no old content remains.
    buffer[0] = 0;
    return false;
}

bool StringToWChar(const QString& text, wchar_t* destination, std::size_t capacity)
{
    // Tests for null, not empty: an empty but non-null text is copied as a lone terminator and
    // answers true.
    if (text.isNull() || !destination)
        return false;
    return copyWhole(getWCharString(text), destination, capacity);
}
