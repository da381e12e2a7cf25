// SPDX-License-Identifier: GPL-3.0-or-later
// The list of converted files: appended once per path, written atomically into a folder made
// when missing, and an unreadable list set aside for a new one.

#include "export/ConvertedFilesList.h"
#include "platform/PropertyList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

class ConvertedFiles : public ::testing::Test {
protected:
    void SetUp() override { folder = testsupport::makeScratchFolder(QStringLiteral("converted-list")); }
    void TearDown() override { QDir(folder).removeRecursively(); }
    QString folder;
};

TEST_F(ConvertedFiles, PathsAreAppendedOnceIntoANewFolder)
{
    const QString list = folder + QStringLiteral("/made/later/Output.plist");
    const ConvertedFilesList converted(list);
    EXPECT_TRUE(converted.read().isEmpty());
    ASSERT_TRUE(converted.add(QStringLiteral("/v/one.mp4")));
    ASSERT_TRUE(converted.add(QStringLiteral("/v/two.mp4")));
    ASSERT_TRUE(converted.add(QStringLiteral("/v/one.mp4")));
    EXPECT_EQ(converted.read(), (QStringList{QStringLiteral("/v/one.mp4"), QStringLiteral("/v/two.mp4")}));
    // A property-list array of strings, which the media browser reads.
    EXPECT_EQ(platform::PropertyList::read(list).toList().size(), 2);
    // Nothing is left beside it from the atomic write.
    EXPECT_EQ(QDir(QFileInfo(list).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("Output.plist")});
}

TEST_F(ConvertedFiles, UnreadableListIsSetAsideAndANewOneWritten)
{
    for (const QByteArray& damaged : {QByteArray("<?xml version=\"1.0\"?><plist><array><string>cut"),
                                      platform::PropertyList::toData(QVariantMap{{QStringLiteral("a"), 1}})}) {
        const QString list = folder + QStringLiteral("/Output.plist");
        ASSERT_TRUE(testsupport::writeFile(list, damaged));
        ASSERT_TRUE(ConvertedFilesList(list).add(QStringLiteral("/v/new.mp4")));
        EXPECT_EQ(ConvertedFilesList(list).read(), QStringList{QStringLiteral("/v/new.mp4")});
        const QStringList aside = QDir(folder).entryList({QStringLiteral("Output.plist.damaged*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(testsupport::readFile(folder + QLatin1Char('/') + aside.front()), damaged);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
}

TEST_F(ConvertedFiles, UnwritableFolderIsReported)
{
    const QString blocker = folder + QStringLiteral("/file");
    ASSERT_TRUE(testsupport::writeFile(blocker, "x"));
    EXPECT_FALSE(ConvertedFilesList(blocker + QStringLiteral("/Output.plist")).add(QStringLiteral("/v/one.mp4")));
}

}  // namespace
