// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Video_EditorAppDelegate.h"

#include "dialogs/IMHostInfo.h"
#include "dialogs/OpenPanel.h"
#include "dialogs/SharedLinkManager.h"
#include "dialogs/WindowSheet.h"
#include "dvd/TSFolderController.h"
#include "engine/media/DvdTitleSets.h"
#include "library/QueueDownloaderCtl.h"
#include "shell/ExportWndInterface.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/MultiMediaSetup.h"
#include "model/import/RepairedCopies.h"
#include "model/project/CommonTimeline.h"
#include "model/resources/DownloadResInfo.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerThreads.h"
#include "shell/AboutWndCtl.h"
#include "shell/ClipEditorMakers.h"
#include "shell/DocumentSaver.h"
#include "shell/FirstLaunchSteps.h"
#include "shell/ExportWndAdapter.h"
#include "shell/ExportWndSession.h"
#include "shell/LocalUsageStatistics.h"
#include "shell/MainMenu.h"
#include "shell/MainWndController.h"
#include "shell/PreferencesWndController.h"
#include "shell/RecentProjects.h"
#include "shell/PIPRotateZoomOverlay.h"
#include "shell/RecorderMakers.h"
#include "shell/StartupWndController.h"
#include "shell/WindowWillCloseFilter.h"
#include "toolkit/ImageButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace {

// Drives the program from launch to exit: it shows the start-up window, makes the main window when
// something needs it or after the fade-in, opens documents, wires the menus and ends the program.
// Three flags steer this: _launched tells mainWindow() whether to finish a window it makes,
// _waitingForTerminateReply marks a quit that hangs on the save prompt, and _terminated stops late
// work. A quit enters through terminate() and either ends at once, is tried again later, or goes
// on in replyToApplicationShouldTerminate(). Menu handlers use the main window's pointer directly,
// because the menu comes with that window.
Video_EditorAppDelegate* g_sharedDelegate = nullptr;

platform::UsageStatistics& statistics()
{
    return platform::UsageStatistics::current();
}

// The export items of the File menu with their pages and their commands.
struct ExportItem {
    MenuAction menuAction;
    ExportType page;
    void (ExportWndSession::*perform)();
};
constexpr ExportItem kExportItems[] = {
    {MenuAction::ExportVideo, ExportType::Formats, &ExportWndSession::exportVideo},
    {MenuAction::ExportToDevice, ExportType::Devices, &ExportWndSession::exportDeviceVideo},
    {MenuAction::UploadToYouTube, ExportType::YouTube, &ExportWndSession::exportYoutube},
    {MenuAction::ShareOnFacebook, ExportType::Facebook, &ExportWndSession::exportFacebook},
    {MenuAction::BurnDVD, ExportType::DVD, &ExportWndSession::exportDVD},
};

// The present text is the lookup key, so this has to run before anything else changes the title,
// such as the product name put in by initAndLocalizedMainMenu().
void localizeTitle(QAction* item)
{
    const QString localized = platform::LocalizedString(item->text());
    if (localized != item->text())
        item->setText(localized);
}

// A web link of the product information through the safe opener (http and https only).
void openInfoLink(const QString& key)
{
    SharedLinkManager::openURL(IMHostInfo::infoString(key));
}

bool hasWebLink(const char* key)
{
    return platform::DesktopServices::webLink(IMHostInfo::infoString(QString::fromLatin1(key))).isValid();
}

// The Help menu's items and the product-information keys of the links they open. Online Help and
// Guide open the user guide shipped with the program while their key names no web link; the
// others are hidden then.
constexpr std::pair<MenuAction, const char*> kHelpLinks[] = {
    {MenuAction::OnlineHelp, "HelpOnlineURL"},
    {MenuAction::Guide, "GuideURL"},
    {MenuAction::CustomerService, "SupportURL"},
    {MenuAction::Survey, "SurveyURL"},
};

// Online Help and Guide open the shipped guide while their keys name no web link.
bool opensTheGuide(MenuAction action)
{
    return (action == MenuAction::OnlineHelp || action == MenuAction::Guide)
           && !platform::DesktopServices::guideLink(platform::Bundle::mainBundle().resourcePath()).isEmpty();
}

// An open panel's title of the files with the extensions of `list` ("mp4;mov").
QString filesTitle(const char* name, const QString& list)
{
    QStringList patterns;
    for (const QString& extension : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(QStringLiteral("*.") + extension);
    // An extension found twice is shown once: the list "mp4;mov;mp4" ends as "*.mp4;*.mov" behind
    // the translated name.
    patterns.removeDuplicates();
    return platform::localized(name) + QLatin1Char(' ') + patterns.join(QLatin1Char(';'));
}

QString allFilesTitle()
{
    return platform::localized("All files") + QStringLiteral(" *.*");
}

}  // namespace

Video_EditorAppDelegate::Video_EditorAppDelegate(QObject* parent) : QObject(parent)
{
    g_sharedDelegate = this;
    _openTimer.setSingleShot(true);
    connect(&_openTimer, &QTimer::timeout, this, &Video_EditorAppDelegate::doOpenDocumentWithPath);
}

Video_EditorAppDelegate::~Video_EditorAppDelegate()
{
    // The observers' lambdas hold this object and must not be called once it is gone.
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    if (_usageStatistics)
        platform::UsageStatistics::install(nullptr);
    if (g_sharedDelegate == this)
        g_sharedDelegate = nullptr;
}

Video_EditorAppDelegate* Video_EditorAppDelegate::shared()
{
    return g_sharedDelegate;
}

void Video_EditorAppDelegate::terminateApplication()
{
    if (g_sharedDelegate)
        g_sharedDelegate->terminate();
    else
        QCoreApplication::exit(0);
}

// ---- start-up ----------------------------------------------------------------------------------

void Video_EditorAppDelegate::launchWithDocuments(const QStringList& paths)
{
    // With no window handed in, the launch runs the first-launch steps and makes the start-up
    // window itself.
    launchWithDocuments(paths, nullptr);
}

// The documents are requested between the two halves of the launch. The first half must be done,
// because a request hides the start-up window and builds the main one; the second must still come,
// because it then finds the main window made, finishes it and leaves the start-up window hidden.
void Video_EditorAppDelegate::launchWithDocuments(const QStringList& paths,
                                                  std::unique_ptr<StartupWndController> startupWindow)
{
    applicationWillFinishLaunching(std::move(startupWindow));
    // The command line is one request that nothing came before: its last document opens on the
    // next turn of the event loop, without the wait that merges quick requests.
    if (!paths.isEmpty())
        openFilesAfter(paths, 0);
    applicationDidFinishLaunching();
}

void Video_EditorAppDelegate::applicationWillFinishLaunching(std::unique_ptr<StartupWndController> startupWindow)
{
    // Stays true unless a document request comes during the launch;
    // applicationDidFinishLaunching() reads it to decide whether to show the start-up window.
    _isNeedShowStartWndAfterAppLanch = true;
    _documentFilePath.clear();
    _exitStartUpWnd = false;
    if (!startupWindow) {
        runFirstLaunchSteps();
        startupWindow = std::make_unique<StartupWndController>();
    }
    initMutilMedia();
    initTimeline();
    initCheckUpdate();
    startUsageStatistics();
    adoptStartupWindow(std::move(startupWindow));
}

// The project object, and the resource library started on its thread (the bundle's library
// read where it is installed); nothing waits for it. Repaired copies of DVD titles that
// nothing refers to any more go first, before any import can make new ones, and so do the DVD
// work folders and the DVD check's staging folders earlier runs left. Saving folders that
// killed saves left beside the recent projects go on a worker (a slow disk keeps no window
// waiting).
void Video_EditorAppDelegate::initTimeline()
{
    // Registered before the library is started at the end of this method, so that its finish can't
    // be missed. waitForResourceLibrary() watches the flag set here.
    platform::NotificationCenter::defaultCenter().addObserver(
        NLEResourceLibInitFinishNotification, {}, [this](const platform::Notification&) { _libraryStarted = true; },
        this);
    RepairedCopies::removeUnusedAtStartUp();
    TSFolderController::removeStaleTmpFolders();
    engine::DvdTitleSets::removeStaleStagingFolders();
    // The list is read here and kept in the lambda by value, with no pointer to this object, so
    // the worker may run on after the delegate is gone.
    platform::runOnWorkerThread([recent = RecentProjects::paths()] {
        for (const QString& path : recent)
            DocumentSaver::removeLeftovers(path);
    });
    InitDownloadResInfo();
    _libraryStartRequested = true;
    CommonTimeline::defaultCommonTimeline().startInitNLEResourceLib();
}

void Video_EditorAppDelegate::initCheckUpdate()
{
    configureUpdateChecking(
        platform::Bundle::mainBundle().objectForLocalizedInfoDictionaryKey(QStringLiteral("DisableUpdate")));
}

void Video_EditorAppDelegate::configureUpdateChecking(const QVariant& disableUpdate)
{
    _updateCheckingAvailable = _updaterCtrl.configure(disableUpdate, g_dicPreferences);
    removeUpdateMenuItemsWhenDisabled();
}

// Called from two sides, because the answer and the menu come at different times: at launch the
// settings are read while there is no main window, and this returns; makeMainWindow() calls it
// again once the menu exists.
void Video_EditorAppDelegate::removeUpdateMenuItemsWhenDisabled()
{
    if (_updateCheckingAvailable || !_mainWndController)
        return;
    MainMenu& menu = _mainWndController->mainMenu();
    delete menu.action(MenuAction::CheckForUpdates);
}

void Video_EditorAppDelegate::startUsageStatistics()
{
    _usageStatistics =
        std::make_unique<LocalUsageStatistics>(ApplicationSupportFolder() + QStringLiteral("/UsageStatistics.plist"));
    // Installed as a plain pointer while this object keeps the ownership, so it has to be taken
    // out before _usageStatistics is destroyed, as the destructor does.
    platform::UsageStatistics::install(_usageStatistics.get());
    _usageStatistics->startHelper();
    _usageStatistics->setDataCollectPID(QStringLiteral("700"));
}

void Video_EditorAppDelegate::initWindows()
{
    makeMainWindow();
    adoptStartupWindow(std::make_unique<StartupWndController>());
}

void Video_EditorAppDelegate::makeMainWindow()
{
    // Set first, because the steps below, from the export session to the menu, work through this
    // pointer. The controller is shared and not owned here; applicationWillTerminate() has it
    // released.
    _mainWndController = &MainWndController::shareMainWndController();
    installClipEditorMakers(*_mainWndController);
    installRecorderMakers(*_mainWndController);
    installPIPOverlayMaker(*_mainWndController);
    _mainWndController->updateButtonState();
    // The answer to the save prompt comes back this way; a quit that returned Later waits for it.
    _mainWndController->setTerminateReply([this](bool terminate) { replyToApplicationShouldTerminate(terminate); });
    _exportSession = std::make_unique<ExportWndSession>(*_mainWndController);
    initAndLocalizedMainMenu();
    removeUpdateMenuItemsWhenDisabled();
    registerMenuItems();
    connect(_mainWndController->window()->exportButton(), &QAbstractButton::clicked, this,
            [this] { _exportSession->clickExportAction(); });
}

void Video_EditorAppDelegate::adoptStartupWindow(std::unique_ptr<StartupWndController> startupWindow)
{
    _startupWndCtl = std::move(startupWindow);
    _startupWndCtl->setDelegate(this);
    _startupWndCtl->window()->installEventFilter(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        WindowWillCloseFilter::WindowWillCloseNotification, {},
        [this](const platform::Notification& notification) { startupWndOrMainWndClosed(notification); }, this);
}

// The main window is made now when a document opens, else once the start-up window has faded
// in (so that the start-up window shows first; at once when the program showed it before the
// launch), or sooner when something needs it.
void Video_EditorAppDelegate::applicationDidFinishLaunching()
{
    _launched = true;
    QWidget* startupWindow = _startupWndCtl->window();
    const bool fadedIn = startupWindow->isVisible() && startupWindow->windowOpacity() >= 1.0;
    if (_isNeedShowStartWndAfterAppLanch && !startupWindow->isVisible())
        showStartupWindow();
    // This window was made before _launched was set, so mainWindow() left the finishing to this
    // place.
    if (_mainWndController)
        finishMainWindow();
    else
        QTimer::singleShot(fadedIn ? 0 : StartupWndController::kFadeInMs, this, [this] {
            // The quit may have run during the wait, and a main window made after it would not be
            // released again. If the main window was made sooner, the call just returns it.
            if (!_terminated)
                mainWindow();
        });
}

// Makes the main window on the first call and returns the same one afterwards. During the launch
// it leaves finishMainWindow() to applicationDidFinishLaunching(), so that the finishing isn't
// done twice.
MainWndController& Video_EditorAppDelegate::mainWindow()
{
    if (!_mainWndController) {
        makeMainWindow();
        if (_launched)
            finishMainWindow();
    }
    return *_mainWndController;
}

// What the launch adds to the main window: the Edit menu trimmed and the Share window.
void Video_EditorAppDelegate::finishMainWindow()
{
    removeSomeItemsFromEditMenu();
    setExportWindow(std::make_unique<ExportWndAdapter>());
}

void Video_EditorAppDelegate::showStartupWindow()
{
    _startupWndCtl->showFadingIn();
}

// ---- documents ---------------------------------------------------------------------------------

void Video_EditorAppDelegate::openFile(const QString& path)
{
    openFileAfter(path, kOpenDelayMs);
}

void Video_EditorAppDelegate::openFileAfter(const QString& path, int delayMs)
{
    // During a conversion the request is dropped, and the windows stay as they are.
    if (_exportSession && _exportSession->isEnterConvertWindow())
        return;
    // The program is ending: the save question it waits on stays the quit's.
    if (_waitingForTerminateReply || _terminated) {
        bringProgramToFront();
        return;
    }
    _startupWndCtl->window()->hide();
    MainWindow* window = mainWindow().window();
    window->show();
    WindowSheet::bringToFront(window);
    _mainWndController->library().clickResource(MainWindow::Media, nullptr);
    _isNeedShowStartWndAfterAppLanch = false;
    _documentFilePath = path;
    // Starting a running timer begins its wait again, so a new request replaces one that hasn't
    // opened yet. Even a delay of 0 opens the document from the event loop and not inside this
    // call.
    _openTimer.start(delayMs);
}

void Video_EditorAppDelegate::openFiles(const QStringList& paths)
{
    openFilesAfter(paths, kOpenDelayMs);
}

// Each path overwrites _documentFilePath and restarts the timer, so of a, b and c only c is
// opened. An empty list just brings the visible window forward.
void Video_EditorAppDelegate::openFilesAfter(const QStringList& paths, int delayMs)
{
    if (paths.isEmpty())
        bringProgramToFront();
    for (const QString& path : paths)
        openFileAfter(path, delayMs);
}

void Video_EditorAppDelegate::bringProgramToFront()
{
    QWidget* window = _mainWndController && _mainWndController->window()->isVisible() ? _mainWndController->window()
                                                                                      : _startupWndCtl->window();
    if (window->isVisible())
        WindowSheet::bringToFront(window);
}

void Video_EditorAppDelegate::doOpenDocumentWithPath()
{
    WriteLog(QStringLiteral("opening %1").arg(_documentFilePath));
    mainWindow().openDocumentWithPath(_documentFilePath);
}

// ---- quit --------------------------------------------------------------------------------------

void Video_EditorAppDelegate::terminate()
{
    // A quit that waits for its answer must not put the question a second time, and a finished one
    // has nothing left to release.
    if (_waitingForTerminateReply || _terminated)
        return;
    // The other two replies leave the program running: after Later the save prompt's answer
    // carries on, and after Cancel the timer set in applicationShouldTerminate() calls this method
    // again.
    if (applicationShouldTerminate() == TerminateReply::Now)
        finishTermination();
}

Video_EditorAppDelegate::TerminateReply Video_EditorAppDelegate::applicationShouldTerminate()
{
    if (_exportSession)
        _exportSession->quitExport();
    // The preference skips the save prompt, unsaved changes or not; without a main window there is
    // no project window to ask about.
    if (g_dicPreferences.value(ForceQuitApplicatinKey).toBool() || !_mainWndController)
        return TerminateReply::Now;
    MainWindow* window = _mainWndController->window();
    if (!window->isWindowModified())
        return TerminateReply::Now;
    if (window->isBlocked()) {
        // An export's windows or a modal editor hold the main window, which then refuses to
        // close without asking anything: the end asks to save once they have let it go.
        QTimer::singleShot(kBusyRetryMs, this, &Video_EditorAppDelegate::terminate);
        return TerminateReply::Cancel;
    }
    // The main window's close runs the save prompt, which answers through
    // replyToApplicationShouldTerminate.
    _mainWndController->setQuitAppAfterSaveProject(true);
    window->close();
    // A window that is still up with its changes means that the prompt is open and unanswered. If
    // it has closed, or its changes are saved, there is nothing to wait for.
    if (window->isVisible() && window->isWindowModified()) {
        _waitingForTerminateReply = true;
        return TerminateReply::Later;
    }
    return TerminateReply::Now;
}

void Video_EditorAppDelegate::replyToApplicationShouldTerminate(bool terminate)
{
    if (!_waitingForTerminateReply)
        return;
    // Cleared for both answers: after a refusal, a later terminate() has to be able to ask again.
    _waitingForTerminateReply = false;
    if (terminate) {
        finishTermination();
        return;
    }
    // The quit was refused, so the next close of the main window is an ordinary one again, which
    // startupWndOrMainWndClosed() answers with the start-up window.
    if (_mainWndController)
        _mainWndController->setQuitAppAfterSaveProject(false);
}

// The first request takes the ordinary quit with its save prompt. One that comes while the prompt
// waits ends the program and gives up the unsaved changes. The flag is cleared before that, so
// that a late answer from the prompt is ignored.
void Video_EditorAppDelegate::terminationRequestedFromOutside()
{
    if (_waitingForTerminateReply) {
        WriteLog(QStringLiteral("asked again to end while the save prompt waits: ending without saving"));
        _waitingForTerminateReply = false;
        finishTermination();
        return;
    }
    terminate();
}

// The queued call runs once the menu's own handler has returned. Ending at once would release the
// main window's controller, and the menu with it, while the clicked item is still being handled.
void Video_EditorAppDelegate::terminateAfterMenuEvent()
{
    QMetaObject::invokeMethod(this, &Video_EditorAppDelegate::terminate, Qt::QueuedConnection);
}

void Video_EditorAppDelegate::finishTermination()
{
    applicationWillTerminate();
    QCoreApplication::exit(0);
}

void Video_EditorAppDelegate::applicationWillTerminate()
{
    if (_terminated)
        return;
    // Set before the wait below, which processes events: a document request, another quit or the
    // delayed making of the main window that comes up there sees the flag and does nothing more.
    _terminated = true;
    _openTimer.stop();
    // Has to come before removeObserversOf(), since the library's finish is learnt through one of
    // those observers, and before the releases further down.
    waitForResourceLibrary();
    QueueDownloaderCtl::sharedQueueDownloaderCtl().shutDown();
    if (_usageStatistics)
        _usageStatistics->stopHelper();
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    if (_mainWndController && !_exitStartUpWnd)
        _mainWndController->clearAllResouseWhenExit();
    if (_startupWndCtl)
        _startupWndCtl->window()->hide();
    // The session works on the main window: it goes first. The controller takes the project's
    // undo manager with it.
    if (_mainWndController)
        _mainWndController->mainMenu().removeTargetsOf(this);
    _exportSession.reset();
    if (_mainWndController)
        MainWndController::releaseShareMainWndController();
    // The other methods test this pointer to learn whether there is a main window, so it must not
    // outlive the controller.
    _mainWndController = nullptr;
}

// The library starts on a thread of its own that uses the project object: an end that comes
// while it starts waits for it, so that nothing is released under it.
void Video_EditorAppDelegate::waitForResourceLibrary()
{
    if (!_libraryStartRequested)
        return;
    QElapsedTimer clock;
    clock.start();
    // Events are processed between the sleeps, so that a finish that arrives through this thread's
    // event loop gets through. User input is held back, because the program is already ending. The
    // time limit keeps a library that never finishes from blocking the end.
    while (!_libraryStarted && clock.elapsed() < kLibraryWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(20);
    }
    if (!_libraryStarted)
        WriteLog(QStringLiteral("the resource library was still starting when the program ended"));
}

void Video_EditorAppDelegate::startupWndOrMainWndClosed(const platform::Notification& notification)
{
    // Closing the start-up window ends the program, by the same road as the Quit item.
    if (notification.object == platform::notificationObject(_startupWndCtl->window())) {
        terminate();
        return;
    }
    // Other windows are none of this method's business, and a main window closed by a quit is left
    // to that quit. After an ordinary close the program stays alive and goes back to the start-up
    // window.
    if (!_mainWndController
        || notification.object != platform::notificationObject(static_cast<QWidget*>(_mainWndController->window()))
        || _mainWndController->quitAppAfterSaveProject())
        return;
    _mainWndController->clearPlayer();
    showStartupWindow();
    _mainWndController->mainWndDidClosed();
}

// ---- start-up window ---------------------------------------------------------------------------

// The main window's filter reports closed windows; until it is made, a closed start-up window
// ends the program here.
bool Video_EditorAppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Waits for the next turn of the event loop, so that the close event is over before the quit
    // touches the window. Once there is a main window this branch stays out of it, and the
    // notification ends the program instead.
    if (event->type() == QEvent::Close && !_mainWndController && watched == _startupWndCtl->window())
        QTimer::singleShot(0, this, &Video_EditorAppDelegate::terminate);
    return QObject::eventFilter(watched, event);
}

// The type is 0 for 16:9 and 1 for 4:3. It is stored before mainWindow() is called, which may have
// to build the main window first, so that the window comes up with the right shape. The start-up
// window is hidden last, so that the screen is not left without either.
void Video_EditorAppDelegate::newProject(int projectType, const QString& countedKey)
{
    statistics().commIncreaseDataCollect(QStringLiteral("project_aspect"), countedKey);
    g_projectType = projectType;
    CommonTimeline::defaultCommonTimeline().setNewProjectType(projectType);
    mainWindow().showMainWndAfterStartWndClosed();
    _startupWndCtl->window()->hide();
}

void Video_EditorAppDelegate::startupWindowNew169Project()
{
    newProject(0, QStringLiteral("Widescreen"));
}

void Video_EditorAppDelegate::startupWindowNew43Project()
{
    newProject(1, QStringLiteral("Standard"));
}

// The open panel is a sheet of the main window, so the main window comes up first; a
// cancelled panel leaves it up with its empty project (closing it brings this window back).
void Video_EditorAppDelegate::startupWindowOpenProject()
{
    statistics().commIncreaseDataCollect(QStringLiteral("project_open"), QStringLiteral("button_open"));
    mainWindow().showMainWndAfterStartWndClosed();
    _startupWndCtl->window()->hide();
    _mainWndController->openDocument();
    _mainWndController->library().clickResource(MainWindow::Media, nullptr);
}

void Video_EditorAppDelegate::clearAllResouseWhenExit()
{
    // applicationWillTerminate() reads this and leaves out the clean-up done here, so that it
    // doesn't run twice.
    _exitStartUpWnd = true;
    if (_mainWndController)
        _mainWndController->clearAllResouseWhenExit();
}

void Video_EditorAppDelegate::startupWindowExit()
{
    terminateApplication();
}

// ---- the main menu -----------------------------------------------------------------------------

void Video_EditorAppDelegate::initAndLocalizedMainMenu()
{
    MainMenu& menu = _mainWndController->mainMenu();
    for (QAction* top : menu.menuBar()->actions()) {
        localizeTitle(top);
        QMenu* submenu = top->menu();
        if (!submenu)
            continue;
        for (QAction* item : submenu->actions()) {
            localizeTitle(item);
            if (QMenu* nested = item->menu()) {
                nested->setTitle(platform::LocalizedString(nested->title()));
                for (QAction* inner : nested->actions())
                    localizeTitle(inner);
            }
        }
    }
    // The name goes in after the translation, because the items were looked up by their former
    // text.
    const QString productName =
        platform::Bundle::mainBundle().objectForLocalizedInfoDictionaryKey(QStringLiteral("CFBundleName")).toString();
    for (const MenuAction tagged : {MenuAction::About, MenuAction::Quit})
        if (QAction* item = menu.action(tagged))
            item->setText(item->text().replace(QStringLiteral("Quillmere Video Editor"), productName));
    showHelpLinksThatAreConfigured();
}

void Video_EditorAppDelegate::showHelpLinksThatAreConfigured()
{
    MainMenu& menu = _mainWndController->mainMenu();
    for (const auto& [menuAction, key] : kHelpLinks)
        if (QAction* item = menu.action(menuAction))
            item->setVisible(hasWebLink(key) || opensTheGuide(menuAction));
}

// Works from the end of the menu upwards, so the order of the three calls matters: the character
// palette item has to go before the dictation item above it, and both before the separator that
// set them off. An item that isn't last at its turn stays.
void Video_EditorAppDelegate::removeSomeItemsFromEditMenu()
{
    QMenu* edit = _mainWndController->mainMenu().editMenu();
    // Deleting an action also takes it out of the menu, so the next call finds the item above it
    // in last place.
    const auto removeLastWhen = [edit](const std::function<bool(const QAction*)>& matches) {
        const QList<QAction*> items = edit->actions();
        if (!items.isEmpty() && matches(items.last()))
            delete items.last();
    };
    removeLastWhen(
        [](const QAction* item) { return item->objectName() == QLatin1String("orderFrontCharacterPalette:"); });
    removeLastWhen([](const QAction* item) { return item->objectName() == QLatin1String("startDictation:"); });
    removeLastWhen([](const QAction* item) { return item->isSeparator(); });
}

void Video_EditorAppDelegate::menuNeedsUpdate(QMenu* menu)
{
    const MainMenu& mainMenu = _mainWndController->mainMenu();
    if (menu == mainMenu.toolMenu()) {
        _mainWndController->toolMenuNeedsUpdate(menu);
        return;
    }
    if (menu == mainMenu.helpMenu()) {
        showHelpLinksThatAreConfigured();
        return;
    }
    if (menu != mainMenu.openRecentMenu())
        return;
    // The list is filled first, because the loop below can disable just the items that are already
    // there.
    RecentProjects::openRecentSetup(*menu, [this](const QString& path) { openProjectFile(path); });
    // Its items are the application's: usable while the main window is.
    if (!_mainWndController->canOperationTimeline())
        for (QAction* item : menu->actions())
            item->setEnabled(false);
}

void Video_EditorAppDelegate::registerMenuItems()
{
    MainMenu& menu = _mainWndController->mainMenu();
    menu.setMenuNeedsUpdate([this](QMenu* shown) { menuNeedsUpdate(shown); });
    using Delegate = Video_EditorAppDelegate;
    constexpr std::pair<MenuAction, void (Delegate::*)()> items[] = {
        {MenuAction::About, &Delegate::showAbout},
        {MenuAction::Preferences, &Delegate::showPreferences},
        {MenuAction::CheckForUpdates, &Delegate::checkForUpdates},
        {MenuAction::Quit, &Delegate::terminateAfterMenuEvent},
        {MenuAction::NewWidescreenProject, &Delegate::create169project},
        {MenuAction::NewStandardProject, &Delegate::create43project},
        {MenuAction::AddVideoFiles, &Delegate::addVideoFiles},
        {MenuAction::AddAudioFiles, &Delegate::addAudioFiles},
        {MenuAction::OnlineHelp, &Delegate::onlineHelp},
        {MenuAction::Guide, &Delegate::guide},
        {MenuAction::CustomerService, &Delegate::contactCustomerService},
        {MenuAction::Survey, &Delegate::survey},
    };
    // The method pointer is copied into the handler, which outlives the table and the loop. Naming
    // this object as the target lets removeTargetsOf() drop the handlers at the end.
    for (const auto& [menuAction, perform] : items)
        menu.setTarget(menuAction, this, [this, perform = perform] { (this->*perform)(); });
}

bool Video_EditorAppDelegate::validateMenuItem(MenuAction action)
{
    // The export session is made together with the main window, so this check also covers the uses
    // of _exportSession below.
    if (!_mainWndController)
        return false;
    const bool mainWindowFree = _mainWndController->canOperationTimeline();
    // Some items stay usable while the export window is up, even if the main window can't be
    // worked on.
    const bool available = _exportSession->isExportWindowVisible() || mainWindowFree;
    // An export item needs something on the timeline and a page of its kind in the export window:
    // with a length of 0 all five are off.
    for (const ExportItem& item : kExportItems)
        if (action == item.menuAction)
            return CommonTimeline::defaultCommonTimeline().timelineLength() > 0 && available
                   && _exportSession->getPageEnable() && _exportSession->exportWindow()->hasPage(item.page);
    // A help item opens its web link, or else the guide where it may; with neither it has
    // nothing to do.
    for (const auto& [helpAction, key] : kHelpLinks)
        if (action == helpAction)
            return hasWebLink(key) || opensTheGuide(helpAction);
    // Export and help items have returned by now. What reaches the default case works on the
    // project and so needs the main window free.
    switch (action) {
    case MenuAction::Preferences:
    case MenuAction::CheckForUpdates: return available;
    case MenuAction::About: return true;
    case MenuAction::Quit: return _exportSession->isExportFinished() && _mainWndController->canQuitApplication();
    default: return mainWindowFree;
    }
}

void Video_EditorAppDelegate::showAbout()
{
    AboutWndCtl& about = AboutWndCtl::showAboutWindow(_mainWndController->window());
    // The second centre counts from the window's own corner, so the difference is the new top
    // left: a screen centre of 959, 519 and a window of 400 by 300, whose centre is 199, 149, give
    // 760, 370.
    if (const QScreen* screen = about.screen())
        about.move(screen->availableGeometry().center() - about.rect().center());
}

void Video_EditorAppDelegate::showPreferences()
{
    PreferencesWndController::showPreferencesWindow(_mainWndController->window());
}

void Video_EditorAppDelegate::survey()
{
    openInfoLink(QStringLiteral("SurveyURL"));
}

void Video_EditorAppDelegate::onlineHelp()
{
    openHelpOrGuide("HelpOnlineURL");
}

void Video_EditorAppDelegate::contactCustomerService()
{
    openInfoLink(QStringLiteral("SupportURL"));
}

void Video_EditorAppDelegate::guide()
{
    openHelpOrGuide("GuideURL");
}

void Video_EditorAppDelegate::openHelpOrGuide(const char* key)
{
    if (hasWebLink(key))
        openInfoLink(QString::fromLatin1(key));
    else
        platform::DesktopServices::current().openGuide(platform::Bundle::mainBundle().resourcePath());
}

// Nothing checks for updates on this system (see UpdateChecker): the item, shown only when
// checking is enabled, opens the product's update page.
void Video_EditorAppDelegate::checkForUpdates()
{
    SharedLinkManager::openURL(IMHostInfo::jumpRVLUpdateURL());
}

void Video_EditorAppDelegate::create169project()
{
    statistics().commIncreaseDataCollect(QStringLiteral("project_aspect"), QStringLiteral("Widescreen"));
    // The same value as in startupWindowNew169Project(), set first so that it is in place when the
    // main window starts the new document.
    g_projectType = 0;
    _mainWndController->clickNewDocument();
}

void Video_EditorAppDelegate::create43project()
{
    statistics().commIncreaseDataCollect(QStringLiteral("project_aspect"), QStringLiteral("Standard"));
    g_projectType = 1;
    _mainWndController->clickNewDocument();
}

void Video_EditorAppDelegate::addVideoFiles()
{
    const QString video = SupportVideoFileExtensionKey, pictures = SupportPictureFileExtensionKey;
    // The first entry joins both lists: "mp4;mov" and "png" give "*.mp4;*.mov;*.png" behind the
    // translated name.
    addMediaFiles({filesTitle("Video and picture files", video + QLatin1Char(';') + pictures),
                   filesTitle("Video files", video), filesTitle("Picture files", pictures), allFilesTitle()},
                  {LastVideoFolderKey, QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)});
}

void Video_EditorAppDelegate::addAudioFiles()
{
    addMediaFiles({filesTitle("Audio files", SupportAudioFileExtensionKey), allFilesTitle()},
                  {LastAudioFolderKey, QStandardPaths::writableLocation(QStandardPaths::MusicLocation)});
}

QString Video_EditorAppDelegate::startFolder(const PanelFolder& folder)
{
    // A folder that was never stored, or that has since been deleted or unmounted, leads to the
    // fallback.
    QString stored = platform::UserDefaults::standardUserDefaults().objectForKey(folder.defaultsKey).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return OpenPanel::startingFolder(folder.fallback);
}

// The panel offers the files of the extension list; the chosen folder is remembered and the
// files are put on the timeline on a later turn of the event loop, after the sheet has gone.
void Video_EditorAppDelegate::addMediaFiles(const QStringList& types, const PanelFolder& folder)
{
    OpenPanel* panel = OpenPanel::openPanel(_mainWndController->window());
    panel->setFileMode(QFileDialog::ExistingFiles);
    const QString load = platform::localized("Load");
    panel->setWindowTitle(load);
    panel->setLabelText(QFileDialog::Accept, load);
    panel->setLabelText(QFileDialog::FileName, load);
    // The key is copied into the handler, because the caller's folder value is gone by the time
    // the sheet is answered.
    panel->beginSheetForDirectory({.folder = startFolder(folder)}, types, _mainWndController->window(),
                                  [this, defaultsKey = folder.defaultsKey](OpenPanel& chosen, int result) {
                                      const QStringList files = chosen.selectedFiles();
                                      if (result != QDialog::Accepted || files.isEmpty())
                                          return;
                                      // The first file stands for all of them, since a panel's
                                      // selection comes from one folder.
                                      platform::UserDefaults::standardUserDefaults().setObject(
                                          QFileInfo(files.first()).path(), defaultsKey);
                                      QMetaObject::invokeMethod(
                                          this,
                                          [this, files] {
                                              // Checked here, because the quit may have released
                                              // the main window before this queued call runs.
                                              if (_mainWndController)
                                                  _mainWndController->addFilesToTimeline(files);
                                          },
                                          Qt::QueuedConnection);
                                  });
}

void Video_EditorAppDelegate::openProjectFile(const QString& path)
{
    // Opens at once, without the timer of openFileAfter(): a choice from the menu is a single
    // request with nothing to merge.
    statistics().commIncreaseDataCollect(QStringLiteral("project_open"), QStringLiteral("Menu_open"));
    _mainWndController->openDocumentWithPath(path);
}

// ---- the export window -------------------------------------------------------------------------

void Video_EditorAppDelegate::setExportWindow(std::unique_ptr<ExportWndInterface> exportWindow)
{
    _exportSession->setExportWindow(std::move(exportWindow));
    MainMenu& menu = _mainWndController->mainMenu();
    // The handlers look the session up when they run and hold just the method to call, so they
    // don't depend on which export window is set.
    for (const ExportItem& item : kExportItems)
        menu.setTarget(item.menuAction, this, [this, perform = item.perform] { (_exportSession.get()->*perform)(); });
}

void Video_EditorAppDelegate::setEnterConvertWindow(bool entered)
{
    _exportSession->setEnterConvertWindow(entered);
}
