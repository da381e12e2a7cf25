// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportWindowStandIn.h"
#include "MainWindowFixture.h"

#include "dialogs/IMHostInfo.h"
#include "dialogs/OpenPanel.h"
#include "dialogs/WindowSheet.h"
#include "export/ExportWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/TQCustomUndoManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/DialogService.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "shell/AboutWndCtl.h"
#include "shell/DocumentSheets.h"
#include "shell/ExportWndSession.h"
#include "shell/LocalUsageStatistics.h"
#include "shell/MainMenu.h"
#include "shell/PreferencesWndController.h"
#include "shell/RecentProjects.h"
#include "shell/StartupWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/RecordingDesktop.h"
#include "support/ScreenOfSize.h"
#include "support/TestEnvironment.h"
#include "toolkit/DisableMouseActionView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace {

using testsupport::RecordingDesktop;

// Checks the main window's menu bar and the export session behind it by acting as a user does:
// opening menus, pressing keys, triggering items, then reading what is enabled, shown or opened.
// The fixture puts an application delegate around the main window; allowed() asks the menu's rule
// directly, while enabledInOpenMenu() opens the real menu. Services swapped in for a test, such as
// the desktop or the bundle, are locals and have to be taken out again before the test returns.
// Most export tests use ExportWindowStandIn, whose cancel, startExport and finishExport report
// through its delegate.
std::shared_ptr<QWidget> shown(QWidget* window)
{
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return std::shared_ptr<QWidget>(window);
}

// The main window with an application delegate around it, as main() makes it, and a stand-in
// export window when a test asks for one.
class MainMenuTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Copied before the delegate is made, so that whatever its start changes in the global
        // preferences is undone in TearDown as well.
        _preferences = g_dicPreferences;
        makeDelegate();
    }
    void TearDown() override
    {
        // The delegate is destroyed first, while the main window's fixture is still in place, and
        // the preferences are put back after it, so that nothing it writes at its end is left for
        // the next test.
        _delegate.reset();
        g_dicPreferences = _preferences;
        MainWindowFixture::TearDown();
    }

    // Makes the calls of a program start in their order: update checking is configured before the
    // windows are set up, and launching is reported last. The default argument, an invalid
    // QVariant, stands for a setting that is missing. The startup window is hidden at the end so
    // that tests begin with the main window to themselves, since another window on screen changes
    // which items are allowed.
    void makeDelegate(const QVariant& disableUpdate = {})
    {
        // Without this reset the assignment below would construct the new delegate while the old
        // one still exists.
        _delegate.reset();
        _delegate = std::make_unique<Video_EditorAppDelegate>();
        _delegate->configureUpdateChecking(disableUpdate);
        _delegate->initWindows();
        _delegate->applicationDidFinishLaunching();
        startupWindow()->hide();
    }
    ExportWindowStandIn& addExportWindow()
    {
        auto standIn = std::make_unique<ExportWindowStandIn>();
        ExportWindowStandIn& kept = *standIn;
        _delegate->setExportWindow(std::move(standIn));
        return kept;
    }

    Video_EditorAppDelegate& delegate() { return *_delegate; }
    MainMenu& menu() { return controller().mainMenu(); }
    QWidget* startupWindow() { return _delegate->startupWndController()->window(); }
    // A missing item fails the test, but the expectation does not stop it and null is still
    // returned, so use this for items that have to exist. Where absence is a valid answer, as for
    // the update item, call menu().action() instead.
    QAction* item(MenuAction menuAction)
    {
        QAction* found = menu().action(menuAction);
        EXPECT_NE(found, nullptr) << static_cast<int>(menuAction);
        return found;
    }
    // Asks the rule without opening a menu. The action's own enabled state can differ from it: for
    // an unedited project Save is not allowed, yet its action stays enabled outside the menu so
    // that its key keeps working.
    bool allowed(MenuAction menuAction) { return menu().validate(item(menuAction)); }
    // The item's state while its menu is open.
    bool enabledInOpenMenu(MenuAction menuAction)
    {
        QAction* action = item(menuAction);
        QMenu* owner = qobject_cast<QMenu*>(action->parent());
        // popup returns at once, where exec would wait for a choice. The state has to be read
        // between popup and hide, as opening the menu brings its items up to date and closing it
        // makes them live again for their keys.
        owner->popup(window().geometry().center());
        const bool enabled = action->isEnabled();
        owner->hide();
        return enabled;
    }
    // Window shortcuts answer in the active window, so tests that send keys call this first. The
    // assertion leaves just this helper when it fails; the calling test goes on.
    void activateMainWindow()
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    std::unique_ptr<Video_EditorAppDelegate> _delegate;
    QVariantMap _preferences;
};

// ---- the menus themselves --------------------------------------------------------------------

// One line per entry of `menu` as the user sees it: its title (with its access key's marker),
// " >" for a submenu, its keys; "-" for a separator, "(hidden)" after an entry not shown.
QStringList shownEntries(const QMenu* menu)
{
    QStringList lines;
    for (const QAction* entry : menu->actions()) {
        // The parts are joined in a fixed order that the expected lists have to follow: title,
        // submenu mark, keys, hidden mark. Preferences gives "Pr&eferences... Ctrl+," and the
        // survey item, which has no keys, "&Survey (hidden)".
        QString line = entry->isSeparator() ? QStringLiteral("-") : entry->text();
        if (entry->menu())
            line += " >";
        if (!entry->shortcuts().isEmpty())
            line += " " + QKeySequence::listToString(entry->shortcuts());
        if (!entry->isVisible())
            line += " (hidden)";
        lines << line;
    }
    return lines;
}

// " " and the desktop's keys for `key`, or `fallback` where it names none: a line's keys in
// shownEntries. The offscreen test desktop and a Linux desktop name different keys (Redo is
// Ctrl+Y first here, Ctrl+Shift+Z on a Linux desktop).
QString keys(QKeySequence::StandardKey key, const char* fallback = "")
{
    // With neither a binding nor a fallback the result is a lone space, which shownEntries does
    // not add to an entry without keys. A key that the desktop may not name therefore needs a
    // fallback, as Save As and Quit have here.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    return " " + (bindings.isEmpty() ? QString::fromLatin1(fallback) : QKeySequence::listToString(bindings));
}

// The access keys of `menu`'s entries (the bar's menus, a menu's items), one per entry that is
// not a separator; an entry without exactly one yields a space.
QString accessKeys(const QList<QAction*>& entries)
{
    QString keys;
    for (const QAction* entry : entries) {
        if (entry->isSeparator())
            continue;
        // In a Qt title "&&" is a literal ampersand, not a marker, so it is taken out before the
        // markers are counted.
        const QString title = QString(entry->text()).replace(QStringLiteral("&&"), QString());
        // The character after the marker is lower-cased, because access keys ignore case: "Save
        // &As..." gives "a" and "Cu&t" gives "t". The space for a title with no marker, or with
        // several, is what the caller looks for to find such an item.
        keys += title.count(QLatin1Char('&')) == 1 ? title.at(title.indexOf(QLatin1Char('&')) + 1).toLower()
                                                   : QChar(QLatin1Char(' '));
    }
    return keys;
}

TEST_F(MainMenuTest, TheMenusAreWhereLinuxUsersLookWithAccessKeysAndTheDesktopsKeys)
{
    ASSERT_EQ(menu().menuBar(), window().menuBar()) << "the real window's own menu bar";
    // The expected menus in the order of the bar, with separators and hidden entries included, so
    // an item that is added, moved or renamed needs its line changed here. Keys made by keys()
    // follow the desktop the test runs on; those written out, such as Ctrl+Shift+N, are the same
    // on any desktop.
    const struct {
        QMenu* menu;
        const char* title;
        QStringList entries;
    } menus[] = {
        {menu().fileMenu(),
         "&File",
         {"&New 16:9 Project" + keys(QKeySequence::New), "New &4:3 Project Ctrl+Shift+N",
          "&Open..." + keys(QKeySequence::Open), "Open &Recent >", "-", "&Save" + keys(QKeySequence::Save),
          "Save &As..." + keys(QKeySequence::SaveAs, "Ctrl+Shift+S"), "-", "Add &Video Files...", "Add A&udio Files...",
          "-", "&Export Video...", "Export to &Device...", "Upload to &YouTube...", "Share on &Facebook...",
          "&Burn DVD...", "-", "&Quit" + keys(QKeySequence::Quit, "Ctrl+Q")}},
        {menu().editMenu(),
         "&Edit",
         {"&Undo" + keys(QKeySequence::Undo), "&Redo" + keys(QKeySequence::Redo), "-", "Cu&t" + keys(QKeySequence::Cut),
          "&Copy" + keys(QKeySequence::Copy), "&Paste" + keys(QKeySequence::Paste),
          "&Delete" + keys(QKeySequence::Delete), "Select &All" + keys(QKeySequence::SelectAll), "-",
          "Pr&eferences... Ctrl+,"}},
        {menu().toolMenu(),
         "&Tool",
         {"&Split", "&Trim to Playhead", "Detach &Audio", "&Mute", "-", "Adjust S&peed...", "Adjust &Volume...",
          "Edit &Duration...", "-", "&Crop...", "&Rotate...", "Power T&ool...", "-", "Record V&ideo...",
          "R&ecord Voice-over...", "-", "Media &Browser"}},
        {menu().helpMenu(),
         "&Help",
         {"&Online Help" + keys(QKeySequence::HelpContents), "&Guide", "&Customer Service (hidden)", "&Survey (hidden)",
          "-", "&About Dravonix Video Editor"}},
    };
    // Collected from the bar itself, so that the loop below can check both the order of the menus
    // and that they are the same objects the accessors return.
    QList<QMenu*> inOrder;
    for (QAction* top : menu().menuBar()->actions())
        inOrder << top->menu();
    // An assertion rather than an expectation, because the loop below indexes four entries and
    // would read past the end of a shorter list.
    ASSERT_EQ(inOrder.size(), 4) << "File, Edit, Tool and Help: no menu named after the product";
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(menus[index].title);
        EXPECT_EQ(inOrder[index], menus[index].menu);
        EXPECT_EQ(menus[index].menu->title(), menus[index].title);
        // Compared as one text with a line per entry, so that a failure shows which lines differ.
        EXPECT_EQ(shownEntries(menus[index].menu).join('\n').toStdString(),
                  menus[index].entries.join('\n').toStdString());
        const QString keys = accessKeys(menus[index].menu->actions());
        EXPECT_FALSE(keys.contains(QLatin1Char(' '))) << "every item has one access key: " << keys.toStdString();
        // A set drops repeats, so it is smaller than the string when two items share a key. Hidden
        // items count too, as accessKeys leaves out separators and nothing else.
        EXPECT_EQ(QSet<QChar>(keys.begin(), keys.end()).size(), keys.size()) << "no two alike: " << keys.toStdString();
    }
    EXPECT_EQ(accessKeys(menu().menuBar()->actions()), "feth");

    RecentProjects::addPathToRecently(testsupport::makeScratchFolder("menu-keys/One.dvproj"));
    RecentProjects::addPathToRecently(testsupport::makeScratchFolder("menu-keys/Two.dvproj"));
    // Refills the submenu without opening it. The two projects give "1" and "2" and the entry
    // after them "c"; a separator adds nothing to the string.
    menu().updateMenu(menu().openRecentMenu());
    EXPECT_EQ(accessKeys(menu().openRecentMenu()->actions()), "12c") << "Open Recent's projects by number";
}

TEST_F(MainMenuTest, AccessKeysOpenAMenuAndChooseItsItem)
{
    activateMainWindow();
    QTest::keyClick(&window(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(testsupport::waitUntil([this] { return menu().editMenu()->isVisible(); })) << "Alt+E opens Edit";
    // Sent to the open menu, not to the window, since an open popup is what takes the keyboard.
    // The same letter means Preferences here and, with Alt in the window, the Edit menu.
    QTest::keyClick(menu().editMenu(), Qt::Key_E);
    PreferencesWndController& preferences = PreferencesWndController::showPreferencesWindow();
    EXPECT_TRUE(preferences.isVisible()) << "E chooses Preferences";
    EXPECT_FALSE(menu().editMenu()->isVisible());
    preferences.close();
}

TEST_F(MainMenuTest, AboutAndQuitNameTheProductWhereLinuxPutsThem)
{
    EXPECT_EQ(menu().helpMenu()->actions().last(), item(MenuAction::About));
    EXPECT_EQ(menu().fileMenu()->actions().last(), item(MenuAction::Quit));
    EXPECT_EQ(menu().editMenu()->actions().last(), item(MenuAction::Preferences));
    EXPECT_EQ(item(MenuAction::About)->text(), "&About Dravonix Video Editor");
    EXPECT_EQ(item(MenuAction::About)->property("tag").toInt(), MainMenu::kAboutTag);
    EXPECT_EQ(item(MenuAction::Quit)->property("tag").toInt(), MainMenu::kQuitTag);
}

TEST_F(MainMenuTest, TheUpdateItemIsThereOnlyWhenUpdatesAreEnabled)
{
    // The value says whether updates are disabled, so "1" and true take the item away and "0"
    // keeps it; a missing value counts as disabled. The row named "yes" carries a bool where the
    // others carry a string or nothing.
    const struct {
        const char* name;
        QVariant disableUpdate;
        bool itemKept;
    } cases[] = {{"missing", QVariant(), false}, {"1", "1", false}, {"yes", true, false}, {"0", "0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round gets a new main window with a new menu bar, so that an item taken out in one
        // round is not missing from the next. The delegate goes before the window it was set up
        // around, and the new window has to be there before makeDelegate runs.
        _delegate.reset();
        MainWndController::releaseShareMainWndController();
        ASSERT_TRUE(shelltest::showMainWindow());
        makeDelegate(c.disableUpdate);
        EXPECT_EQ(menu().action(MenuAction::CheckForUpdates) != nullptr, c.itemKept);
    }
}

TEST_F(MainMenuTest, TheEditMenuKeepsItsLastItemWhenNoSystemItemIsThere)
{
    QMenu* edit = menu().menuTitled("Edit");
    ASSERT_NE(edit, nullptr);
    // With none of the system items present the call must leave the menu as it is, and not take
    // Preferences just because it is last.
    delegate().removeSomeItemsFromEditMenu();
    EXPECT_EQ(edit->actions().last(), item(MenuAction::Preferences));

    // The object names play the part of the selectors by which the items are recognised. With the
    // lines below, the menu ends in palette, dictation, separator, palette; the call takes away
    // the last palette entry and the separator before it, which leaves the dictation entry at the
    // end.
    for (const char* selector : {"orderFrontCharacterPalette:", "startDictation:"})
        edit->addAction(selector)->setObjectName(selector);
    edit->addSeparator();
    edit->addAction("Emoji")->setObjectName("orderFrontCharacterPalette:");
    delegate().removeSomeItemsFromEditMenu();
    EXPECT_EQ(edit->actions().last()->objectName(), "startDictation:") << "one of each, from the end";
}

// ---- which items may be used ------------------------------------------------------------------

TEST_F(MainMenuTest, TheShareWindowsPagesThatAreNotThereKeepTheirItemsDisabled)
{
    // An empty timeline alone disables the export items, so a clip is placed first; a refusal
    // further down then comes from the missing page.
    place(ClipType::Video, 3000);
    EXPECT_TRUE(allowed(MenuAction::ExportVideo));
    EXPECT_TRUE(allowed(MenuAction::ExportToDevice));
    EXPECT_TRUE(allowed(MenuAction::BurnDVD));          // the DVD folder plugs its page in
    EXPECT_TRUE(allowed(MenuAction::UploadToYouTube));  // and the sharing folder the YouTube
    EXPECT_TRUE(allowed(MenuAction::ShareOnFacebook));  // and Facebook pages

    ExportWindowStandIn& exportWindow = addExportWindow();
    exportWindow.missingPages = {ExportType::Devices};
    EXPECT_TRUE(allowed(MenuAction::BurnDVD));
    EXPECT_FALSE(allowed(MenuAction::ExportToDevice));
    EXPECT_TRUE(allowed(MenuAction::Quit));
}

TEST_F(MainMenuTest, WithoutAnExportWindowTheExportItemsStayDisabled)
{
    place(ClipType::Video, 3000);
    // With no export window there is nothing to ask about pages or about a running export. The
    // five export items are then refused, while Quit, which is otherwise held back by an
    // unfinished export, stays allowed.
    delegate().setExportWindow(nullptr);
    for (MenuAction menuAction : {MenuAction::ExportVideo, MenuAction::ExportToDevice, MenuAction::UploadToYouTube,
                                  MenuAction::ShareOnFacebook, MenuAction::BurnDVD})
        EXPECT_FALSE(allowed(menuAction)) << static_cast<int>(menuAction);
    EXPECT_TRUE(allowed(MenuAction::Quit));
}

TEST_F(MainMenuTest, ExportItemsNeedATimelineAUsableWindowAndAPageThatAllowsIt)
{
    ExportWindowStandIn& exportWindow = addExportWindow();
    const MenuAction exports[] = {MenuAction::ExportVideo, MenuAction::ExportToDevice, MenuAction::UploadToYouTube,
                                  MenuAction::ShareOnFacebook, MenuAction::BurnDVD};
    // The five items share these conditions and have to agree: a count from 1 to 4 fails inside
    // the lambda, and true means that all five are allowed.
    const auto exportAllowed = [&] {
        int count = 0;
        for (MenuAction menuAction : exports)
            count += allowed(menuAction) ? 1 : 0;
        EXPECT_TRUE(count == 0 || count == 5) << count;
        return count == 5;
    };
    EXPECT_FALSE(exportAllowed()) << "empty timeline";

    place(ClipType::Video, 3000);
    EXPECT_TRUE(exportAllowed());
    EXPECT_TRUE(enabledInOpenMenu(MenuAction::ExportVideo));
    exportWindow.pageEnable = false;
    EXPECT_FALSE(exportAllowed()) << "the page does not allow it";
    EXPECT_FALSE(enabledInOpenMenu(MenuAction::ExportVideo));
    // Given back before the dialog comes up, so that the next refusal is due to the dialog alone.
    exportWindow.pageEnable = true;
    {
        // The shared pointer deletes the dialog at the end of this block, so the export steps
        // after it run with no other window on screen.
        auto dialog = shown(new QDialog());
        EXPECT_FALSE(exportAllowed()) << "another window is up";
        EXPECT_FALSE(allowed(MenuAction::Preferences));
        EXPECT_FALSE(allowed(MenuAction::NewWidescreenProject));
        EXPECT_TRUE(allowed(MenuAction::About));
    }
    // The export window stays up from here to the end of the test. Unlike the plain dialog above,
    // it leaves the export items and Preferences usable, while the items that would replace or
    // change the project are refused.
    delegate().exportSession().exportVideo();
    ASSERT_TRUE(exportWindow.window()->isVisible());
    EXPECT_TRUE(exportAllowed()) << "the export window is up";
    EXPECT_TRUE(allowed(MenuAction::Preferences));
    EXPECT_TRUE(enabledInOpenMenu(MenuAction::Preferences));
    EXPECT_FALSE(allowed(MenuAction::NewWidescreenProject));
    EXPECT_FALSE(allowed(MenuAction::Open));
    EXPECT_FALSE(allowed(MenuAction::Undo));
}

TEST_F(MainMenuTest, QuitIsDisabledWhileAModalEditorBlocksTheWindowOrAnExportRuns)
{
    ExportWindowStandIn& exportWindow = addExportWindow();
    EXPECT_TRUE(allowed(MenuAction::Quit));
    controller().enableMainWindowAction(false);
    EXPECT_FALSE(allowed(MenuAction::Quit)) << "a modal editor";
    EXPECT_FALSE(enabledInOpenMenu(MenuAction::Quit));
    // Undone before the next step, so that the refusal there can be put down to the export.
    controller().enableMainWindowAction(true);
    EXPECT_TRUE(allowed(MenuAction::Quit));
    // Set directly instead of through startExport, so no session begins and the main window is not
    // blocked. Quit is refused here because of isExportFinished alone.
    exportWindow.exportFinished = false;
    EXPECT_FALSE(allowed(MenuAction::Quit)) << "an export runs";

    activateMainWindow();
    QTest::keyClick(&window(), Qt::Key_Q, Qt::ControlModifier);
    // Lets anything the key has queued run before the check; without it an end that was merely
    // delayed would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delegate().hasTerminated());
    exportWindow.exportFinished = true;
    QTest::keyClick(&window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate().hasTerminated(); }));
}

// The user opens File in the menu bar and clicks Quit: the program ends, and the File menu, which
// goes with the main window, is still there when its click has been handled (it was deleted
// inside its own click before, and the program crashed at its end with a damaged heap).
TEST_F(MainMenuTest, QuitClickedInTheFileMenuEndsTheProgramOnceTheMenuHasHandledTheClick)
{
    activateMainWindow();
    QMenuBar* bar = menu().menuBar();
    // A QPointer turns null when the menu is deleted, so the test can ask whether the menu is
    // still there. A plain pointer would dangle after the release.
    QPointer<QMenu> file = menu().fileMenu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAction* quit = item(MenuAction::Quit);
    ASSERT_TRUE(quit->isEnabled());

    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(quit).center());
    // Checked as soon as the click has returned, before the test waits. The wait below runs the
    // event loop, in which the program's end and the release of the main window with its menus
    // take place.
    ASSERT_FALSE(file.isNull()) << "the menu was released inside its own click";
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate().hasTerminated(); }));
    EXPECT_TRUE(file.isNull()) << "the menu goes with the main window";
    EXPECT_FALSE(MainWndController::hasShareMainWndController());
}

TEST_F(MainMenuTest, SaveNeedsAnEditedProjectAndItsKeyDoesNothingBefore)
{
    place(ClipType::Video, 3000);
    // Declares the project unedited, whatever placing the clip has reported, so that a refused
    // Save is due to this state and not to an empty project.
    postProjectChanged(false);
    EXPECT_FALSE(allowed(MenuAction::Save));
    EXPECT_FALSE(allowed(MenuAction::SaveAs));
    EXPECT_FALSE(enabledInOpenMenu(MenuAction::Save));
    // Qt ignores the shortcut of a disabled action. If the action stayed disabled after its menu
    // closed, Ctrl+S would remain dead after the next edit until the menu was opened again, so the
    // rule is applied when the key arrives instead.
    EXPECT_TRUE(item(MenuAction::Save)->isEnabled()) << "live again for its key once the menu closed";
    activateMainWindow();
    QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(controller().documents().panel(), nullptr);

    postProjectChanged(true);
    EXPECT_TRUE(allowed(MenuAction::Save));
    EXPECT_TRUE(allowed(MenuAction::SaveAs));
    QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_NE(controller().documents().panel(), nullptr) << "a project never saved asks where";
    // Dismissed so that no sheet is left on the main window when the fixture takes it down.
    controller().documents().panel()->reject();
}

TEST_F(MainMenuTest, UndoAndRedoFollowTheUndoManagerThroughTheMenu)
{
    int undone = 0;
    EXPECT_FALSE(enabledInOpenMenu(MenuAction::Undo));
    // The undo step registers its redo, as an edit's does.
    undoManager().registerUndo([&undone] {
        ++undone;
        undoManager().registerUndo([] {});
    });
    // The test waits here because the step need not be undoable at the moment it is registered;
    // the event loop may have to run first.
    ASSERT_TRUE(testsupport::waitUntil([] { return undoManager().canUndo(); }));
    EXPECT_TRUE(enabledInOpenMenu(MenuAction::Undo));
    EXPECT_FALSE(enabledInOpenMenu(MenuAction::Redo));
    // Runs the registered step. What that step registers while it is being undone becomes the
    // redo, which is why Redo is allowed afterwards; an undo step that registers nothing leaves
    // nothing to redo.
    item(MenuAction::Undo)->trigger();
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(allowed(MenuAction::Redo));
}

TEST_F(MainMenuTest, EditCommandsAreTheTimelinesAndShowTheirKeysWithoutTakingThem)
{
    // An action with a widget shortcut shows its key in the menu but answers it just when its own
    // widget has the focus, so Ctrl+C and Delete still reach the timeline or a text field. Undo
    // has a window shortcut and answers anywhere in the main window.
    EXPECT_EQ(item(MenuAction::Copy)->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_EQ(item(MenuAction::Delete)->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_EQ(item(MenuAction::Undo)->shortcutContext(), Qt::WindowShortcut);
    // Nothing is selected: the timeline permits none of them.
    for (MenuAction menuAction : {MenuAction::Cut, MenuAction::Copy, MenuAction::Paste, MenuAction::Delete})
        EXPECT_FALSE(allowed(menuAction)) << static_cast<int>(menuAction);
}

TEST_F(MainMenuTest, ToolItemsWaitForTheirActionsAndTheMediaBrowserIsAlwaysThere)
{
    // The timeline is empty here and nothing is selected: these two items depend on neither, just
    // on the main window being usable.
    EXPECT_TRUE(allowed(MenuAction::MediaBrowser));
    EXPECT_TRUE(allowed(MenuAction::Open));
    auto dialog = shown(new QDialog());
    EXPECT_FALSE(allowed(MenuAction::MediaBrowser)) << "only while the main window may be used";
    EXPECT_FALSE(allowed(MenuAction::Open));
}

// ---- the application's actions ----------------------------------------------------------------

// The guide shipped with the program, as the browser is given it.
QString shippedGuide()
{
    // The canonical path has links resolved, so the address can be compared as text with the one
    // that was opened. It is empty for a file that does not exist, which is why the test asserts
    // that the guide is there before relying on it.
    const QString page = platform::Bundle::mainBundle().resourcePath() + "/guide/index.html";
    return QUrl::fromLocalFile(QFileInfo(page).canonicalFilePath()).toString();
}

TEST_F(MainMenuTest, HelpAndGuideOpenTheShippedGuideAndTheOtherLinksWaitForAnAddress)
{
    ASSERT_TRUE(QFileInfo::exists(QUrl(shippedGuide()).toLocalFile()));
    RecordingDesktop desktop;
    // Takes the place of the real desktop, so addresses are written down and no browser starts.
    // The recorder is a local object and has to be taken out again, by installing null, before it
    // goes out of scope.
    platform::DesktopServices::install(&desktop);
    // Which links are visible is worked out when the menu is refreshed, so this has to come before
    // the visibility checks.
    menu().updateMenu(menu().helpMenu());
    EXPECT_TRUE(item(MenuAction::OnlineHelp)->isVisible());
    EXPECT_TRUE(item(MenuAction::Guide)->isVisible());
    EXPECT_FALSE(item(MenuAction::CustomerService)->isVisible()) << "no address configured";
    EXPECT_FALSE(item(MenuAction::Survey)->isVisible());
    EXPECT_FALSE(allowed(MenuAction::CustomerService));

    activateMainWindow();
    // With no address configured for online help, both F1 and the guide item fall back to the
    // shipped guide, so the same address is recorded twice.
    QTest::keyClick(&window(), Qt::Key_F1);
    item(MenuAction::Guide)->trigger();
    platform::DesktopServices::install(nullptr);
    EXPECT_EQ(desktop.opened, QStringList({shippedGuide(), shippedGuide()})) << "F1, then Help > Guide";
}

TEST_F(MainMenuTest, ConfiguredWebLinksWinAndOnlyWebLinksAreOpened)
{
    const QString folder = testsupport::makeScratchFolder("menu-links");
    // The four addresses cover the cases: https and http are opened as given, while file and
    // javascript addresses are refused. A refused guide address falls back to the shipped guide.
    // Support has nothing to fall back to, so its item is hidden and does nothing.
    ASSERT_TRUE(platform::PropertyList::write(QVariantMap{{"CFBundleName", "Dravonix Video Editor"},
                                                          {"HelpOnlineURL", "https://example.com/help"},
                                                          {"GuideURL", "file:///etc/passwd"},
                                                          {"SupportURL", "javascript:alert(1)"},
                                                          {"SurveyURL", "http://example.com/survey"}},
                                              folder + "/Info.plist"));
    platform::Bundle bundle(folder);
    // Set before the menu is refreshed, since the refresh reads the addresses. The bundle is local
    // to this test, so null is set again further down, before it goes out of scope.
    IMHostInfo::setBundle(&bundle);
    RecordingDesktop desktop;
    platform::DesktopServices::install(&desktop);
    menu().updateMenu(menu().helpMenu());
    EXPECT_TRUE(item(MenuAction::Survey)->isVisible()) << "its address is configured";
    EXPECT_FALSE(item(MenuAction::CustomerService)->isVisible()) << "not a web link";
    {
        auto dialog = shown(new QDialog());
        EXPECT_TRUE(allowed(MenuAction::OnlineHelp)) << "help stays at hand while another window is up";
        EXPECT_TRUE(allowed(MenuAction::Survey));
        EXPECT_TRUE(allowed(MenuAction::Guide)) << "the shipped guide instead of a file link";
        EXPECT_FALSE(allowed(MenuAction::CustomerService));
    }
    // The refused item is triggered along with the others, because hiding an item does not by
    // itself show that it opens nothing. Four triggers must leave three addresses, in this order.
    for (MenuAction menuAction :
         {MenuAction::OnlineHelp, MenuAction::Guide, MenuAction::CustomerService, MenuAction::Survey})
        item(menuAction)->trigger();
    platform::DesktopServices::install(nullptr);
    IMHostInfo::setBundle(nullptr);
    EXPECT_EQ(desktop.opened, QStringList({"https://example.com/help", shippedGuide(), "http://example.com/survey"}));
}

TEST_F(MainMenuTest, AboutComesUpCentred)
{
    item(MenuAction::About)->trigger();
    AboutWndCtl& about = AboutWndCtl::showAboutWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The Manhattan length adds the horizontal and the vertical distance, so a window that is off
    // by 2 and 2 passes and one off by 3 and 2 fails. The allowance covers halves lost when
    // centres are rounded to whole pixels.
    EXPECT_LE((about.geometry().center() - about.screen()->availableGeometry().center()).manhattanLength(), 4);
    // The transient parent is what tells the desktop that this window belongs above the main one.
    EXPECT_EQ(about.windowHandle()->transientParent(), window().windowHandle()) << "a dialog of the main window";
    about.close();
}

TEST_F(MainMenuTest, PreferencesComeFrontFromTheirKey)
{
    activateMainWindow();
    QTest::keyClick(&window(), Qt::Key_Comma, Qt::ControlModifier);
    PreferencesWndController& preferences = PreferencesWndController::showPreferencesWindow();
    EXPECT_TRUE(preferences.isVisible());
    // A widget has no window handle until its native window has been made, so this is asserted
    // before the handle is used.
    ASSERT_NE(preferences.windowHandle(), nullptr);
    EXPECT_EQ(preferences.windowHandle()->transientParent(), window().windowHandle()) << "a dialog of the main window";
    preferences.close();
}

TEST_F(MainMenuTest, NewProjectItemsCountSetTheShapeAndStartAnEmptyProject)
{
    LocalUsageStatistics statistics(testsupport::makeScratchFolder("menu-stats") + "/UsageStatistics.plist");
    platform::UsageStatistics::install(&statistics);
    place(ClipType::Video, 3000);
    // An edited project would bring up the question whether to save it first; unedited, it is
    // replaced without one.
    postProjectChanged(false);
    item(MenuAction::NewStandardProject)->trigger();
    // Type 1 is the 4:3 shape, and 0 the 16:9 one that Ctrl+N starts below. Each choice also adds
    // one to its own project_aspect count.
    EXPECT_EQ(g_projectType, 1);
    EXPECT_EQ(timeline().timelineLength(), 0) << "an unedited project is replaced at once";
    activateMainWindow();
    QTest::keyClick(&window(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(g_projectType, 0);
    EXPECT_EQ(statistics.count("project_aspect", "Standard"), 1);
    EXPECT_EQ(statistics.count("project_aspect", "Widescreen"), 1);
    platform::UsageStatistics::install(nullptr);
}

TEST_F(MainMenuTest, AddFilesPanelsStartInTheLastFolderOrFallBack)
{
    const QString last = testsupport::makeScratchFolder("menu-last-videos");
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(last, LastVideoFolderKey);
    // Entries are tried in order, and one may be a defaults key that holds a path or a path
    // itself. The first that leads to an existing folder wins: with the key pointing at the
    // missing "gone" folder the second entry is taken, and when that is missing too, the home
    // folder.
    EXPECT_EQ(Video_EditorAppDelegate::startFolder({LastVideoFolderKey, "/nowhere"}), last);
    defaults.setObject(last + "/gone", LastVideoFolderKey);
    const QString fallback = testsupport::makeScratchFolder("menu-fallback");
    EXPECT_EQ(Video_EditorAppDelegate::startFolder({LastVideoFolderKey, fallback}), fallback);
    EXPECT_EQ(Video_EditorAppDelegate::startFolder({LastVideoFolderKey, "/nowhere"}), QDir::homePath());

    defaults.setObject(last, LastAudioFolderKey);
    item(MenuAction::AddAudioFiles)->trigger();
    // The panel can be found this way because it is a child of the main window.
    auto* panel = window().findChild<OpenPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal) << "a sheet on the main window";
    EXPECT_EQ(panel->directory().absolutePath(), last);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFiles);
    // The audio panel compares extensions without regard to case, so "a.MP3" is shown, and leaves
    // out a video's "a.mp4". Neither file is created; the names are enough.
    EXPECT_TRUE(panel->shouldShowFilename(QFileInfo(last + "/a.MP3")));
    EXPECT_FALSE(panel->shouldShowFilename(QFileInfo(last + "/a.mp4")));

    const QString chosen = testsupport::makeScratchFolder("menu-chosen");
    // The panel takes existing files, so this one has to be on disk before it is accepted. Its
    // content does not matter, as what is checked is that the chosen file's folder becomes the
    // last audio folder.
    ASSERT_TRUE(testsupport::writeFile(chosen + "/tone.wav", "not really sound"));
    panel->selectFile(chosen + "/tone.wav");
    panel->accept();
    EXPECT_EQ(defaults.objectForKey(LastAudioFolderKey).toString(), chosen);
}

// The file panels are sheets of the main window with the desktop's frame and title, placed
// under its menu bar so that the menus stay in sight; the open panel also offers every file,
// and a panel whose folders are gone starts in the home folder. On a laptop's screen, where the
// main window leaves room for the panels to be centred on it.
TEST_F(MainMenuTest, FilePanelsAreFramedSheetsUnderTheMenuBar)
{
    // A true result means that the test has been run again on a screen of this size, so nothing is
    // left to do in this pass.
    if (testsupport::rerunOnScreenOfSize({1366, 768}))
        return;
    // With these folders gone and the last folders set to "/nowhere", the panels have to fall back
    // to the home folder. The folders are deleted with their contents, so the standard locations
    // must lead into a home made for the tests.
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::MoviesLocation, QStandardPaths::MusicLocation})
        QDir(QStandardPaths::writableLocation(location)).removeRecursively();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("/nowhere"), LastVideoFolderKey);
    defaults.setObject(QStringLiteral("/nowhere"), LastAudioFolderKey);
    place(ClipType::Video, 3000);
    const struct {
        const char* name;
        MenuAction action;
        bool edited;  // no save prompt before the open panel; Save As is for an edited project
        bool startsAtHome;
    } cases[] = {{"open", MenuAction::Open, false, true},
                 {"add video files", MenuAction::AddVideoFiles, false, true},
                 {"add audio files", MenuAction::AddAudioFiles, false, true},
                 {"save as", MenuAction::SaveAs, true, false}};  // last: it makes the Videos folder
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        postProjectChanged(c.edited);
        activateMainWindow();
        item(c.action)->trigger();
        QFileDialog* panel = nullptr;
        // Asks for the sheet now attached instead of searching the window's children, among which
        // a panel closed in an earlier round could still be found. The wait allows for a sheet
        // that comes up after trigger has returned.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            panel = qobject_cast<QFileDialog*>(WindowSheet::attachedSheet(&window()));
            return panel != nullptr;
        }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(panel->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(panel->windowFlags() & Qt::WindowTitleHint);
        EXPECT_FALSE(panel->windowTitle().isEmpty());
        ASSERT_NE(panel->windowHandle(), nullptr);
        EXPECT_EQ(panel->windowHandle()->transientParent(), window().windowHandle());
        const QWidget* bar = window().menuBar();
        ASSERT_TRUE(bar->isVisible());
        // height() - 1 is the bar's last row of pixels, and the panel's frame has to begin below
        // it. For a bar 24 pixels high whose top is at 100, that row is 123, so a frame that
        // starts at 124 passes and one at 123 fails.
        EXPECT_GT(panel->frameGeometry().top(), bar->mapToGlobal(QPoint(0, bar->height() - 1)).y())
            << "the menu bar stays in sight";
        // Just the horizontal centres are compared, since the menu bar decides the height at which
        // the panel sits. Two pixels are allowed for rounding.
        EXPECT_LE(std::abs(panel->frameGeometry().center().x() - window().geometry().center().x()), 2);
        if (c.startsAtHome) {
            EXPECT_EQ(panel->directory().absolutePath(), QDir::homePath());
        }
        if (c.action == MenuAction::Open) {
            EXPECT_TRUE(panel->nameFilters().contains(QStringLiteral("All files (*)")))
                << panel->nameFilters().join(';').toStdString();
        }
        panel->reject();
        // The next round looks for an attached sheet as soon as it has triggered its item, so this
        // one has to be gone by then or it would be taken for the new panel.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !WindowSheet::attachedSheet(&window()); }));
    }
}

TEST_F(MainMenuTest, OpenRecentListsTheProjectsAndIsUsableOnlyWithTheMainWindow)
{
    const QString project = testsupport::makeScratchFolder("menu-recent/First.dvproj");
    RecentProjects::addPathToRecently(project);
    QMenu* recent = menu().openRecentMenu();
    menu().updateMenu(recent);
    // A lower bound, so further projects in the list do no harm. The project just added has to
    // come first, with its number as access key and its file name without the folder.
    ASSERT_GE(recent->actions().size(), 3);
    EXPECT_EQ(recent->actions().first()->text(), "&1 First.dvproj");
    EXPECT_TRUE(recent->actions().first()->isEnabled());

    auto dialog = shown(new QDialog());
    // The entries get their enabled state when the menu is refreshed, so it is refreshed again now
    // that the dialog is up. The entries after the projects have to be disabled as well.
    menu().updateMenu(recent);
    for (QAction* entry : recent->actions())
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
}

// ---- the export window's session -------------------------------------------------------------

using ExportSessionTest = MainMenuTest;

// Counts the visible overlays over the resource list, the timeline and the player: 3 when the main
// window is blocked, 0 when it has been given back. isVisible is false for a child of a hidden
// window, so the main window has to be on screen for the count to mean anything.
int overlaysShown(MainWndController& controller)
{
    int count = 0;
    for (DisableMouseActionView* overlay :
         {controller.resListDisableView(), controller.timelineDisableView(), controller.playerDisableView()})
        count += overlay->isVisible() ? 1 : 0;
    return count;
}

TEST_F(ExportSessionTest, EnteringBlocksTheMainWindowAndItsPreviewAndACancelGivesThemBack)
{
    ExportWindowStandIn& exportWindow = addExportWindow();
    place(ClipType::Video, 3000);
    postProjectChanged(false);
    item(MenuAction::ExportVideo)->trigger();

    // The entry has no " (shown)" at its end: the page was chosen while the window was still
    // hidden, so the window comes up with the right page.
    EXPECT_EQ(exportWindow.pagesShown, QStringList({"formats"}));
    EXPECT_EQ(exportWindow.freshUICount, 1);
    EXPECT_TRUE(exportWindow.window()->isVisible());
    ExportWndSession& session = delegate().exportSession();
    // The two states are told apart because they part later: starting an export ends the modal
    // session, while the convert state lasts until the export is finished. A cancel ends both.
    EXPECT_TRUE(session.isModalSessionRunning());
    EXPECT_TRUE(session.isEnterConvertWindow());
    EXPECT_TRUE(window().isBlocked());
    EXPECT_TRUE(controller().playerDisableView()->isVisible()) << "the preview is blocked too";
    EXPECT_EQ(overlaysShown(controller()), 3);
    EXPECT_FALSE(window().exportButton()->isEnabled());
    // There is a clip on the timeline, which would otherwise be reason to enable Export, so this
    // update has to respect the block.
    controller().updateButtonState();  // as the preview's position reports do
    EXPECT_FALSE(window().exportButton()->isEnabled());
    EXPECT_FALSE(controller().canOperationTimeline());

    exportWindow.cancel();
    EXPECT_FALSE(exportWindow.window()->isVisible());
    EXPECT_FALSE(session.isModalSessionRunning());
    EXPECT_FALSE(session.isEnterConvertWindow());
    EXPECT_FALSE(window().isBlocked());
    EXPECT_EQ(overlaysShown(controller()), 0);
    EXPECT_FALSE(controller().needUnablePlayer());
    EXPECT_TRUE(window().exportButton()->isEnabled());
    EXPECT_TRUE(controller().canOperationTimeline());
}

TEST_F(ExportSessionTest, TheShareWindowOpensOverTheBlockedMainWindowAndItsCancelGivesItBack)
{
    place(ClipType::Video, 3000);
    postProjectChanged(false);
    activateMainWindow();
    item(MenuAction::ExportToDevice)->trigger();
    auto* share = qobject_cast<ExportWndController*>(delegate().exportSession().exportWindow()->window());
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(share));
    EXPECT_EQ(share->exportType(), ExportType::Devices);
    EXPECT_TRUE(window().isBlocked());
    EXPECT_TRUE(allowed(MenuAction::ExportVideo)) << "the menus switch its page";
    // The window is already up, so this switches its page and does not begin a second session; the
    // single Cancel below is enough to give the main window back.
    item(MenuAction::ExportVideo)->trigger();
    EXPECT_EQ(share->exportType(), ExportType::Formats);

    QTest::mouseClick(share->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(share->isVisible());
    EXPECT_FALSE(window().isBlocked());
    EXPECT_FALSE(delegate().exportSession().isEnterConvertWindow());
    QTest::mouseClick(window().exportButton(), Qt::LeftButton);
    EXPECT_TRUE(share->isVisible());
    EXPECT_EQ(share->exportType(), ExportType::Formats) << "the page last used";
    share->close();  // the close box is Cancel
    EXPECT_FALSE(window().isBlocked());
}

TEST_F(ExportSessionTest, WithoutAClientIdTheSharingPagesSaySoWithoutAnAlertAndEveryExportItemStaysUsable)
{
    // Alerts written down instead of shown.
    class Alerts : public platform::DialogService {
    public:
        // Installing in the constructor and removing in the destructor keeps the service in place
        // for just this test, and also when an assertion returns early.
        Alerts() { install(this); }
        ~Alerts() override { install(nullptr); }
        void showAlert(const platform::AlertText& alert) override
        {
            shown << alert.message + QStringLiteral(": ") + alert.informative;
        }
        QString chooseFolder(const platform::PanelStart&) override { return {}; }
        QStringList shown;
    } alerts;
    place(ClipType::Video, 3000);
    postProjectChanged(false);
    activateMainWindow();
    // The tips are compared with the labels' whole text, so a change of wording in the program has
    // to be made here too.
    const struct {
        MenuAction action;
        ExportType type;
        const char* tip;
    } pages[] = {
        {MenuAction::UploadToYouTube, ExportType::YouTube,
         "Sign-in with YouTube is not set up: enter an OAuth client id in Preferences"},
        {MenuAction::ShareOnFacebook, ExportType::Facebook,
         "Sign-in with Facebook is not set up: enter an OAuth client id in Preferences"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(int(page.action));
        item(page.action)->trigger();
        auto* share = qobject_cast<ExportWndController*>(delegate().exportSession().exportWindow()->window());
        ASSERT_NE(share, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(share));
        EXPECT_EQ(share->exportType(), page.type);
        EXPECT_TRUE(alerts.shown.isEmpty()) << qPrintable(alerts.shown.join('\n'));
        bool said = false;
        // A label counts when it is visible and carries exactly this text; one that holds the tip
        // while hidden does not show it to the user.
        for (const QLabel* label : share->currentPage()->findChildren<QLabel*>())
            said = said || (label->isVisible() && label->text() == QLatin1String(page.tip));
        EXPECT_TRUE(said);
        EXPECT_FALSE(share->okButton()->isEnabled());
        EXPECT_FALSE(share->signInButton()->isEnabled()) << "nothing to sign in with";
        // The page reports itself usable although its own buttons are disabled. A page that did
        // not would disable all five export items, and as it is now the page last used, the menu
        // would offer no way to another one.
        EXPECT_TRUE(share->getPageEnable());

        QTest::mouseClick(share->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(share->isVisible());
        EXPECT_FALSE(window().isBlocked());
        for (const MenuAction action : {MenuAction::ExportVideo, MenuAction::ExportToDevice,
                                        MenuAction::UploadToYouTube, MenuAction::ShareOnFacebook, MenuAction::BurnDVD})
            EXPECT_TRUE(allowed(action)) << int(action);
        EXPECT_TRUE(enabledInOpenMenu(MenuAction::ExportVideo));
        // The toolbar's Export button opens the page again, still without an alert.
        QTest::mouseClick(window().exportButton(), Qt::LeftButton);
        EXPECT_EQ(share->exportType(), page.type);
        EXPECT_TRUE(alerts.shown.isEmpty());
        // The close box gives the main window back as Cancel does, so the next round starts
        // unblocked.
        share->close();
        EXPECT_FALSE(window().isBlocked());
    }
}

TEST_F(ExportSessionTest, TheToolBarButtonReopensThePageLastUsed)
{
    ExportWindowStandIn& exportWindow = addExportWindow();
    place(ClipType::Video, 3000);
    postProjectChanged(false);
    QTest::mouseClick(window().exportButton(), Qt::LeftButton);
    item(MenuAction::BurnDVD)->trigger();
    EXPECT_EQ(exportWindow.pagesShown, QStringList({"formats", "dvd (shown)"}))
        << "the first time the formats; a menu item switches the page of the window shown";
    exportWindow.cancel();

    QTest::mouseClick(window().exportButton(), Qt::LeftButton);
    // There is no " (shown)" here either: when the window is opened again, the remembered page is
    // set before it comes on screen.
    EXPECT_EQ(exportWindow.pagesShown.last(), "dvd");
    EXPECT_TRUE(exportWindow.window()->isVisible());
    exportWindow.cancel();

    // The page is chosen from the menu while the window is closed, and it has to be remembered for
    // the toolbar button just like one chosen while it was open.
    item(MenuAction::ExportToDevice)->trigger();
    exportWindow.cancel();
    QTest::mouseClick(window().exportButton(), Qt::LeftButton);
    EXPECT_EQ(exportWindow.pagesShown.last(), "devices");
}

TEST_F(ExportSessionTest, SharingPagesAreChosenOnTheWindowShown)
{
    ExportWindowStandIn& exportWindow = addExportWindow();
    place(ClipType::Video, 3000);
    item(MenuAction::UploadToYouTube)->trigger();
    exportWindow.cancel();
    item(MenuAction::ShareOnFacebook)->trigger();
    // Both entries end in " (shown)", although the window was closed each time: unlike the formats
    // and devices pages, the sharing pages are chosen once the window is on screen.
    EXPECT_EQ(exportWindow.pagesShown, QStringList({"youtube (shown)", "facebook (shown)"}));
}

TEST_F(ExportSessionTest, AStartedExportEndsTheSessionAndTheWindowStaysBlockedUntilItFinishes)
{
    ExportWindowStandIn& exportWindow = addExportWindow();
    place(ClipType::Video, 3000);
    item(MenuAction::ExportVideo)->trigger();
    exportWindow.startExport();
    ExportWndSession& session = delegate().exportSession();
    EXPECT_FALSE(session.isModalSessionRunning());
    EXPECT_TRUE(session.isEnterConvertWindow());
    EXPECT_TRUE(window().isBlocked());
    EXPECT_FALSE(allowed(MenuAction::Quit));

    // exportFinished is set before the delegate is told, so code that asks during that call
    // already sees a finished export.
    exportWindow.finishExport();
    EXPECT_FALSE(window().isBlocked());
    EXPECT_FALSE(exportWindow.window()->isVisible());
    EXPECT_TRUE(allowed(MenuAction::Quit));
}

TEST_F(ExportSessionTest, QuittingAsksTheExportWindowToStopFirst)
{
    ExportWindowStandIn& exportWindow = addExportWindow();
    delegate().terminate();
    EXPECT_EQ(exportWindow.quitCount, 1);
    EXPECT_TRUE(delegate().hasTerminated());
}

}  // namespace
