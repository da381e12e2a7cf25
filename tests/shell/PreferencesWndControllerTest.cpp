// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PreferencesWndController.h"

#include "dialogs/IMHostInfo.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/PathField.h"
#include "toolkit/TQStateExtensionView.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using platform::UserDefaults;

namespace {

// Answers folder choosers with `answer` and records what was asked and alerted.
class FakeDialogs : public platform::DialogService {
public:
    // Puts itself in place as the application's dialog service for its lifetime, so no real panel
    // opens and blocks a test. The destructor takes it out again, so no pointer to a dead object
    // remains.
    FakeDialogs() { install(this); }
    ~FakeDialogs() override { install(nullptr); }

    // Returns at once and keeps the message alone; the other parts of the alert are not recorded.
    void showAlert(const platform::AlertText& alert) override { alerts.append(alert.message); }
    QString chooseFolder(const platform::PanelStart& start) override
    {
        openedOn = start.folder;
        openedWithSelection = start.selected;
        return answer;
    }

    // Left unset it acts as a cancelled chooser. Once set, it answers each later chooser until it
    // is changed.
    QString answer;
    QString openedOn;
    QString openedWithSelection;
    QStringList alerts;
};

// A Preferences window over a private user-defaults file and product description.
class PreferencesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A static, so the configuration is loaded once per run however many tests there are. Its
        // result is kept, and each test asserts it again.
        static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        ASSERT_TRUE(loaded);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the test, so that no test reads defaults or folders left by another.
        _folder = testsupport::makeScratchFolder(QStringLiteral("preferences-%1").arg(test->name()));
        _defaults = std::make_unique<UserDefaults>(_folder + "/defaults.plist");
        // Has to come before InitPreferencesData(), which fills g_dicPreferences from the standard
        // defaults.
        UserDefaults::setStandardUserDefaults(_defaults.get());
        useProduct("0");
        InitPreferencesData();
    }
    void TearDown() override
    {
        // The window goes first, while the defaults and the product it may use still exist.
        _window.reset();
        // Cleared here because _defaults is destroyed after TearDown and would leave the global
        // pointer dangling.
        UserDefaults::setStandardUserDefaults(nullptr);
        IMHostInfo::setBundle(nullptr);
        // The map is global and outlives the test, so values a test inserted would reach the next
        // one.
        g_dicPreferences.clear();
    }

    // A product whose "DisableUpdate" is `disableUpdate`.
    void useProduct(const QString& disableUpdate)
    {
        ASSERT_TRUE(
            platform::PropertyList::write(QVariantMap{{"DisableUpdate", disableUpdate}}, _folder + "/Info.plist"));
        // Built after Info.plist has been written, as the bundle gets its values from that file. A
        // second call destroys the bundle before it, so IMHostInfo must be given the new pointer
        // each time.
        _bundle = std::make_unique<platform::Bundle>(_folder);
        IMHostInfo::setBundle(_bundle.get());
    }

    // Makes a new window on each call and destroys the one before, so a reference from an earlier
    // call is dead afterwards. Preferences a test wants to see in the controls must be in
    // g_dicPreferences before this call.
    PreferencesWndController& open()
    {
        _window = std::make_unique<PreferencesWndController>();
        _window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        return *_window;
    }

    // A folder of the test's own, made.
    QString folder(const QString& name)
    {
        QString path = _folder + "/" + name;
        // Makes missing parents too, which the nested name in the long path test needs.
        QDir().mkpath(path);
        return path;
    }

    // Chooses the item with `tag` from the menu of `popUp`: a click opens the menu, the item
    // is marked and Return picks it (a click on the list right after it opened would count
    // as the release of the opening click).
    static void choose(CustomPopUpButton* popUp, int tag)
    {
        const int index = popUp->findData(tag);
        // findData() gives -1 for an unknown tag. The assertion leaves choose() alone, and the
        // calling test goes on with a recorded failure.
        ASSERT_GE(index, 0) << tag;
        QTest::mouseClick(popUp, Qt::LeftButton);
        QAbstractItemView* list = popUp->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // The row counts separators as well, just as findData() does, so the index can be used as
        // it is.
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        // The choice is complete only when the menu has closed; checks made earlier could still
        // see the old item.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !list->window()->isVisible(); }));
    }

    // Clicks the check box on its box.
    static void toggle(QCheckBox* check)
    {
        // Aims 8 pixels from the left edge, because a click in the middle of a wide check box can
        // miss both box and text and change nothing.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    }

    // The items of the menu: tag (0 for a separator) and title.
    static QList<std::pair<int, QString>> items(CustomPopUpButton* popUp)
    {
        QList<std::pair<int, QString>> shown;
        for (int i = 0; i < popUp->count(); ++i)
            shown.append({popUp->itemData(i).toInt(), popUp->itemText(i)});
        return shown;
    }

    // The user defaults as saved in the file.
    QVariant saved(const QString& key) const { return UserDefaults(_folder + "/defaults.plist").objectForKey(key); }

    // Declared first and so destroyed last: the fake service is in place for as long as the window
    // and the rest of the fixture exist.
    FakeDialogs dialogs;
    QString _folder;
    std::unique_ptr<UserDefaults> _defaults;
    std::unique_ptr<platform::Bundle> _bundle;
    // Declared last and so destroyed first, should it still be set when the fixture goes.
    std::unique_ptr<PreferencesWndController> _window;
};

using Items = QList<std::pair<int, QString>>;

}  // namespace

TEST_F(PreferencesWindow, TheControlsShowThePreferences)
{
    PreferencesWndController& window = open();
    EXPECT_EQ(window.windowTitle(), "Preferences");
    EXPECT_TRUE(window.property(PreferencesWndController::kExcludedFromWindowsMenu).toBool());
    EXPECT_EQ(window.snapshotFolderField()->path(), PreferencesWndController::defaultSnapshotFolder());
    EXPECT_EQ(window.youtubeFolderField()->path(), PreferencesWndController::defaultUploadFolder());
    // The tags tell the menus' items apart: 1 to 3 here, 11, 22 and 33 in the upload menu. A
    // folder of the user's own takes 4 or 44.
    EXPECT_EQ(items(window.snapshotFolderPopUp()), Items({{1, "Snapshot"}, {2, "Desktop"}, {0, ""}, {3, "Others..."}}));
    EXPECT_EQ(items(window.youtubeUploadFolderPopUp()),
              Items({{11, "Upload"}, {22, "Desktop"}, {0, ""}, {33, "Others..."}}));
    EXPECT_EQ(window.snapshotFolderPopUp()->currentData(), 1);
    EXPECT_EQ(window.youtubeUploadFolderPopUp()->currentData(), 11);
    EXPECT_EQ(window.snapshotFolderPopUp()->itemIcon(0).availableSizes().value(0), QSize(16, 16));
    for (QCheckBox* check : {window.echoCancellationCheck(), window.openSnapshotFolderCheck(),
                             window.openOutputFolderCheck(), window.tipsVoiceCheck()})
        EXPECT_TRUE(check->isChecked()) << check->text().toStdString();
    // Tag 2 is the weekly mode, the one shown when nothing has been stored.
    EXPECT_EQ(window.updateModePopUp()->currentData(), 2);
    EXPECT_EQ(window.updateModePopUp()->currentText(), "Weekly");
    EXPECT_TRUE(window.updateModePopUp()->isVisible());
    EXPECT_EQ(window.lineSeprateView()->drawType(), 2);
}

TEST_F(PreferencesWindow, AStoredFolderOutsideTheDefaultsGetsOneTopItem)
{
    const QString clips = folder("Clips");
    g_dicPreferences.insert(PreSnapshotFolderKey, clips);
    PreferencesWndController& window = open();
    // The stored folder goes on top with a separator of its own, making six rows out of four. Its
    // title is the folder's name, not its path.
    const Items expected = {{4, "Clips"}, {0, ""}, {1, "Snapshot"}, {2, "Desktop"}, {0, ""}, {3, "Others..."}};
    EXPECT_EQ(items(window.snapshotFolderPopUp()), expected);
    EXPECT_EQ(window.snapshotFolderPopUp()->currentIndex(), 0);
    EXPECT_EQ(window.snapshotFolderField()->path(), clips);

    window.close();
    // Fills the same window a second time: the user item must be replaced, not added again, so the
    // menu stays at six rows.
    window.initData();
    EXPECT_EQ(items(window.snapshotFolderPopUp()), expected);
    EXPECT_EQ(window.snapshotFolderPopUp()->currentIndex(), 0);
}

TEST_F(PreferencesWindow, AStoredFolderThatIsGoneShowsTheDefault)
{
    // This folder is never made, so the path is stored but leads nowhere.
    g_dicPreferences.insert(PreYoutubeUploadFolderKey, _folder + "/gone");
    PreferencesWndController& window = open();
    EXPECT_EQ(window.youtubeFolderField()->path(), PreferencesWndController::defaultUploadFolder());
    EXPECT_EQ(window.youtubeUploadFolderPopUp()->currentData(), 11);
    window.close();
    // Closing writes the default that was shown, so the dead path is gone from the file too.
    EXPECT_EQ(saved(PreYoutubeUploadFolderKey), PreferencesWndController::defaultUploadFolder());
}

TEST_F(PreferencesWindow, OthersCancelledKeepsTheFolderAndSelectsItsItemAgain)
{
    PreferencesWndController& window = open();
    // No answer is set, so the chooser comes back cancelled.
    choose(window.snapshotFolderPopUp(), 3);
    const QFileInfo snapshot(PreferencesWndController::defaultSnapshotFolder());
    // The chooser opens on the parent with the current folder marked in it: for a folder
    // "a/Snapshot" it opens on "a" with "Snapshot" selected.
    EXPECT_EQ(dialogs.openedOn, snapshot.path());
    EXPECT_EQ(dialogs.openedWithSelection, snapshot.fileName());
    EXPECT_EQ(window.snapshotFolderField()->path(), snapshot.filePath());
    // The menu must not stay on "Others...": it returns to the item that matches the unchanged
    // path, and no user item appears.
    EXPECT_EQ(window.snapshotFolderPopUp()->currentData(), 1);
    EXPECT_EQ(window.snapshotFolderPopUp()->count(), 4);
}

TEST_F(PreferencesWindow, OthersMakesAUserItemThatLaterChoicesReplace)
{
    PreferencesWndController& window = open();
    CustomPopUpButton* menu = window.youtubeUploadFolderPopUp();
    dialogs.answer = folder("Renders");
    choose(menu, 33);
    EXPECT_EQ(window.youtubeFolderField()->path(), dialogs.answer);
    // The first three rows are enough here: the new item, its separator and the start of the fixed
    // items.
    EXPECT_EQ(items(menu).mid(0, 3), Items({{44, "Renders"}, {0, ""}, {11, "Upload"}}));
    EXPECT_EQ(menu->currentIndex(), 0);

    dialogs.answer = folder("Finals");
    choose(menu, 33);
    // "Finals" takes the place of "Renders", so the menu has one user item and six rows however
    // often "Others..." is used.
    EXPECT_EQ(items(menu),
              Items({{44, "Finals"}, {0, ""}, {11, "Upload"}, {22, "Desktop"}, {0, ""}, {33, "Others..."}}));
    EXPECT_EQ(menu->currentIndex(), 0);

    // Choosing a fixed item must not drop the user item: 44 can still be picked afterwards and
    // brings "Finals" back.
    choose(menu, 22);
    EXPECT_EQ(window.youtubeFolderField()->path(), PreferencesWndController::desktopFolder());
    choose(menu, 44);
    EXPECT_EQ(window.youtubeFolderField()->path(), dialogs.answer);
    // The snapshot menu keeps its own user folder.
    EXPECT_EQ(window.snapshotFolderPopUp()->count(), 4);

    dialogs.answer = PreferencesWndController::defaultUploadFolder();
    // Made here because nothing earlier in the test makes sure that the default folder exists on
    // disk.
    ASSERT_TRUE(QDir().mkpath(dialogs.answer));
    choose(menu, 33);
    // A folder that is one of the defaults gets that item selected, even when it was picked
    // through "Others...".
    EXPECT_EQ(menu->currentData(), 11);
    window.close();
    EXPECT_EQ(saved(PreYoutubeUploadFolderKey), PreferencesWndController::defaultUploadFolder());
}

TEST_F(PreferencesWindow, TheUserItemBeforeAnyOthersChoiceSelectsTheDefaultItem)
{
    const QString clips = folder("Clips");
    g_dicPreferences.insert(PreSnapshotFolderKey, clips);
    PreferencesWndController& window = open();
    choose(window.snapshotFolderPopUp(), 4);
    EXPECT_EQ(window.snapshotFolderPopUp()->currentData(), 1);
    EXPECT_EQ(window.snapshotFolderField()->path(), clips);
}

TEST_F(PreferencesWindow, TheChooserButtonsRefuseAFolderWithoutPrivileges)
{
    PreferencesWndController& window = open();
    // A folder that does not exist stands in for one that cannot be read or written.
    dialogs.answer = _folder + "/not-there";
    QTest::mouseClick(window.repickSnapshotFolderButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.alerts, QStringList({"Please make sure the output folder has read and write privilege."}));
    // A refused folder leaves the path as it was.
    EXPECT_EQ(window.snapshotFolderField()->path(), PreferencesWndController::defaultSnapshotFolder());

    dialogs.answer = folder("Uploads");
    QTest::mouseClick(window.repickYoutubeFolderButton(), Qt::LeftButton);
    EXPECT_EQ(window.youtubeFolderField()->path(), dialogs.answer);
    // Still the one alert from the refused folder, so the good one raised none.
    EXPECT_EQ(dialogs.alerts.size(), 1);
}

TEST_F(PreferencesWindow, ClosingWritesEveryControlHoweverTheWindowCloses)
{
    // Pairs a way of closing with the name that is printed when a check fails in its round.
    struct Case {
        const char* how;
        std::function<void(PreferencesWndController&)> close;
    };
    const Case cases[] = {
        {"close button", [](PreferencesWndController& window) { window.close(); }},
        {"Escape", [](PreferencesWndController& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"Ctrl+W", [](PreferencesWndController& window) { QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        // Unsaved values in the preferences: closing without a change still writes them.
        g_dicPreferences.insert(PreEchoCancellationKey, false);
        g_dicPreferences.insert(PreTipsVoiceKey, false);
        // Differs from the default of 2, so finding 3 in the file shows that the control's value
        // was written.
        g_dicPreferences.insert(PreCheckUpdateModeKey, 3);
        // Opened after the inserts, as the controls take their values from the map when the window
        // is made.
        PreferencesWndController& window = open();
        c.close(window);
        EXPECT_FALSE(window.isVisible()) << c.how;
        EXPECT_EQ(saved(PreEchoCancellationKey), false) << c.how;
        EXPECT_EQ(saved(PreTipsVoiceKey), false) << c.how;
        // The rounds never set these two; they are written with their defaults, which shows that
        // closing saves the untouched controls as well.
        EXPECT_EQ(saved(PreOpenSnapshotFolderKey), true) << c.how;
        EXPECT_EQ(saved(PreOpenOutputFolderKey), true) << c.how;
        EXPECT_EQ(saved(PreCheckUpdateModeKey), 3) << c.how;
        EXPECT_EQ(saved(PreSnapshotFolderKey), PreferencesWndController::defaultSnapshotFolder()) << c.how;
    }

    // Starts from the values of the last round: echo cancellation off, the output folder check on
    // and the mode at 3. Each of the three changes below therefore turns a value into a different
    // one.
    PreferencesWndController& window = open();
    toggle(window.openOutputFolderCheck());
    toggle(window.echoCancellationCheck());
    choose(window.updateModePopUp(), 1);
    EXPECT_EQ(saved(PreOpenOutputFolderKey), true);  // nothing is written while it is open
    window.close();
    EXPECT_EQ(saved(PreOpenOutputFolderKey), false);
    EXPECT_EQ(saved(PreEchoCancellationKey), true);
    EXPECT_EQ(saved(PreCheckUpdateModeKey), 1);
    // The map in memory is updated together with the file, so code that reads the preferences sees
    // the change without a restart.
    EXPECT_EQ(g_dicPreferences.value(PreCheckUpdateModeKey), 1);
}

TEST_F(PreferencesWindow, TheSignInClientIdsAreTypedSavedTrimmedAndReadBackAtTheNextStart)
{
    PreferencesWndController& window = open();
    EXPECT_TRUE(window.youtubeClientIdField()->text().isEmpty()) << "none configured";
    EXPECT_TRUE(window.facebookClientIdField()->text().isEmpty());
    // Typed with a space at each end; the saved value below has neither.
    QTest::keyClicks(window.youtubeClientIdField(), QStringLiteral(" yt-client.apps "));
    QTest::keyClicks(window.facebookClientIdField(), QStringLiteral("1234567890"));
    window.close();
    EXPECT_EQ(saved(PreYoutubeClientIdKey), QStringLiteral("yt-client.apps"));
    EXPECT_EQ(saved(PreFacebookClientIdKey), QStringLiteral("1234567890"));

    // The next start reads them back; a stored value that is not text reads as none.
    _defaults->setObject(42, PreFacebookClientIdKey);
    // Emptying the map and filling it again from the defaults stands for a new start of the
    // program within one test.
    g_dicPreferences.clear();
    InitPreferencesData();
    EXPECT_EQ(g_dicPreferences.value(PreYoutubeClientIdKey), QStringLiteral("yt-client.apps"));
    // The stored 42 is a number, so it is dropped instead of being turned into the text "42".
    EXPECT_EQ(g_dicPreferences.value(PreFacebookClientIdKey), QString());
    PreferencesWndController& again = open();
    EXPECT_EQ(again.youtubeClientIdField()->text(), QStringLiteral("yt-client.apps"));
}

TEST_F(PreferencesWindow, WithUpdatesDisabledTheModeIsHiddenAndKept)
{
    // Replaces the product from SetUp before the window is made, so that the window opens with
    // updates disabled.
    useProduct("1");
    g_dicPreferences.insert(PreCheckUpdateModeKey, 0);
    PreferencesWndController& window = open();
    EXPECT_FALSE(window.updateModePopUp()->isVisible());
    EXPECT_FALSE(window.updateModeLabel()->isVisible());
    window.close();
    // The hidden menu still takes part in saving and must hand back the stored 0, not its default.
    EXPECT_EQ(saved(PreCheckUpdateModeKey), 0);
}

TEST_F(PreferencesWindow, ResetAsksForTheRecordingTipAgain)
{
    _defaults->setObject(false, "ShowTipBeforeStartRecord");
    PreferencesWndController& window = open();
    QTest::mouseClick(window.resetAllTipsButton(), Qt::LeftButton);
    // Read from the file with the window still open: the reset is saved by the click itself and
    // does not wait for closing, unlike the controls.
    EXPECT_EQ(saved("ShowTipBeforeStartRecord"), true);
}

TEST_F(PreferencesWindow, ShowingTheWindowAgainRefillsItFromThePreferences)
{
    // This window is shared and not held in _window, so TearDown does not destroy it.
    PreferencesWndController& window = PreferencesWndController::showPreferencesWindow();
    EXPECT_TRUE(window.isVisible());
    window.close();
    // Changes the map alone; the check box can only follow if showing the window fills it again.
    g_dicPreferences.insert(PreOpenSnapshotFolderKey, false);
    // The same address means that the closed window is reused, not replaced by a second one.
    EXPECT_EQ(&PreferencesWndController::showPreferencesWindow(), &window);
    EXPECT_FALSE(window.openSnapshotFolderCheck()->isChecked());
    // Shown again while open: nothing is refilled.
    g_dicPreferences.insert(PreOpenSnapshotFolderKey, true);
    PreferencesWndController::showPreferencesWindow();
    // The map says true by now, so an unchecked box shows that the open window kept its contents.
    // Refilling would throw away changes the user has not saved yet.
    EXPECT_FALSE(window.openSnapshotFolderCheck()->isChecked());
    // Closed by hand, since the shared window would otherwise stay open into the next test.
    window.close();
}

TEST_F(PreferencesWindow, ALongPathIsCutInTheMiddle)
{
    // Eight times 22 characters and 24 more add 200 to the scratch folder's path, too long for the
    // field.
    const QString deep = folder(QString("very-long-folder-name/").repeated(8) + "Snapshots of the holiday");
    g_dicPreferences.insert(PreSnapshotFolderKey, deep);
    PreferencesWndController& window = open();
    const QString shown = window.snapshotFolderField()->shownText();
    // U+2026 is the ellipsis that marks the cut. The next two checks make sure that both ends of
    // the path survive it.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("holiday")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(_folder.left(4))) << shown.toStdString();
}

TEST_F(PreferencesWindow, TheSeparatorIsDrawnFromItsSlice)
{
    PreferencesWndController& window = open();
    TQStateExtensionView* line = window.lineSeprateView();
    // Grabs the whole window, so the pixels around the line can be checked too. The points below
    // are widget coordinates used as pixels, which fits a device pixel ratio of 1.
    const QImage picture = window.grab().toImage();
    // The middle of the line's top row, away from its ends.
    const QPoint top = line->mapTo(&window, QPoint(line->width() / 2, 0));
    EXPECT_EQ(picture.pixelColor(top), QColor(0x0E, 0x0F, 0x12));
    EXPECT_EQ(picture.pixelColor(top + QPoint(0, 1)), QColor(0x2B, 0x2F, 0x36));
    // Three rows above the line lies outside it, so this is the window's own background. It
    // differs from both rows of the line, which proves that the line was really drawn.
    EXPECT_EQ(picture.pixelColor(top - QPoint(0, 3)), QColor(0x17, 0x19, 0x1D));
}
