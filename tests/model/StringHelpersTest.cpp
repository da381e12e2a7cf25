// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/StringHelpers.h"
#include "model/core/SystemHelpers.h"
#include "platform/SystemPower.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

// Checks the text and number helpers against fixed expected results, and the helpers that ask the
// system for power actions and bundle values. For the power actions, a FakePower installs itself
// as the service, so the test counts the calls and picks their result without switching the
// computer off.
TEST(StringHelpers, TimeFormat)
{
    struct Case {
        qint64 seconds;
        const char* text;
    };
    // Hours are not wrapped into days and may take three digits (360000 s is 100 h), and negative
    // times are shown as zero.
    const Case cases[] = {
        {0, "00:00:00"},    {59, "00:00:59"},    {60, "00:01:00"},      {3599, "00:59:59"},
        {3600, "01:00:00"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {-5, "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeFormat(c.seconds), c.text) << c.seconds;
}

TEST(StringHelpers, CurrentTimeHasMilliseconds)
{
    // The time itself varies, so only the shape is checked; dots, not colons, separate the time
    // parts.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.\d{3}$)")
                    .match(getCurrentTimeStringWithMillisecond())
                    .hasMatch());
}

TEST(StringHelpers, FileTypeDescriptionAndNumbers)
{
    EXPECT_EQ(FileTypeDescription("avi;MOV"), "*.avi;*.mov");
    // The empty part after the last semicolon adds no pattern.
    EXPECT_EQ(FileTypeDescription("mp4;"), "*.mp4");
    EXPECT_EQ(compareNumber(2, 10), -1);
    EXPECT_EQ(compareNumber(10.9, 10), 0) << "integer values compared";
    // 2^40 needs 64 bits: cut to 32 it would be 0 and compare as less than 1.
    EXPECT_EQ(compareNumber(qint64(1) << 40, 1), 1);
}

TEST(StringHelpers, PhpSerialisationSortsByFirstKey)
{
    // The "a" entry comes first although it was given second. Numbers are written as strings, each
    // with its length: 2 becomes s:1:"2".
    EXPECT_EQ(GetPHPFormatSerialize({{{"b", 2}}, {{"a", 1}}}), R"(a:2:{s:1:"a";s:1:"1";s:1:"b";s:1:"2";})");
    EXPECT_EQ(GetPHPFormatSerialize({{{"uid", "12345"}}}), R"(a:1:{s:3:"uid";s:5:"12345";})");
    EXPECT_EQ(GetPHPFormatSerialize({}), "a:0:{}");
    EXPECT_EQ(getPHPFormatSerializeString({}), "");
    EXPECT_EQ(firstKey({}), "");
}

namespace {

// Installed for exactly its own lifetime, so it must outlive the calls under test, and two at once
// would replace each other.
class FakePower : public platform::SystemPower {
public:
    FakePower() { install(this); }
    ~FakePower() override { install(nullptr); }
    int powerOff() override { return ++powerOffs, result; }
    int suspend() override { return ++suspends, result; }
    int powerOffs = 0;
    int suspends = 0;
    int result = 0;
};

}  // namespace

TEST(SystemHelpers, ShutDownAndSleepGoToThePowerService)
{
    FakePower power;
    EXPECT_EQ(SendAppleEventToSystemProcess(SystemEventShutDown), 0);
    EXPECT_EQ(SendAppleEventToSystemProcess(SystemEventSleep), 0);
    // An unsupported event reaches neither action; both counts below stay at 1.
    EXPECT_EQ(SendAppleEventToSystemProcess(fourCharCode("quit")), SystemEventNotSupported);
    EXPECT_EQ(power.powerOffs, 1);
    EXPECT_EQ(power.suspends, 1);
    power.result = 5;
    // The result of the service is passed on unchanged.
    EXPECT_EQ(SendAppleEventToSystemProcess(SystemEventSleep), 5);
}

TEST(SystemHelpers, BundleAndSystemQuestions)
{
    EXPECT_EQ(documentExtensions(), "dvproj");
    EXPECT_EQ(ValueForKeyInInfoPlist("CFBundleName").toString(), "Dravonix Video Editor");
    EXPECT_EQ(ValueForKeyInLocalizedInfoDictionary("CFBundleName").toString(), "Dravonix Video Editor");
    EXPECT_FALSE(ValueForKeyInInfoPlist(QString()).isValid());
    EXPECT_GE(getCPUNumber(), 1);
}
