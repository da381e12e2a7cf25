// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/com/TimeString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks the conversions between seconds and HH:MM:SS text with tables and single values: seconds
// to text, the test of a text's form, and text back to seconds, which accepts forms that test
// refuses.
TEST(TimeString, CutsToWholeSecondsOfWholeMillisecondsWithoutWrappingHours)
{
    // The value is rounded to milliseconds, then cut to seconds: 59.9996 s is 60000 ms and shows
    // 00:01:00, while 3599.999 s stays 00:59:59. 1e300 stops at 10^15 seconds.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},         {0.49, "00:00:00"},     {59.5, "00:00:59"},     {59.9996, "00:01:00"},
        {2.9999999, "00:00:03"}, {3599.999, "00:59:59"}, {3600, "01:00:00"},     {360000, "100:00:00"},
        {-5, "00:00:00"},        {NAN, "00:00:00"},      {INFINITY, "00:00:00"}, {1e300, "277777777777:46:40"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringWithTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(TimeString, RightTimeStrings)
{
    const struct {
        const char* text;
        bool right;
    } cases[] = {
        {"99:59:59", true},  {"00:00:00", true},   {"00:60:00", false}, {"00:00:60", false},
        {"0:00:00", false},  {"000:00:00", false}, {"00-00-00", false}, {"00:00:0a", false},
        {"0000:000", false}, {"0:0:0:00", false},  {"", false},         {"\u0661\u0662:00:00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRightTimeString(QString::fromUtf8(c.text)), c.right) << c.text;
}

TEST(TimeString, SecondsOfATimeString)
{
    EXPECT_EQ(getSeconds(QStringLiteral("01:02:03")), 3723);
    EXPECT_EQ(getSeconds(QStringLiteral("100:00:00")), 360000);
    EXPECT_EQ(getSeconds(QStringLiteral("12")), 43200);
    // A field counts up to its stray letter and missing fields count as zero: 1 * 3600 + 2 * 60 =
    // 3720.
    EXPECT_EQ(getSeconds(QStringLiteral("1x:2")), 3720);
    EXPECT_EQ(getSeconds(QString()), 0);
    EXPECT_GT(getSeconds(QString(40, u'9') + ":99:99"), 0);
}
