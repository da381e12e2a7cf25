// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::UserDefaults;

// Values must come back from the file with the type they were stored with, also inside lists and
// maps. The inner block ends the first object before a second one reads the same path.
TEST(UserDefaults, ValuesKeepTheirTypesAcrossReopen)
{
    const QString path = testsupport::makeScratchFolder("defaults") + "/prefs.plist";
    {
        UserDefaults defaults(path);
        defaults.setObject(false, "PreTipsVoiceKey");
        defaults.setObject(3, "PreCheckUpdateModeKey");
        defaults.setObject(QVariantList{"/a.proj", "/b.proj"}, "RecentlyOpenedProjectFilesKey");
        defaults.setObject(QVariantMap{{"/a.proj", QByteArray("bm")}}, "tqBookmarkURL");
        defaults.setObject("/tmp", "OutputFolderKey");
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults reopened(path);
    // The type is checked separately because a missing value would also read as false.
    EXPECT_EQ(reopened.objectForKey("PreTipsVoiceKey").typeId(), QMetaType::Bool);
    EXPECT_FALSE(reopened.objectForKey("PreTipsVoiceKey").toBool());
    EXPECT_EQ(reopened.objectForKey("PreCheckUpdateModeKey").toInt(), 3);
    EXPECT_EQ(reopened.objectForKey("RecentlyOpenedProjectFilesKey").toList().size(), 2);
    EXPECT_EQ(reopened.objectForKey("tqBookmarkURL").toMap().value("/a.proj").toByteArray(), "bm");
    // The C string was turned into a QString when it was stored.
    EXPECT_EQ(reopened.objectForKey("OutputFolderKey").typeId(), QMetaType::QString);
}

// There are two ways to delete a key: removing it, or storing an invalid QVariant. Either way the
// next look-up gives an invalid value.
TEST(UserDefaults, RemovingAndMissingKeys)
{
    UserDefaults defaults(testsupport::makeScratchFolder("defaults2") + "/prefs.plist");
    defaults.setObject(1, "k");
    defaults.removeObjectForKey("k");
    EXPECT_FALSE(defaults.objectForKey("k").isValid());
    defaults.setObject(1, "k");
    defaults.setObject(QVariant(), "k");
    EXPECT_FALSE(defaults.objectForKey("k").isValid());
}

TEST(UserDefaults, StandardDefaultsLiveInThePrivateHome)
{
    EXPECT_TRUE(UserDefaults::standardUserDefaults().filePath().startsWith(testsupport::homeFolder()));
}

TEST(UserDefaults, ReplacementStandsInForTheStandardDefaults)
{
    UserDefaults replacement(testsupport::makeScratchFolder("defaults3") + "/prefs.plist");
    // The replacement is a local whose address is kept, so it must be taken out again before the
    // test ends; otherwise later users of the standard defaults would reach a dead object.
    UserDefaults::setStandardUserDefaults(&replacement);
    EXPECT_EQ(&UserDefaults::standardUserDefaults(), &replacement);
    UserDefaults::setStandardUserDefaults(nullptr);
    EXPECT_NE(&UserDefaults::standardUserDefaults(), &replacement);
}
