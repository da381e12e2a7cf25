#include "shell/MainWndController.h"

#include "library/MediaResourceViewDateSource.h"
#include "library/ResourceViewController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/CommonClip.h"
#include "model/project/CommonTimeline.h"
#include "model/resources/CommonResource.h"
#include "model/project/TQCustomUndoManager.h"
#include "platform/Bundle.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "player/ResourceListPreviewPlayerViewController.h"
#include "shell/DocumentSheets.h"
#include "shell/MainMenu.h"
#include "shell/MediaBrowserHost.h"
#include "shell/PreviewForTimeline.h"
#include "shell/WindowWillCloseFilter.h"
#include "timeline/ClipView.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/DisableMouseActionView.h"
#include "toolkit/EditMenu.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"
#include "toolkit/TQCustomSliderCell.h"
#include "toolkit/TQTimeView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

namespace {

MainWndController* g_sharedController = nullptr;

// Where the time display draws its first digit, and its frame rate.
const QPointF kTimeDisplayPoint(4, 10);
constexpr double kTimeDisplayFrameRate = 25;
constexpr int kPlayerFrameDelayMs = 1000;
// The preview's kind of streams that are the timeline's.
constexpr int kTimelineStreams = 1;

CommonTimeline& timeline()
{
    return CommonTimeline::defaultCommonTimeline();
}

bool hasTimelineLength()
{
    return timeline().timelineLength() > 0;
}

// The selected clip when it is itself focused (not its transition) and a video or picture.
bool isFocusedVideoOrImageClip()
{
    const std::shared_ptr<CommonClip> clip = timeline().selectedClip();
    return clip && clip->focus() && (clip->clipType() == ClipTypeVideo || clip->clipType() == ClipTypeImage);
}

// Edit's items that are the timeline's commands.
constexpr std::pair<const char*, TimelineView::EditCommand> kEditCommands[] = {
    {"cut:", TimelineView::EditCommand::Cut},
    {"copy:", TimelineView::EditCommand::Copy},
    {"paste:", TimelineView::EditCommand::Paste},
    {"delete:", TimelineView::EditCommand::Delete},
    {"selectAll:", TimelineView::EditCommand::SelectAll},
};

}  // namespace

MainWndController& MainWndController::shareMainWndController()
{
    if (!g_sharedController) {
        g_sharedController = new MainWndController();
        g_sharedController->setUp();
    }
    return *g_sharedController;
}

void MainWndController::releaseShareMainWndController()
{
    delete g_sharedController;
    g_sharedController = nullptr;
}

bool MainWndController::hasShareMainWndController()
{
    return g_sharedController != nullptr;
}

MainWndController::MainWndController() = default;

MainWndController::~MainWndController()
{
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    _playResourceTimer.stop();
    _timelineViewCtrl->setDelegate(nullptr);
    _timelineViewCtrl->setPlayerCtrl(nullptr);
    _playerViewCtl->cancelPlayerResource();
    _playerViewCtl->setDelegate(nullptr);
    _resourceViewController->setDelegate(nullptr);
    // The media page leaves the window first: its data source deletes it along with itself.
    _mediaResourceDataSource->mediaResourceView()->setParent(nullptr);
    delete _mediaResourceDataSource;
    delete _window;
    timeline().clearTimeline(g_projectType);
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
}

// The window's set-up, in the order the pieces depend on each other: the undo manager first,
// the areas and their contents, the controls' pictures and states, then the observers.
void MainWndController::setUp()
{
    buildUndoManager();
    _window = new MainWindow();
    _playerViewCtl = new PlayerViewController(_window->playerView());
    _window->playerView()->layout()->addWidget(_playerViewCtl);
    _playerViewCtl->setDelegate(this);
    buildTimeline();
    buildDocuments();
    updateTimelineLengthLabel(0);
    _window->playerRevealTime()->drawTime(0, kTimeDisplayPoint, true, kTimeDisplayFrameRate);
    _mediaBrowser = new MediaBrowserHost(_window, _window->mediabrowserButton(), this);
    buildLibrary();
    _window->initMainWndControlsImage();
    connectControls();
    updateButtonState();
    addObservers();
    if (g_CommonUndoManager)
        g_CommonUndoManager->removeAllActions();
    _resListDisableView = new DisableMouseActionView(_window->resourceView());
    _timelineDisableView = new DisableMouseActionView(_window->toolAndTimelineBKView());
    _playerDisableView = new DisableMouseActionView(_window->playerView());
    for (DisableMouseActionView* overlay : {_resListDisableView, _timelineDisableView, _playerDisableView})
        overlay->hide();
    _needUnablePlayer = false;
    _playerFrameTimer.setSingleShot(true);
    _playerFrameTimer.setInterval(kPlayerFrameDelayMs);
    connect(&_playerFrameTimer, &QTimer::timeout, this, &MainWndController::updatePlayerViewFrame);
    _playResourceTimer.setSingleShot(true);
    // Precise: a coarse timer may fire up to 5 % early, before the half second is up.
    _playResourceTimer.setTimerType(Qt::PreciseTimer);
    _playResourceTimer.setInterval(kPlayResourceDelayMs);
    connect(&_playResourceTimer, &QTimer::timeout, this, &MainWndController::doPlayerResource);
}

void MainWndController::buildUndoManager()
{
    delete g_CommonUndoManager;
    g_CommonUndoManager = new TQCustomUndoManager();
}

void MainWndController::buildTimeline()
{
    _timelinePreview = std::make_unique<PreviewForTimeline>(*_playerViewCtl);
    _timelineViewCtrl = new TimelineViewController(_window->timelineView());
    _timelineViewCtrl->setPlayerCtrl(_timelinePreview.get());
    _timelineViewCtrl->setDelegate(this);
    _window->timelineView()->layout()->addWidget(_timelineViewCtrl);
}

// The library's pages, in the order of the category buttons; the media page is the media
// list's, the other categories' pages are empty until their data sources exist.
void MainWndController::buildLibrary()
{
    _resourceViewController = std::make_unique<ResourceViewController>();
    _resourceViewController->setDelegate(this);
    _mediaResourceDataSource = new MediaResourceViewDateSource(_resourceViewController.get());
    _window->resourceBox()->addWidget(_mediaResourceDataSource->mediaResourceView());
    for (int category = MainWindow::Media + 1; category < MainWindow::CategoryCount; ++category)
        _window->resourceBox()->addWidget(new QWidget(_window->resourceBox()));
}

void MainWndController::connectControls()
{
    using Category = MainWindow::Category;
    const std::array<void (MainWndController::*)(QAbstractButton*), MainWindow::CategoryCount> clicks{
        &MainWndController::clickMediaResource,      &MainWndController::clickTitleResource,
        &MainWndController::clickEffectResource,     &MainWndController::clickPIPResource,
        &MainWndController::clickTransitionResource, &MainWndController::clickIntroResource,
    };
    for (int category = 0; category < MainWindow::CategoryCount; ++category) {
        ImageButton* button = _window->resourceButton(Category(category));
        connect(button, &QAbstractButton::clicked, this, [this, button, click = clicks[category]] {
            (this->*click)(button);
        });
    }
    connect(_window->mediabrowserButton(), &QAbstractButton::clicked, this, &MainWndController::clickMediaBrowerWnd);
    connect(_window, &MainWindow::willMinimize, _mediaBrowser, &MediaBrowserHost::mainWindowWillMinimize);
    _closeFilter = new WindowWillCloseFilter(this);
    qApp->installEventFilter(_closeFilter);
    connectMenu();
}

void MainWndController::connectMenu()
{
    _mainMenu = new MainMenu(_window->menuBar(), this);
    const auto target = [this](const char* selector, std::function<void()> perform) {
        _mainMenu->setTarget(QString::fromLatin1(selector), this, std::move(perform));
    };
    target("clickOpenDocument:", [this] { clickOpenDocument(); });
    target("clickSaveDocument:", [this] { clickSaveDocument(); });
    target("clickSaveAsDocument:", [this] { clickSaveAsDocument(); });
    target("undo:", [this] { undo(); });
    target("redo:", [this] { redo(); });
    for (const auto& [selector, command] : kEditCommands)
        target(selector, [this, command] { _timelineViewCtrl->timelineView()->runEditCommand(command); });
    target("clickMediaBrowerWnd:", [this] { clickMediaBrowerWnd(); });
}

void MainWndController::observe(const QString& name, const QVariant& sender,
                                std::function<void(const platform::Notification&)> handler)
{
    platform::NotificationCenter::defaultCenter().addObserver(
        name, sender,
        [this, handler](const platform::Notification& notification) {
            if (platform::isMainThread())
                handler(notification);
            else
                QMetaObject::invokeMethod(this, [handler, notification] { handler(notification); },
                                          Qt::QueuedConnection);
        },
        this);
}

void MainWndController::addObservers()
{
    observe(ProjectContentDidChangedNotification, {},
            [this](const platform::Notification& notification) { projectChanged(notification); });
    // The media browser answers from its own threads: stored at once, under the lock.
    platform::NotificationCenter::defaultCenter().addObserver(
        AllowMediaBrowserUseCodecNotification, {},
        [this](const platform::Notification& notification) { _codecPermissions.takeAnswer(notification.userInfo); },
        this);
    observe(ResourceDidSelectedToPlayNotification, {},
            [this](const platform::Notification& notification) { resourceSelectDidChanged(notification); });
    observe(MediaBrowserPlayerStateChangedNotification, {}, [this](const platform::Notification& notification) {
        _playerViewCtl->disableAudioStream(notification.object.toBool());
    });
    observe(PlayerPosDidChangedNotification, {},
            [this](const platform::Notification& notification) { playerProgressTimeDidChanged(notification); });
    observe(PlayerUpdateNotification, {}, [this](const platform::Notification&) { _playerViewCtl->player()->update(); });
}

// ---- library pages ---------------------------------------------------------------------------

void MainWndController::clickMediaResource(QAbstractButton* sender)
{
    clickResource(MainWindow::Media, sender);
}

void MainWndController::clickTitleResource(QAbstractButton* sender)
{
    clickResource(MainWindow::Title, sender);
}

void MainWndController::clickEffectResource(QAbstractButton* sender)
{
    clickResource(MainWindow::Effect, sender);
}

void MainWndController::clickTransitionResource(QAbstractButton* sender)
{
    clickResource(MainWindow::Transition, sender);
}

void MainWndController::clickIntroResource(QAbstractButton* sender)
{
    clickResource(MainWindow::Intro, sender);
}

void MainWndController::clickPIPResource(QAbstractButton* sender)
{
    clickResource(MainWindow::PIP, sender);
}

void MainWndController::clickResource(MainWindow::Category category, QAbstractButton* sender)
{
    if (category == MainWindow::Media) {
        showMediaResource(sender);
        return;
    }
    QAbstractButton* button = sender ? sender : _window->resourceButton(category);
    if (button->isChecked()) {
        clearCategorySelection(category);
        resourceViewBrowserLossFocus();
    } else {
        button->setChecked(true);
    }
    resetResourceButtonState(button);
    showResourcePage(category);
}

void MainWndController::showMediaResource(QAbstractButton* sender)
{
    QAbstractButton* button = sender ? sender : _window->resourceButton(MainWindow::Media);
    if (!button->isChecked())
        button->setChecked(true);
    resetResourceButtonState(button);
    showResourcePage(MainWindow::Media);
}

void MainWndController::resetResourceButtonState(QAbstractButton* sender)
{
    for (int category = 0; category < MainWindow::CategoryCount; ++category) {
        ImageButton* button = _window->resourceButton(MainWindow::Category(category));
        if (button != sender)
            button->setChecked(false);
    }
}

void MainWndController::removeResourceSelectedState()
{
    for (int category = 0; category < MainWindow::CategoryCount; ++category) {
        if (_window->resourceButton(MainWindow::Category(category))->isChecked())
            clearCategorySelection(MainWindow::Category(category));
    }
}

void MainWndController::performOpenResourcePage(QAbstractButton* sender)
{
    for (int category = 0; category < MainWindow::CategoryCount; ++category) {
        if (sender == _window->resourceButton(MainWindow::Category(category)) && sender->isChecked())
            clickResource(MainWindow::Category(category), sender);
    }
}

void MainWndController::resourceViewBrowserLossFocus()
{
    if (_playerViewCtl->currentPlayResourceType() != kTimelineStreams)
        loadTimelineIntoPreview(timelinePosition());
}

void MainWndController::loadTimelineIntoPreview(double seconds)
{
    _playerViewCtl->setPlayerResource(PlayerViewController::getPlayResourceFromTimeline(), 0, -1, seconds, false);
}

double MainWndController::timelinePosition() const
{
    return _timelineViewCtrl->playerSync().currentVernierTime() / 1000.0;
}

MainWindow::Category MainWndController::shownCategory() const
{
    return MainWindow::Category(_window->resourceBox()->currentIndex());
}

void MainWndController::addingFileToTimelineFinished()
{
    QMetaObject::invokeMethod(this, &MainWndController::recordFileAdddComplete, Qt::QueuedConnection);
}

void MainWndController::recordFileAdddComplete()
{
    showMediaResource();
    if (_mediaResourceDataSource->recordResourceFile().isEmpty())
        return;
    if (const std::shared_ptr<CommonResource> recorded = _mediaResourceDataSource->selectedRecordResource())
        _playerViewCtl->setPlayerResource(recorded->resourceStream(), 0, -1, 0, false);
    _mediaResourceDataSource->setRecordResourceFile({});
    _mediaResourceDataSource->makeBrowseControllerFirstResponder();
}

void MainWndController::showResourcePage(MainWindow::Category category)
{
    _window->resourceBox()->setCurrentIndex(category);
    if (category == MainWindow::Media)
        _mediaResourceDataSource->reloadData();
}

// Only the media category has a page with a selection so far.
void MainWndController::clearCategorySelection(MainWindow::Category category)
{
    if (category == MainWindow::Media)
        _mediaResourceDataSource->removeAllSelectedState();
}

// ---- media browser ---------------------------------------------------------------------------

void MainWndController::clickMediaBrowerWnd()
{
    _mediaBrowser->toggle();
}

void MainWndController::clickShowMediaBrowser()
{
    _mediaBrowser->show();
}

void MainWndController::closeMediaBrowser()
{
    _mediaBrowser->close();
}

void MainWndController::restoreMediaBrowserBeforeExport()
{
    _mediaBrowser->close();
}

// ---- window state ----------------------------------------------------------------------------

bool MainWndController::canOperationTimeline()
{
    int counted = 0;
    bool mainWindowCounted = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isWindow() || !window->isVisible() || window == _mediaBrowser->window())
            continue;
        if (EditMenu::isEditMenu(window) || qobject_cast<QMenu*>(window) || window->windowType() == Qt::ToolTip)
            continue;
        ++counted;
        mainWindowCounted = mainWindowCounted || window == _window;
    }
    return counted == 1 && mainWindowCounted;
}

TQCustomUndoManager* MainWndController::windowWillReturnUndoManager()
{
    return canOperationTimeline() ? commonUndoManager() : nullptr;
}

bool MainWndController::validateMenuItem(const QString& selector)
{
    if (!canOperationTimeline())
        return false;
    if (selector == QLatin1String("clickOpenDocument:") || selector == QLatin1String("clickMediaBrowerWnd:"))
        return true;
    if (selector == QLatin1String("clickSaveDocument:"))
        return _window->isWindowModified();
    if (selector == QLatin1String("clickSaveAsDocument:"))
        return _window->isWindowModified() || !_documents->document().projectPath().isEmpty();
    TQCustomUndoManager* manager = commonUndoManager();
    if (selector == QLatin1String("undo:"))
        return manager && manager->canUndo();
    if (selector == QLatin1String("redo:"))
        return manager && manager->canRedo();
    for (const auto& [editSelector, command] : kEditCommands)
        if (selector == QLatin1String(editSelector)) {
            const TimelineView* timelineView = _timelineViewCtrl->timelineView();
            return timelineView->validateUserInterfaceItem(timelineView->editAction(command));
        }
    return false;
}

void MainWndController::addFilesToTimeline(const QStringList& files)
{
    _timelineViewCtrl->addFiles(files, 0, 0, -1);
}

void MainWndController::undo()
{
    if (TQCustomUndoManager* manager = windowWillReturnUndoManager())
        manager->undo();
}

void MainWndController::redo()
{
    if (TQCustomUndoManager* manager = windowWillReturnUndoManager())
        manager->redo();
}

void MainWndController::updateButtonState()
{
    if (quitAppAfterSaveProject())
        return;
    const bool videoOrImage = isFocusedVideoOrImageClip();
    _window->deleteButton()->setEnabled(_timelineViewCtrl->isPermitDelete());
    _window->trimButton()->setEnabled(_timelineViewCtrl->isPermitSplit());
    _window->cropButton()->setEnabled(videoOrImage);
    _window->rotateButton()->setEnabled(videoOrImage);
    _window->powertoolButton()->setEnabled(videoOrImage);
    _window->editButton()->setEnabled(timeline().selectedClip() != nullptr);
    // A blocked window keeps its export button off until it is given back.
    _window->exportButton()->setEnabled(hasTimelineLength() && !_window->isBlocked());
}

QString MainWndController::totalTimeText(double seconds)
{
    const qint64 ms = qRound64(seconds * 1000);
    return platform::LocalizedString(QStringLiteral("Total Time:")) +
           QString::asprintf("%02d:%02d:%02d:%02d", int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60),
                             int(ms % 1000 / 40));
}

void MainWndController::updateTimelineLengthLabel(double seconds)
{
    _window->timelineLengthLabel()->setText(totalTimeText(seconds));
}

void MainWndController::enableMainWindowAction(bool enable)
{
    g_noteFlushTimelineInterface = enable;
    if (!enable) {
        const auto cover = [](DisableMouseActionView* overlay, QWidget* area) {
            if (overlay->parentWidget() != area || overlay->isHidden())
                overlay->coverArea(area);
        };
        cover(_resListDisableView, _window->resourceView());
        cover(_timelineDisableView, _window->toolAndTimelineBKView());
        if (_needUnablePlayer)
            cover(_playerDisableView, _window->playerView());
        _window->timelineScaleSlider()->setEnabled(false);
        _window->exportButton()->setEnabled(false);
    } else {
        for (DisableMouseActionView* overlay : {_resListDisableView, _timelineDisableView, _playerDisableView})
            overlay->hide();
        _window->timelineScaleSlider()->setEnabled(true);
        _window->exportButton()->setEnabled(hasTimelineLength());
    }
    _window->setBlocked(!enable);
}

// ---- observers -------------------------------------------------------------------------------

void MainWndController::projectChanged(const platform::Notification& notification)
{
    _timelineViewCtrl->reloadDataFromTimeline();
    const bool hasLength = hasTimelineLength();
    _window->setWindowModified(hasLength && notification.object.toBool());
    _playerViewCtl->updateBtnState();
    _documents->document().setEdited(_window->isWindowModified());
    updateButtonState();
    _playerViewCtl->player()->update();
    updateTimelineLengthLabel(timeline().timelineLength() / 1000.0);
}

// No resource: the preview goes back to the timeline. A resource: the preview shows it and,
// when the choice asks for playback (any user information), plays it a moment later.
void MainWndController::resourceSelectDidChanged(const platform::Notification& notification)
{
    // The controller answers this as the track area's and the clip views' delegate alike.
    static_cast<TimelineViewDelegate*>(_timelineViewCtrl)->resetAllFocusClipViews();
    const auto resource = notification.object.value<std::shared_ptr<CommonResource>>();
    if (!resource) {
        if (_playerViewCtl->currentPlayResourceType() != kTimelineStreams) {
            _playerViewCtl->stop(nullptr);
            loadTimelineIntoPreview(timelinePosition());
        }
        return;
    }
    _playerViewCtl->setPlayerResource(resource->resourceStream(), 0, -1, 0, false);
    _playerViewCtl->updateBtnState();
    if (!notification.userInfo.isEmpty())
        _playResourceTimer.start();
}

void MainWndController::doPlayerResource()
{
    if (!_playerViewCtl->player()->isPlay())
        _playerViewCtl->play(nullptr);
}

void MainWndController::playerProgressTimeDidChanged(const platform::Notification& notification)
{
    _window->playerRevealTime()->drawTime(notification.userInfo.value(kPlayerNewPosKey).toLongLong(),
                                          kTimeDisplayPoint, true, kTimeDisplayFrameRate);
    updateButtonState();
}

// ---- the project document -------------------------------------------------------------------

void MainWndController::buildDocuments()
{
    DocumentSheets::WindowSteps steps;
    steps.willOpen = [this] { _playerViewCtl->stop(nullptr); };
    steps.documentReplaced = [this] { documentReplaced(); };
    steps.closeWindow = [this] { closeDocumentWindow(); };
    steps.replyToApplicationShouldTerminate = [this](bool terminate) {
        if (terminate)
            _playerViewCtl->cancelPlayerResource();
        if (_terminateReply)
            _terminateReply(terminate);
        else if (terminate)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    _documents = new DocumentSheets(_window, timeline(), std::move(steps), this);
    _documents->document().updateWindowTitle();
    _window->setCloseGuard([this] { return windowShouldClose(); });
}

bool MainWndController::quitAppAfterSaveProject() const
{
    return _documents->document().quitAppAfterSaveProject();
}

void MainWndController::setQuitAppAfterSaveProject(bool quit)
{
    _documents->document().setQuitAppAfterSaveProject(quit);
}

void MainWndController::clickNewDocument()
{
    _documents->document().clickNewDocument();
}

void MainWndController::clickOpenDocument()
{
    _documents->document().clickOpenDocument();
}

void MainWndController::clickSaveDocument()
{
    _documents->document().clickSaveDocument();
}

void MainWndController::clickSaveAsDocument()
{
    _documents->document().clickSaveAsDocument();
}

void MainWndController::openDocumentWithPath(const QString& path)
{
    _documents->document().openDocumentWithPath(path);
}

void MainWndController::openDocument()
{
    _documents->openDocument();
}

bool MainWndController::windowShouldClose()
{
    return _documents->document().windowShouldClose();
}

// A new or opened project is in the model: the window shows it from its start.
void MainWndController::documentReplaced()
{
    _playerViewCtl->stop(nullptr);
    loadTimelineIntoPreview(0);
    _playerViewCtl->updatePlayViewFrame();
    removeResourceSelectedState();
    updateButtonState();
    updateTimelineLengthLabel(timeline().timelineLength() / 1000.0);
}

void MainWndController::closeDocumentWindow()
{
    _playerViewCtl->stop(nullptr);
    loadTimelineIntoPreview(0);
    _window->setWindowModified(false);
    updateTimelineLengthLabel(0);
    _window->close();
}

// ---- teardown and re-entry -------------------------------------------------------------------

void MainWndController::clearPlayer()
{
    resourceViewBrowserLossFocus();
    ResourceListPreviewPlayerViewController::controller().clearPlayer();
}

void MainWndController::clearAllResouseWhenExit()
{
    _mediaResourceDataSource->clearAllResouces();
    timeline().deleteResourcesFromResourceManager(timeline().allResourcesByType(1), false);
}

void MainWndController::mainWndDidClosed()
{
    if (_playerViewCtl->player()->isPlay())
        _playerViewCtl->play(nullptr);
    closeMediaBrowser();
    timeline().clearTimeline(g_projectType);
    _timelineViewCtrl->needReloadTimelineEx();
}

void MainWndController::showMainWndAfterStartWndClosed()
{
    loadTimelineIntoPreview(0);
    updatePlayerViewFrame();
    showMediaResource();
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void MainWndController::showMainWndAfterExportWndClosed()
{
    _playerViewCtl->seek(0, false);
    updatePlayerViewFrame();
    removeResourceSelectedState();
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void MainWndController::willEnterExportWnd()
{
    loadTimelineIntoPreview(timelinePosition());
    _playerViewCtl->player()->update();
    removeResourceSelectedState();
}

void MainWndController::updatePlayerViewFrame()
{
    _playerViewCtl->updatePlayViewFrame();
}

void MainWndController::dispatchAsyncUpdatePlayerViewFrame()
{
    _playerFrameTimer.start();
}
