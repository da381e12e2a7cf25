// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/com/WideString.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks text conversion between QString's UTF-16 and wchar_t strings in both directions, where
// each wchar_t holds a whole code point. What is no character becomes this replacement character,
// and long texts go there and back unchanged. The two forms that fill a caller's buffer differ on
// failure: getWCharString leaves an empty string, StringToWChar leaves the buffer as it was.
const QString kReplacement(QChar(0xFFFD));

struct WideToText {
    const char* name;
    std::wstring wide;
    QString text;

    friend void PrintTo(const WideToText& c, std::ostream* out) { *out << c.name; }
};

class WideToTextTable : public ::testing::TestWithParam<WideToText> {};

// A path of `length` characters made of a repeated mix of one-, two-, three- and four-byte
// UTF-8 characters, long enough to pass any fixed buffer.
QString longPath(int length)
{
    // One pattern is 5 UTF-16 units, since the last character takes a surrogate pair, but only 4
    // wide characters. Lengths that are multiples of 5 come out exact; others are passed by up to
    // 4 units.
    const QString pattern = QStringLiteral("a\u00e9\u65e5") + QString::fromUcs4(U"\U0001F3AC");
    QString path;
    while (path.size() < length)
        path += pattern;
    return path;
}

}  // namespace

TEST_P(WideToTextTable, ConvertsWholeAndReplacesWhatIsNoCharacter)
{
    // Only the pointer is handed over, so the end is found by the terminator.
    EXPECT_EQ(stringWithWCharString(GetParam().wide.c_str()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideToTextTable,
    ::testing::Values(WideToText{"empty", L"", QString()},
                      WideToText{"ascii", L"/home/user/clip.mov", QStringLiteral("/home/user/clip.mov")},
                      WideToText{"bmp", L"vid\u00e9o \u65e5\u672c", QStringLiteral("vid\u00e9o \u65e5\u672c")},
                      WideToText{"astral", std::wstring(1, wchar_t(0x1F3AC)), QString::fromUcs4(U"\U0001F3AC")},
                      WideToText{"surrogate", std::wstring{L'a', wchar_t(0xD800), L'b'},
                                 QStringLiteral("a") + kReplacement + "b"},
                      WideToText{"aboveUnicode", std::wstring{wchar_t(0x110000), L'x'}, kReplacement + "x"},
                      WideToText{"negative", std::wstring{wchar_t(-1)}, kReplacement},
                      WideToText{"overlong", getWCharString(longPath(9000)), longPath(9000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WideString, NullAndBoundedSources)
{
    EXPECT_TRUE(stringWithWCharString(nullptr).isEmpty());
    EXPECT_TRUE(stringWithWCharString(nullptr, 4).isEmpty());
    const wchar_t field[4] = {L'A', L'r', L'i', L'a'};  // a full field without terminator
    EXPECT_EQ(stringWithWCharString(field, 4), QStringLiteral("Aria"));
    // The bound also cuts a string whose terminator lies beyond it.
    EXPECT_EQ(stringWithWCharString(L"Arial", 3), QStringLiteral("Ari"));
}

TEST(WideString, TextToWideKeepsEveryCharacterAndReplacesLoneSurrogates)
{
    const QString astral = QString::fromUcs4(U"x\U0001F3ACy");
    // The pair in the middle joins into one wide character: 4 UTF-16 units become 3.
    EXPECT_EQ(getWCharString(astral), (std::wstring{L'x', wchar_t(0x1F3AC), L'y'}));
    EXPECT_EQ(getWCharString(QString(QChar(0xDC00)) + "z"), (std::wstring{wchar_t(0xFFFD), L'z'}));
    EXPECT_EQ(getWCharString(QString(QChar(0xD83C))), std::wstring(1, wchar_t(0xFFFD)));
    const QString path = longPath(5000);
    EXPECT_EQ(stringWithWCharString(getWCharString(path).c_str()), path);
}

TEST(WideString, BufferFormFitsExactlyOrLeavesAnEmptyString)
{
    // Room for five letters and the terminator; the six characters of "Arial!" would need seven
    // places.
    std::vector<wchar_t> buffer(6, L'#');
    EXPECT_TRUE(getWCharString(QStringLiteral("Arial"), buffer.data(), buffer.size()));
    EXPECT_EQ(std::wstring(buffer.data()), L"Arial");
    EXPECT_FALSE(getWCharString(QStringLiteral("Arial!"), buffer.data(), buffer.size()));
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_FALSE(getWCharString(QStringLiteral("A"), buffer.data(), 0));
    EXPECT_FALSE(getWCharString(QStringLiteral("A"), nullptr, 6));
}

TEST(WideString, StringToWCharCopiesWholeOrNothing)
{
    std::vector<wchar_t> destination(kWCharPathCapacity, L'#');
    // 1023 units are 204 patterns and three single-unit characters, so the cut does not split a
    // surrogate pair, which would come back as a replacement character.
    const QString fits = longPath(2000).left(1023);
    EXPECT_TRUE(StringToWChar(fits, destination.data()));
    EXPECT_EQ(stringWithWCharString(destination.data()), fits);

    // Filled again so that a single character written by a refused copy shows at the front or
    // back.
    std::fill(destination.begin(), destination.end(), L'#');
    for (const QString& tooLong : {QString(1024, u'a'), QString(1025, u'a'), longPath(5000)}) {
        EXPECT_FALSE(StringToWChar(tooLong, destination.data())) << tooLong.size();
        EXPECT_EQ(destination.front(), L'#');
        EXPECT_EQ(destination.back(), L'#');
    }
    // An empty text is refused as well and does not even write a terminator.
    EXPECT_FALSE(StringToWChar(QString(), destination.data()));
    EXPECT_FALSE(StringToWChar(QStringLiteral("a"), nullptr));
    EXPECT_EQ(destination.front(), L'#');

    // A caller with a larger buffer gets long paths whole.
    const QString path = longPath(3000);
    std::vector<wchar_t> large(4096);
    EXPECT_TRUE(StringToWChar(path, large.data(), large.size()));
    EXPECT_EQ(stringWithWCharString(large.data()), path);
}
