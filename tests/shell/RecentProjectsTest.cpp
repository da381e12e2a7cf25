// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/UserDefaults.h"
#include "shell/RecentProjects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// The list and its limit live in global dictionaries that outlast a test, so the fixture resets
// them around each one; the folder on disk is new for each test and is deleted with the fixture.
class RecentProjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, QVariantList{});
        // Without this key the limit falls back to 10, so a value left in the settings would
        // change how many entries a test sees.
        g_dicAppSetting.remove(QStringLiteral("RecentlyFileMaxCount"));
    }
    void TearDown() override { g_dicAppSetting.remove(QStringLiteral("RecentlyFileMaxCount")); }

    // A document folder that exists.
    QString project(const QString& name) const
    {
        QString path = folder.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // Reads the persisted copy, so a test can tell it apart from the list that paths() returns.
    static QStringList stored()
    {
        return platform::UserDefaults::standardUserDefaults()
            .objectForKey(RecentlyOpenedProjectFilesKey)
            .toStringList();
    }

    QTemporaryDir folder;
};

TEST_F(RecentProjectsTest, TheListKeepsTheNewestAtTheTopUpToItsLimit)
{
    // An unset, zero or negative setting means 10. The 12 shows that 10 is a default and not an
    // upper bound.
    const struct {
        QVariant setting;
        int limit;
    } cases[] = {{{}, 10}, {0, 10}, {-3, 10}, {3, 3}, {12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        // The cases run in one test body with no SetUp between them, so each has to empty the list
        // itself.
        RecentProjects::clearRecentOpenFileMenu();
        if (c.setting.isValid())
            g_dicAppSetting.insert(QStringLiteral("RecentlyFileMaxCount"), c.setting);
        else
            g_dicAppSetting.remove(QStringLiteral("RecentlyFileMaxCount"));
        // Fifteen paths exceed the largest limit, so every case has to drop some. With a limit of
        // 3 the list ends as 14, 13, 12, and the last entry is 15 - 3 = 12.
        for (int i = 0; i < 15; ++i)
            RecentProjects::addPathToRecently(QStringLiteral("/p/%1").arg(i));
        const QStringList list = RecentProjects::paths();
        // Stops here on a wrong size, because first() and last() must not be called on an empty
        // list.
        ASSERT_EQ(list.size(), c.limit);
        EXPECT_EQ(list.first(), "/p/14");
        EXPECT_EQ(list.last(), QStringLiteral("/p/%1").arg(15 - c.limit));
        EXPECT_EQ(stored(), list) << "the user defaults follow";
    }
}

TEST_F(RecentProjectsTest, ReopeningMovesAnEntryToTheTopOnce)
{
    // After three paths the list is c, b, a; adding a again has to move it up, giving a, c, b and
    // not a fourth entry.
    for (const char* path : {"/p/a", "/p/b", "/p/c", "/p/a"})
        RecentProjects::addPathToRecently(path);
    EXPECT_EQ(RecentProjects::paths(), (QStringList{"/p/a", "/p/c", "/p/b"}));
}

TEST_F(RecentProjectsTest, TheMenuListsExistingProjectsAndDropsVanishedOnes)
{
    const QString trip = project("Trip.dvproj");
    const QString party = project("Party.dvproj");
    RecentProjects::addPathToRecently(trip);
    // This path is never created on disk, and it sits between two that exist, so dropping it must
    // also close the gap in the numbering.
    RecentProjects::addPathToRecently(folder.filePath("Gone.dvproj"));
    RecentProjects::addPathToRecently(party);
    QMenu menu;
    QStringList opened;
    RecentProjects::openRecentSetup(menu, [&](const QString& path) { opened.append(path); });
    const QList<QAction*> items = menu.actions();
    // Two projects, the separator and the clear command.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "&1 Party.dvproj") << "its number is its access key";
    EXPECT_EQ(items[1]->text(), "&2 Trip.dvproj");
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "&Clear Menu");
    EXPECT_TRUE(items[3]->isEnabled());
    // Building the menu also removes the vanished path from the list itself and from its stored
    // copy.
    EXPECT_EQ(RecentProjects::paths(), (QStringList{party, trip}));
    EXPECT_EQ(stored(), (QStringList{party, trip}));

    items[1]->trigger();
    EXPECT_EQ(opened, QStringList{trip});

    items[3]->trigger();
    EXPECT_TRUE(RecentProjects::paths().isEmpty());
    // The same menu is filled a second time, so a single action afterwards also proves that the
    // earlier ones were replaced.
    RecentProjects::openRecentSetup(menu, [](const QString&) {});
    ASSERT_EQ(menu.actions().size(), 1) << "no separator without entries";
    EXPECT_EQ(menu.actions()[0]->text(), "&Clear Menu");
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
}

TEST_F(RecentProjectsTest, AnAmpersandInAProjectsNameIsShownNotTakenAsItsAccessKey)
{
    RecentProjects::addPathToRecently(project("Tom & Jerry.dvproj"));
    QMenu menu;
    RecentProjects::openRecentSetup(menu, [](const QString&) {});
    // Qt shows a doubled ampersand as one character, while the single one before the number marks
    // the access key.
    EXPECT_EQ(menu.actions().first()->text(), "&1 Tom && Jerry.dvproj");
}

}  // namespace
