// SPDX-License-Identifier: GPL-3.0-or-later
// The windows that open over the main window, each opened as a user opens it (its command, with
// the clip or file it needs selected): every inspector, editor and recorder, the media
// information and media browser windows, About and Preferences. Each belongs to the main window
// as the window system sees it (a dialog or tool window transient for it, so that it stays above
// it, goes to its screen and never falls behind it while the user works in the preview), names
// every control a user acts on for assistive tools, and closes on Escape the way its Cancel or
// close box does. The Share window's pages, its progress and
// advanced settings windows and the DVD burn window name their controls too (their fields and
// pop-up lists by their captions, which are their labels), and what the Share window makes lies
// inside it.

#include "MainWindowFixture.h"
#include "MediaFixtures.h"

#include "dvd/BurnMoreDiscWndController.h"
#include "dvd/DiscDrive.h"
#include "export/AdvancedSettingWndController.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "library/InspectorWindowController.h"
#include "library/MediaBrowserWndController.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "recording/ManualDeviceProvider.h"
#include "shell/AboutWndCtl.h"
#include "shell/ClipEditorMakers.h"
#include "shell/ExportWndAdapter.h"
#include "shell/MainWindow.h"
#include "shell/PreferencesWndController.h"
#include "shell/RecorderMakers.h"
#include "support/AccessibleTree.h"
#include "support/FileDrop.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/MyCustomButton.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

using recording::CaptureDevice;
using recording::CaptureMediaType;

// Whether the window system keeps `window` above `owner`: X11 names a window's owner
// (WM_TRANSIENT_FOR) for dialogs, tool windows and sheets only, whatever the window's parent.
bool isOwnedBy(const QWidget& window, const QWidget& owner)
{
    switch (window.windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool: break;
    default: return false;
    }
    const QWindow* handle = window.windowHandle();
    return handle && owner.windowHandle() && handle->transientParent() == owner.windowHandle();
}

struct Seen {
    bool shown = false;
    bool owned = false;
    bool closedByEscape = false;
    QStringList unnamed;  // the controls assistive tools find without a name
};

// The shown window of class `Window`, or null.
template <class Window>
QWidget* shownWindowOf()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<Window*>(window) && window->isVisible())
            return window;
    }
    return nullptr;
}

// Runs `open` (which may run the window modally and return only once it has closed); once
// `find` gives a window on screen, notes whether the main window owns it and which of its
// controls are unnamed, activates it and presses Escape where its focus is. A window Escape
// leaves open is closed, so that a modal run ends.
Seen openAndEscape(QWidget& mainWindow, const std::function<void()>& open, const std::function<QWidget*()>& find)
{
    Seen seen;
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QPointer<QWidget> window = find();
        if (!window || !window->isVisible())
            return;
        poll.stop();
        seen.shown = true;
        seen.owned = isOwnedBy(*window, mainWindow);
        seen.unnamed = testsupport::unnamedControls(window);
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        QTest::keyClick(target, Qt::Key_Escape);
        seen.closedByEscape = testsupport::waitUntil([&] { return !window || !window->isVisible(); }, 2000);
        if (window && window->isVisible())
            window->close();
        done = true;
    });
    poll.start(50);
    open();
    testsupport::waitUntil([&] { return done; }, 20000);
    return seen;
}

// The pop-up lists shown in `window` that assistive tools do not name by their captions (their
// labels, by the desktop's label-for relation), each with the name they have.
QStringList popUpsNotNamedByCaption(const QWidget& window)
{
    QStringList wrong;
    for (QComboBox* popUp : window.findChildren<QComboBox*>()) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(popUp);
        if (!popUp->isVisible() || !control)
            continue;
        const auto labels = control->relations(QAccessible::Label);
        const QString caption = labels.size() == 1 ? labels.first().first->text(QAccessible::Name) : QString();
        if (caption.isEmpty() || control->text(QAccessible::Name) != caption) {
            wrong << QStringLiteral("\"%1\" captioned \"%2\"").arg(control->text(QAccessible::Name), caption);
        }
    }
    return wrong;
}

class ChildWindowsTest : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        installClipEditorMakers(controller());
        installRecorderMakers(controller(), &_devices);
    }

    // The only clip on an emptied timeline, of `clipType`, selected.
    static std::shared_ptr<CommonClip> selectOnly(ClipType clipType)
    {
        timeline().clearTimeline(g_projectType);
        std::shared_ptr<CommonClip> clip = place(clipType, 3000);
        timeline().resetAllFocusClips();
        clip->setFocus(true);
        postProjectChanged(true);
        controller().updateButtonState();
        return clip;
    }

    static QWidget* editor(EditorWindows::Kind kind) { return controller().editorWindows().window(kind); }

    // A movie on the media page, right-clicked: its context menu open.
    static void rightClickAMovie()
    {
        MediaResourceViewDateSource& page = *controller().library().mediaResourceDataSource();
        VEResourceBrowserView& grid = *page.browserView();
        ASSERT_TRUE(testsupport::dropFiles(&grid, {enginetest::mediaFile(enginetest::Media::Movie)}));
        ASSERT_TRUE(testsupport::waitUntil([&] { return grid.items().size() == 1; }, 60'000));
        const QPoint movie = grid.widgetRect(grid.items().front()->resourceItemFrame()).center().toPoint();
        QTest::mouseClick(&grid, Qt::RightButton, Qt::NoModifier, movie);
        ASSERT_TRUE(page.contextMenu()->isVisible());
    }
    // Chooses `title` in the media page's context menu.
    static void chooseInContextMenu(const char* title)
    {
        EditMenu& menu = *controller().library().mediaResourceDataSource()->contextMenu();
        EditMenuItem* item = menu.menuItemWithTitle(QString::fromLatin1(title));
        ASSERT_NE(item, nullptr) << title;
        menu.dropDown();
        item->sendTargetAction();
    }

private:
    recording::ManualDeviceProvider _devices{
        {CaptureDevice::lavfi(CaptureMediaType::Video, "testsrc2=size=320x240:rate=25,realtime", "Test Camera"),
         CaptureDevice::lavfi(CaptureMediaType::Sound, "sine=frequency=440:sample_rate=44100,arealtime",
                              "Test Microphone")}};
};

TEST_F(ChildWindowsTest, EveryWindowOverTheMainWindowIsItsOwnAndClosesOnEscape)
{
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> open;
        std::function<QWidget*()> find;
    } cases[] = {
        {"media inspector", [] { selectOnly(ClipType::Video); }, [] { controller().clipEditors().clipRotateAction(); },
         [] { return editor(EditorWindows::MediaEdit); }},
        {"crop window", [] { selectOnly(ClipType::Video); }, [] { controller().clipEditors().beginCropEditAction(); },
         [] { return editor(EditorWindows::Crop); }},
        {"power tools", [] { selectOnly(ClipType::Video); }, [] { controller().clipEditors().clickPowertoolAction(); },
         [] { return editor(EditorWindows::PowerTool); }},
        {"effect inspector", [] { selectOnly(ClipType::Effect); }, [] { controller().clipEditors().performEditClip(); },
         [] { return editor(EditorWindows::Effect); }},
        {"transition chooser", [] { clipsJoinedByTransitions({.count = 2, .length = 3000, .transition = 1000}); },
         [] { controller().clipEditors().performEditClip(); }, [] { return editor(EditorWindows::Transition); }},
        {"picture-in-picture inspector", [] { selectOnly(ClipType::PIPVideo); },
         [] { controller().clipEditors().performEditClip(); }, [] { return editor(EditorWindows::PIP); }},
        {"title inspector", [] { selectOnly(ClipType::Title); }, [] { controller().clipEditors().performEditClip(); },
         [] { return editor(EditorWindows::Caption); }},
        {"voice-over recorder", [] { selectOnly(ClipType::Video); },
         [] { controller().recorders().clickAudioRecord(); }, [] { return editor(EditorWindows::AudioRecorder); }},
        {"camera recorder", [] {}, [] { controller().recorders().openVideoRecorder(); },
         [] { return editor(EditorWindows::VideoRecorder); }},
        {"media information", [] { rightClickAMovie(); }, [] { chooseInContextMenu("Show Inspector"); },
         &shownWindowOf<InspectorWindowController>},
        {"media browser", [] {}, [] { controller().mediaBrowser().toggle(); },
         [] { return static_cast<QWidget*>(controller().mediaBrowserWindow()); }},
        {"About", [] {}, [] { AboutWndCtl::showAboutWindow(controller().window()); }, &shownWindowOf<AboutWndCtl>},
        {"Preferences", [] {}, [] { PreferencesWndController::showPreferencesWindow(controller().window()); },
         &shownWindowOf<PreferencesWndController>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const Seen seen = openAndEscape(window(), c.open, c.find);
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.owned);
        EXPECT_TRUE(seen.closedByEscape);
        EXPECT_TRUE(seen.unnamed.isEmpty()) << seen.unnamed.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(testsupport::waitUntil([] { return !window().isBlocked(); })) << "the main window is free again";
    }
}

// The Share window on each of its pages, and the windows over it: every control a user acts on
// is named; the fields and pop-up lists are named by their captions, which are their labels (the
// desktop's label-for relation), not by the values they show; and every window the Share window
// made, pages and lists included, belongs to one of its windows.
TEST_F(ChildWindowsTest, TheShareWindowsNameTheirControlsAndKeepTheirPagesInside)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    ExportWndAdapter share;
    QWidget* shareWindow = share.window();
    shareWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shareWindow));
    // Windows of its own (the Share window and those it owns) only: no part of a page is a
    // window of its own, shown or not.
    const auto expectAllInside = [&] {
        for (QWidget* made : QApplication::topLevelWidgets()) {
            // Dialogs and the progress window are windows of their own by design.
            const bool window = qobject_cast<QDialog*>(made) || qobject_cast<ExportProgressWndController*>(made);
            if (!before.contains(made) && made != shareWindow && !window) {
                EXPECT_NE(made->parentWidget(), nullptr)
                    << made->metaObject()->className() << " \"" << made->objectName().toStdString() << "\"";
            }
        }
    };
    expectAllInside();
    const struct {
        const char* name;
        std::function<void()> show;
    } pages[] = {{"formats", [&] { share.showFormatPage(); }},
                 {"devices", [&] { share.showDevicesPage(); }},
                 {"YouTube", [&] { share.showYoutubePage(); }},
                 {"Facebook", [&] { share.showFacebookPage(); }},
                 {"DVD", [&] { share.showDVDPage(); }}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        page.show();
        QCoreApplication::processEvents();
        int interactive = 0;
        const QStringList unnamed = testsupport::unnamedControls(shareWindow, &interactive);
        EXPECT_GE(interactive, 4);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
        const QStringList misnamed = popUpsNotNamedByCaption(*shareWindow);
        EXPECT_TRUE(misnamed.isEmpty()) << misnamed.join(QLatin1Char('\n')).toStdString();
    }

    share.showFormatPage();
    FormatPageViewController& formats = *share.controller().formatPage();
    const struct {
        QWidget* field;
        const char* caption;
    } fields[] = {{formats.fileNameField(), "Name:"},
                  {formats.folderPopUp(), "Output File:"},
                  {formats.formatButton(), "Format:"}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.caption);
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(field.field);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(QAccessible::Name), QLatin1String(field.caption));
        const auto labels = control->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first().first->text(QAccessible::Name), QLatin1String(field.caption));
        const auto labelled = labels.first().first->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.first().first->object(), field.field);
    }

    AdvancedSettingWndController advanced(shareWindow);
    ExportProgressWndController progress(&window());
    BurnMoreDiscWndController burnMore(shareWindow);
    for (QWidget* other : std::initializer_list<QWidget*>{&advanced, &progress, &burnMore}) {
        SCOPED_TRACE(other->metaObject()->className());
        other->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
        const QStringList unnamed = testsupport::unnamedControls(other);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
        const QStringList misnamed = popUpsNotNamedByCaption(*other);
        EXPECT_TRUE(misnamed.isEmpty()) << misnamed.join(QLatin1Char('\n')).toStdString();
        other->hide();
    }

    expectAllInside();
}

}  // namespace
