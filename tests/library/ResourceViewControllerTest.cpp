// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ResourceViewController.h"
#include "platform/PropertyList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Checks that favourite names are kept on disk in a property list per category, and that requests
// made to the controller reach its delegates. The fixture removes the favourites folder before a
// test, and building a controller makes it again. Changes to a list stay in memory until its save
// method is called, so a second controller built afterwards plays the part of a restarted program.
// The delegate test compares the recorded calls as text.
QString favouritesFile(const char* name)
{
    return ResourceViewController::favoriteFolder() + QLatin1Char('/') + QLatin1String(name);
}

class FavouritesTest : public ::testing::Test {
protected:
    // Done before a test and not after it, so files left by an aborted run do no harm either.
    void SetUp() override { QDir(ResourceViewController::favoriteFolder()).removeRecursively(); }
};

TEST_F(FavouritesTest, FirstStartMakesTheFolderAndEmptyLists)
{
    ResourceViewController controller;
    EXPECT_TRUE(QFileInfo(ResourceViewController::favoriteFolder()).isDir());
    EXPECT_TRUE(controller.textFavoriteArray().isEmpty());
    EXPECT_TRUE(controller.effectFavoriteArray().isEmpty());
    EXPECT_TRUE(controller.pipFavoriteArray().isEmpty());
    EXPECT_TRUE(controller.transitionFavoriteArray().isEmpty());
    EXPECT_TRUE(controller.introFavoriteArray().isEmpty());
}

TEST_F(FavouritesTest, ListsSurviveARestartEachInItsOwnFile)
{
    {
        ResourceViewController controller;
        // The accessor returns a reference, so this changes the controller's own list.
        controller.effectFavoriteArray() << QStringLiteral("Old Film") << QStringLiteral("Glow");
        ASSERT_TRUE(controller.saveEffectFavoriteArr());
        // "Glow" is in two lists on purpose: mixed-up files would show in the comparisons below.
        controller.textFavoriteArray() << QStringLiteral("Glow");
        ASSERT_TRUE(controller.saveTextFavoriteArr());
        controller.introFavoriteArray() << QStringLiteral("Wedding");
        ASSERT_TRUE(controller.saveIntroFavoriteArr());
    }
    ResourceViewController restarted;
    EXPECT_EQ(restarted.effectFavoriteArray(), QStringList({QStringLiteral("Old Film"), QStringLiteral("Glow")}));
    EXPECT_EQ(restarted.textFavoriteArray(), QStringList({QStringLiteral("Glow")}));
    EXPECT_EQ(restarted.introFavoriteArray(), QStringList({QStringLiteral("Wedding")}));
    EXPECT_TRUE(restarted.pipFavoriteArray().isEmpty());
    EXPECT_TRUE(restarted.transitionFavoriteArray().isEmpty());
    // Reads the file without the controller, which pins its name and its form: an array at the top
    // level.
    EXPECT_EQ(platform::PropertyList::read(favouritesFile("EffectFavorite.plist")).toList().size(), 2);
}

TEST_F(FavouritesTest, HandEditedFilesKeepDuplicatesAndLoseOtherEntries)
{
    // No controller has made the folder yet, and SetUp has removed it.
    QDir().mkpath(ResourceViewController::favoriteFolder());
    // The number 42 could be turned into a string, so the entries have to be picked by type and
    // not just converted. The repeated name stays twice.
    ASSERT_TRUE(platform::PropertyList::write(
        QVariantList({QStringLiteral("Heart"), 42, QStringLiteral("Heart"), QVariantMap()}),
        favouritesFile("PiPFavorite.plist")));
    ResourceViewController controller;
    EXPECT_EQ(controller.pipFavoriteArray(), QStringList({QStringLiteral("Heart"), QStringLiteral("Heart")}));
}

TEST_F(FavouritesTest, UnreadableFileIsSetAsideAndFavouritesStillWork)
{
    const QString path = favouritesFile("TransitionFavorite.plist");
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray("<plist><dict>broken")));
    {
        ResourceViewController controller;
        EXPECT_TRUE(controller.transitionFavoriteArray().isEmpty());
        // The damaged file is still there under the longer name, so the save below, which writes
        // to the usual name, does not replace it.
        EXPECT_TRUE(QFile::exists(path + QStringLiteral(".unreadable")));
        controller.transitionFavoriteArray() << QStringLiteral("Fade");
        ASSERT_TRUE(controller.saveTransitionFavoriteArr());
    }
    ResourceViewController restarted;
    EXPECT_EQ(restarted.transitionFavoriteArray(), QStringList({QStringLiteral("Fade")}));
}

TEST_F(FavouritesTest, FailedSaveIsReported)
{
    ResourceViewController controller;
    controller.textFavoriteArray() << QStringLiteral("Title");
    // The controller comes first, since building it makes the folder. A plain file then takes the
    // folder's place, so no list can be written below it, whatever the user's permissions.
    QDir(ResourceViewController::favoriteFolder()).removeRecursively();
    ASSERT_TRUE(testsupport::writeFile(ResourceViewController::favoriteFolder(), "a file in the folder's place"));
    EXPECT_FALSE(controller.saveTextFavoriteArr());
    // SetUp would leave this file where it is, since it removes a folder and not a plain file; the
    // next test could then not make its folder.
    QFile::remove(ResourceViewController::favoriteFolder());
}

// A main window that writes down the requests it gets.
class RecordingHost : public ResourceViewControllerDelegate, public ResourceViewPreviewDelegate {
public:
    // Records the count and the stored number of the track type, not the resources, so null
    // entries will do.
    void addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType) override
    {
        calls << QStringLiteral("add %1 to %2").arg(resources.size()).arg(toStored(trackType));
    }
    void showTimeline() override { calls << QStringLiteral("loss focus"); }
    void addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random) override
    {
        calls << QStringLiteral("apply all %1 %2").arg(transition ? "one" : "none").arg(random);
    }
    // An answer of false, which differs from an empty optional: that one means no answer.
    std::optional<bool> mediaBrowerCheckDraggingIsAccept() override { return false; }
    QStringList calls;
};

TEST_F(FavouritesTest, RequestsGoToTheDelegateWhenThereIsOne)
{
    ResourceViewController controller;
    // Passed by reference: it holds the preset going in and the answer coming out.
    bool accept = true;
    controller.mediaBrowerCheckDraggingIsAccept(accept);
    controller.resourceViewBrowserLossFocus();
    EXPECT_TRUE(accept);  // no delegate: the preset stays

    RecordingHost host;
    // The host implements both interfaces, so it is set in both places and the calls land in one
    // list, in order.
    controller.setDelegate(&host);
    controller.setPreviewDelegate(&host);
    controller.addResourcesToTimeLine({nullptr, nullptr}, TrackType::PIP);
    controller.resourceViewBrowserLossFocus();
    controller.addTransitionApplyToAllTimeLine(nullptr, true);
    controller.mediaBrowerCheckDraggingIsAccept(accept);
    EXPECT_FALSE(accept);
    // In "add 2 to 2" the first 2 counts the two null resources and the second is the stored value
    // of TrackType::PIP. The final 1 is `random` as a number.
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("add 2 to 2"), QStringLiteral("loss focus"),
                                       QStringLiteral("apply all none 1")}));

    // The plain base class, with its default methods, takes the host's place as delegate.
    ResourceViewControllerDelegate silent;  // answers nothing: the preset stays
    controller.setDelegate(&silent);
    accept = true;
    controller.mediaBrowerCheckDraggingIsAccept(accept);
    EXPECT_TRUE(accept);
}

}  // namespace
