// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/com/ConvertUTF.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table. `consumed` counts the source bytes that the converter moved past, and
// `targetSize` is the room for output in UTF-32 units. The source is a std::string so that it can
// hold zero bytes.
struct Conversion {
    const char* name;
    std::string source;
    ConversionFlags flags;
    ConversionResult result;
    std::vector<UTF32> output;
    std::size_t consumed;
    std::size_t targetSize = 16;

    // Makes failure messages show the row's name instead of its raw bytes.
    friend void PrintTo(const Conversion& c, std::ostream* out) { *out << c.name; }
};

class ConversionTable : public ::testing::TestWithParam<Conversion> {};

constexpr UTF32 kReplacement = 0xFFFD;

}  // namespace

TEST_P(ConversionTable, ConvertsOrStopsAtTheOffendingSequence)
{
    const Conversion& c = GetParam();
    const auto* begin = reinterpret_cast<const UTF8*>(c.source.data());
    const UTF8* source = begin;
    // Filled with a value that no row expects, so a unit left unwritten can't pass for a converted
    // one.
    std::vector<UTF32> buffer(c.targetSize, 0xAAAA);
    UTF32* target = buffer.data();
    // The converter moves both pointers forward. What lies between the start of the buffer and
    // `target` is the output, and the distance `source` has moved is the input used.
    EXPECT_EQ(ConvertUTF8toUTF32(&source, begin + c.source.size(), &target, buffer.data() + buffer.size(), c.flags),
              c.result);
    EXPECT_EQ(std::vector<UTF32>(buffer.data(), target), c.output);
    EXPECT_EQ(std::size_t(source - begin), c.consumed);
}

// Sequences of one to four bytes use 1+2+3+4 = 10. A malformed or cut-off sequence stops the
// source at its first byte, so "truncated" uses 2. A value above Unicode is different: it is
// replaced, the "z" is still converted, and the result is sourceIllegal all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionTable,
    ::testing::Values(
        Conversion{"empty", "", strictConversion, conversionOK, {}, 0},
        Conversion{"everyLength",
                   "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\xAC",
                   strictConversion,
                   conversionOK,
                   {0x61, 0xE9, 0x65E5, 0x1F3AC},
                   10},
        Conversion{"terminatorIncluded", std::string("ab\0", 3), strictConversion, conversionOK, {0x61, 0x62, 0}, 3},
        Conversion{"overlongSlash", "a\xC0\xAF", lenientConversion, sourceIllegal, {0x61}, 1},
        Conversion{"overlongThreeBytes", "\xE0\x80\xAF", lenientConversion, sourceIllegal, {}, 0},
        Conversion{"strayContinuation", "a\x80z", lenientConversion, sourceIllegal, {0x61}, 1},
        Conversion{"badContinuation", "\xE6\x41\xA5", lenientConversion, sourceIllegal, {}, 0},
        Conversion{"fiveBytes", "\xF8\x88\x80\x80\x80", lenientConversion, sourceIllegal, {}, 0},
        Conversion{"sixBytes", "\xFC\x84\x80\x80\x80\x80", lenientConversion, sourceIllegal, {}, 0},
        Conversion{"truncated", "ab\xE6\x97", lenientConversion, sourceExhausted, {0x61, 0x62}, 2},
        Conversion{"surrogateStrict", "a\xED\xA0\x80z", strictConversion, sourceIllegal, {0x61}, 1},
        Conversion{
            "surrogateLenient", "a\xED\xA0\x80z", lenientConversion, conversionOK, {0x61, kReplacement, 0x7A}, 5},
        Conversion{"aboveUnicode", "\xF4\x90\x80\x80z", lenientConversion, sourceIllegal, {kReplacement, 0x7A}, 5},
        Conversion{"highestCodePoint", "\xF4\x8F\xBF\xBF", strictConversion, conversionOK, {0x10FFFF}, 4},
        Conversion{"targetFull", "abc", strictConversion, targetExhausted, {0x61, 0x62}, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });
