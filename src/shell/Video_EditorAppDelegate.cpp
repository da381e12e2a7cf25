#include "shell/Video_EditorAppDelegate.h"

#include "dialogs/IMHostInfo.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/MultiMediaSetup.h"
#include "model/import/RepairedCopies.h"
#include "model/project/CommonTimeline.h"
#include "model/resources/ResourceFolderCopy.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/LocalUsageStatistics.h"
#include "shell/MainWndController.h"
#include "shell/StartupWndController.h"
#include "shell/WindowWillCloseFilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

Video_EditorAppDelegate* g_sharedDelegate = nullptr;

platform::UsageStatistics& statistics()
{
    return platform::UsageStatistics::current();
}

}  // namespace

Video_EditorAppDelegate::Video_EditorAppDelegate(QObject* parent) : QObject(parent)
{
    g_sharedDelegate = this;
    _openTimer.setSingleShot(true);
    _openTimer.setInterval(kOpenDelayMs);
    connect(&_openTimer, &QTimer::timeout, this, &Video_EditorAppDelegate::doOpenDocumentWithPath);
}

Video_EditorAppDelegate::~Video_EditorAppDelegate()
{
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

void Video_EditorAppDelegate::applicationWillFinishLaunching()
{
    _isNeedShowStartWndAfterAppLanch = true;
    _documentFilePath.clear();
    _isEnterConvertWindow = false;
    _exitStartUpWnd = false;
    openFirstRunLink();
    initGlobalData();
    initTimeline();
    initSliceImage();
    initCheckUpdate();
    startUsageStatistics();
    initWindows();
}

// The first run after installing opens the product's welcome page, when it has one.
void Video_EditorAppDelegate::openFirstRunLink()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.objectForKey(JumpAfterInstallKey).toBool())
        return;
    const QString link = IMHostInfo::jumpRVLInstallURL();
    if (!link.isEmpty())
        platform::DesktopServices::current().openLink(link);
    defaults.setObject(true, JumpAfterInstallKey);
}

void Video_EditorAppDelegate::initGlobalData()
{
    setInitMutilMediaHook(initMutilMedia);
    InitGlobalData();
    g_maclog->installAsMessageSink();
    WriteLog(QStringLiteral("application started"));
}

// The project object, and the resource library started on its thread once the bundle's
// library is in the support folder; nothing waits for it. Repaired copies of DVD titles that
// nothing refers to any more go first, before any import can make new ones.
void Video_EditorAppDelegate::initTimeline()
{
    platform::NotificationCenter::defaultCenter().addObserver(
        NLEResourceLibInitFinishNotification, {}, [this](const platform::Notification&) { _libraryStarted = true; },
        this);
    RepairedCopies::removeUnusedAtStartUp();
    CopyNLEPlatformResourceToResFolder();
    _libraryStartRequested = true;
    CommonTimeline::defaultCommonTimeline().startInitNLEResourceLib();
}

void Video_EditorAppDelegate::initSliceImage()
{
    if (!SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()))
        WriteLog(QStringLiteral("some skin slices could not be loaded"));
}

void Video_EditorAppDelegate::initCheckUpdate()
{
    const QVariant disableUpdate =
        platform::Bundle::mainBundle().objectForLocalizedInfoDictionaryKey(QStringLiteral("DisableUpdate"));
    _updateCheckingAvailable = _updaterCtrl.configure(disableUpdate, g_dicPreferences);
}

void Video_EditorAppDelegate::startUsageStatistics()
{
    _usageStatistics = std::make_unique<LocalUsageStatistics>(ApplicationSupportFolder() +
                                                               QStringLiteral("/UsageStatistics.plist"));
    platform::UsageStatistics::install(_usageStatistics.get());
    _usageStatistics->startHelper();
    _usageStatistics->setDataCollectPID(QStringLiteral("700"));
}

void Video_EditorAppDelegate::initWindows()
{
    _mainWndController = &MainWndController::shareMainWndController();
    _mainWndController->setTerminateReply([this](bool terminate) { replyToApplicationShouldTerminate(terminate); });
    _startupWndCtl = std::make_unique<StartupWndController>();
    _startupWndCtl->setDelegate(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        WindowWillCloseFilter::WindowWillCloseNotification, {},
        [this](const platform::Notification& notification) { startupWndOrMainWndClosed(notification); }, this);
}

void Video_EditorAppDelegate::applicationDidFinishLaunching()
{
    if (_isNeedShowStartWndAfterAppLanch && !_startupWndCtl->window()->isVisible())
        showStartupWindow();
}

void Video_EditorAppDelegate::showStartupWindow()
{
    QWidget* window = _startupWndCtl->window();
    window->setWindowOpacity(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = screen ? screen->geometry() : QRect();
    window->move(frame.x() + (frame.width() - window->width()) / 2, frame.y() + (frame.height() - window->height()) / 2);
    window->show();
    window->raise();
    window->activateWindow();
    auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
    fade->setDuration(kFadeInMs);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- documents ---------------------------------------------------------------------------------

void Video_EditorAppDelegate::openFile(const QString& path)
{
    if (_isEnterConvertWindow)
        return;
    _startupWndCtl->window()->hide();
    MainWindow* window = _mainWndController->window();
    window->show();
    window->raise();
    window->activateWindow();
    _mainWndController->clickMediaResource(nullptr);
    _isNeedShowStartWndAfterAppLanch = false;
    _documentFilePath = path;
    _openTimer.start();
}

void Video_EditorAppDelegate::openFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        bringProgramToFront();
    for (const QString& path : paths)
        openFile(path);
}

void Video_EditorAppDelegate::bringProgramToFront()
{
    QWidget* window = _mainWndController->window()->isVisible() ? _mainWndController->window()
                                                                 : _startupWndCtl->window();
    if (!window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

void Video_EditorAppDelegate::doOpenDocumentWithPath()
{
    WriteLog(QStringLiteral("opening %1").arg(_documentFilePath));
    _mainWndController->openDocumentWithPath(_documentFilePath);
}

// ---- quit --------------------------------------------------------------------------------------

void Video_EditorAppDelegate::terminate()
{
    if (_waitingForTerminateReply || _terminated)
        return;
    if (applicationShouldTerminate() == TerminateReply::Now)
        finishTermination();
}

Video_EditorAppDelegate::TerminateReply Video_EditorAppDelegate::applicationShouldTerminate()
{
    if (g_dicPreferences.value(ForceQuitApplicatinKey).toBool() || !_mainWndController)
        return TerminateReply::Now;
    MainWindow* window = _mainWndController->window();
    if (!window->isWindowModified())
        return TerminateReply::Now;
    // The main window's close runs the save prompt, which answers through
    // replyToApplicationShouldTerminate.
    _mainWndController->setQuitAppAfterSaveProject(true);
    window->close();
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
    _waitingForTerminateReply = false;
    if (terminate) {
        finishTermination();
        return;
    }
    if (_mainWndController)
        _mainWndController->setQuitAppAfterSaveProject(false);
}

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

void Video_EditorAppDelegate::finishTermination()
{
    applicationWillTerminate();
    QCoreApplication::exit(0);
}

void Video_EditorAppDelegate::applicationWillTerminate()
{
    if (_terminated)
        return;
    _terminated = true;
    _openTimer.stop();
    waitForResourceLibrary();
    if (_usageStatistics)
        _usageStatistics->stopHelper();
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    if (_mainWndController && !_exitStartUpWnd)
        _mainWndController->clearAllResouseWhenExit();
    if (_startupWndCtl)
        _startupWndCtl->window()->hide();
    // The controller takes the project's undo manager with it.
    if (_mainWndController)
        MainWndController::releaseShareMainWndController();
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
    while (!_libraryStarted && clock.elapsed() < kLibraryWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(20);
    }
    if (!_libraryStarted)
        WriteLog(QStringLiteral("the resource library was still starting when the program ended"));
}

void Video_EditorAppDelegate::startupWndOrMainWndClosed(const platform::Notification& notification)
{
    if (notification.object == platform::notificationObject(_startupWndCtl->window())) {
        terminate();
        return;
    }
    if (!_mainWndController ||
        notification.object != platform::notificationObject(static_cast<QWidget*>(_mainWndController->window())) ||
        _mainWndController->quitAppAfterSaveProject())
        return;
    _mainWndController->clearPlayer();
    showStartupWindow();
    _mainWndController->mainWndDidClosed();
}

// ---- start-up window ---------------------------------------------------------------------------

void Video_EditorAppDelegate::newProject(int projectType, const QString& countedKey)
{
    statistics().commIncreaseDataCollect(QStringLiteral("project_aspect"), countedKey);
    g_projectType = projectType;
    CommonTimeline::defaultCommonTimeline().setNewProjectType(projectType);
    _mainWndController->showMainWndAfterStartWndClosed();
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
    _mainWndController->showMainWndAfterStartWndClosed();
    _startupWndCtl->window()->hide();
    _mainWndController->openDocument();
    _mainWndController->clickMediaResource(nullptr);
}

void Video_EditorAppDelegate::clearAllResouseWhenExit()
{
    _exitStartUpWnd = true;
    _mainWndController->clearAllResouseWhenExit();
}
