// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PropertyList.h"
#include "shell/LocalUsageStatistics.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Checks that usage counts carry over from one run to the next through a property list file. A
// LocalUsageStatistics is pointed at a path in a scratch folder, counts some events and is
// stopped, by which time the file has been written. A second object on the same path then stands
// for the next run and reads the counts back in startHelper. countsFile removes what an earlier
// run of the tests left, so that they begin without a file.
QString countsFile(const QString& name)
{
    QString path = testsupport::makeScratchFolder("usage") + "/" + name;
    QFile::remove(path);
    return path;
}

}  // namespace

TEST(LocalUsageStatistics, CountsAddUpOverRuns)
{
    const QString file = countsFile("runs.plist");
    {
        LocalUsageStatistics first(file);
        first.startHelper();  // no file yet: no counts
        first.setDataCollectPID("700");
        first.commIncreaseDataCollect("project_aspect", "Widescreen");
        first.commIncreaseDataCollect("project_aspect", "Widescreen");
        first.autoCreatedIncreaseDataCollect("title_used", "Hello & \"World\"");
        first.stopHelper();
    }
    const QVariantMap saved = platform::PropertyList::readDictionary(file);
    EXPECT_EQ(saved.value("PID").toString(), "700");

    LocalUsageStatistics second(file);
    // This count is made before startHelper reads the file, so loading has to add to it rather
    // than replace it: Standard ends at 1, and Widescreen at 3, two from the first run and one
    // from this.
    second.commIncreaseDataCollect("project_aspect", "Standard");  // counted before the start
    second.startHelper();
    second.commIncreaseDataCollect("project_aspect", "Widescreen");
    EXPECT_EQ(second.count("project_aspect", "Widescreen"), 3);
    EXPECT_EQ(second.count("project_aspect", "Standard"), 1);
    EXPECT_EQ(second.count("title_used", "Hello & \"World\""), 1);
    EXPECT_EQ(second.count("title_used", "Other"), 0);
}

TEST(LocalUsageStatistics, AnUnreadableFileStartsFromNothingAndIsReplaced)
{
    const QString file = countsFile("broken.plist");
    ASSERT_TRUE(testsupport::writeFile(file, "not a property list"));
    const testsupport::LoggedLines logged;
    LocalUsageStatistics statistics(file);
    statistics.startHelper();
    EXPECT_FALSE(testsupport::LoggedLines::lines().filter("usage counts could not be read").isEmpty());
    statistics.autoCreatedIncreaseDataCollect("effect_used", "Sepia");
    statistics.stopHelper();

    LocalUsageStatistics next(file);
    next.startHelper();
    EXPECT_EQ(next.count("effect_used", "Sepia"), 1);
}

TEST(LocalUsageStatistics, AFailedSaveIsLoggedAndKeepsTheCounts)
{
    // The folder in the middle of this path is not created, so the save in stopHelper has nowhere
    // to write. The counts in memory must survive that.
    const QString file = testsupport::makeScratchFolder("usage") + "/missing-folder/counts.plist";
    const testsupport::LoggedLines logged;
    LocalUsageStatistics statistics(file);
    statistics.commIncreaseDataCollect("import_media_method", "menuimport");
    statistics.stopHelper();
    EXPECT_FALSE(testsupport::LoggedLines::lines().filter("usage counts could not be saved").isEmpty());
    EXPECT_EQ(statistics.count("import_media_method", "menuimport"), 1);
}
