// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWndController.h"

#include "export/ConvertedFilesList.h"
#include "library/EffectResourceViewDateSource.h"
#include "library/IntroResourceViewDateSource.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/PIPResourceViewDateSource.h"
#include "library/ResourceViewController.h"
#include "library/TitleResourceViewDateSource.h"
#include "library/TransitionResourceViewDateSource.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/CommonClip.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/resources/CommonResource.h"
#include "model/project/TQCustomUndoManager.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "platform/Bundle.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "player/ResourceListPreviewPlayerViewController.h"
#include "shell/DocumentSheets.h"
#include "shell/MainMenu.h"
#include "shell/MediaBrowserHost.h"
#include "shell/PIPOverlayHost.h"
#include "shell/PreviewForTimeline.h"
#include "shell/WindowWillCloseFilter.h"
#include "timeline/ClipView.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TransitionView.h"
#include "toolkit/DisableMouseActionView.h"
#include "toolkit/EditMenu.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"
#include "toolkit/ScreenFitFilter.h"
#include "toolkit/TQCustomSliderCell.h"
#include "toolkit/TQStateExtensionView.h"
#include "toolkit/TQTimeView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>

#include <algorithm>
#include <initializer_list>

namespace {

MainWndController* g_sharedController = nullptr;

// Where the time display draws its first digit, and its frame rate.
const QPointF kTimeDisplayPoint(4, 10);
constexpr double kTimeDisplayFrameRate = 25;
constexpr int kPlayerFrameDelayMs = 1000;
// The preview's kind of streams that are the timeline's.
constexpr int kTimelineStreams = 1;

bool hasTimelineLength()
{
    return CommonTimeline::defaultCommonTimeline().timelineLength() > 0;
}

// The selected clip when it is itself focused (not its transition) and a video or picture.
bool isFocusedVideoOrImageClip()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    return clip && clip->focus() && (clip->clipType() == ClipTypeVideo || clip->clipType() == ClipTypeImage);
}

// Edit's items that are the timeline's commands.
constexpr std::pair<MenuAction, TimelineView::EditCommand> kEditCommands[] = {
    {MenuAction::Cut, TimelineView::EditCommand::Cut},
    {MenuAction::Copy, TimelineView::EditCommand::Copy},
    {MenuAction::Paste, TimelineView::EditCommand::Paste},
    {MenuAction::Delete, TimelineView::EditCommand::Delete},
    {MenuAction::SelectAll, TimelineView::EditCommand::SelectAll},
};

bool isSoundClipType(int type)
{
    return type == ClipTypeAudio || type == ClipTypeRecord || type == ClipTypeMusic;
}

// The editor that opens for `clip`: see performEditClip.
EditorWindows::Kind editorKindFor(const CommonClip& clip)
{
    switch (clip.clipType()) {
    case ClipTypeVideo:
    case ClipTypeImage: return clip.focus() ? EditorWindows::MediaEdit : EditorWindows::Transition;
    case ClipTypeAudio:
    case ClipTypeRecord:
    case ClipTypeMusic: return EditorWindows::MediaEdit;
    case ClipTypeEffect: return EditorWindows::Effect;
    case ClipTypeTitle: return EditorWindows::Caption;
    case ClipTypePIPVideo:
    case ClipTypePIPImage: return EditorWindows::PIP;
    default: return EditorWindows::KindCount;
    }
}

// The available area (less the desktop's panels) of the screen that shows `widget`.
QRect availableAreaOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// Where `widget` lies on the screen.
QRect screenRectOf(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint()), widget.size()};
}

// `window` centred on the screen that shows `over`, a little above the middle; raised to end above
// `keepClear` when it would cover it, as far as the top of the screen allows.
void centreOnScreen(QWidget& window, const QWidget& over, const QWidget& keepClear)
{
    const QRect area = availableAreaOf(over);
    QRect frame(QPoint(), window.size().grownBy(ScreenFitFilter::frameMarginsOf(window)));
    frame.moveCenter(area.center());
    frame.moveTop(frame.top() - frame.height() / 6);
    const QRect obstacle = screenRectOf(keepClear);
    if (keepClear.isVisible() && frame.intersects(obstacle))
        frame.moveBottom(obstacle.top() - 1);
    frame.moveTop(std::max(area.top(), frame.top()));
    window.move(frame.topLeft());
}

// `window` centred on `over`.
void centreOn(QWidget& window, const QWidget& over)
{
    const QRect main = over.frameGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(main.x() + int((main.width() - size.width()) * 0.5),
                main.y() + int((main.height() - size.height()) * 0.5));
}

// The frame of `window` (at the size it opens with) at `topLeft`, shortened to end above each of
// `keepClear` it reaches across and above the bottom of the available area of `main`'s screen;
// moved up when that leaves it less than its least height.
QRect frameKeepingClear(QWidget& window, const QWidget& main, QPoint topLeft,
                        std::initializer_list<const QWidget*> keepClear)
{
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QMargins margins = ScreenFitFilter::frameMarginsOf(window);
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize()).grownBy(margins);
    QRect frame(topLeft, window.size().grownBy(margins));
    const QRect area = availableAreaOf(main);
    int bottom = area.bottom();
    for (const QWidget* widget : keepClear) {
        const QRect obstacle = screenRectOf(*widget);
        if (widget->isVisible() && obstacle.left() <= frame.right() && obstacle.right() >= frame.left())
            bottom = std::min(bottom, obstacle.top() - 1);
    }
    frame.setBottom(std::min(frame.bottom(), bottom));
    if (frame.height() < least.height())
        frame.setTop(std::max(area.top(), bottom + 1 - least.height()));
    return frame;
}

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

// The title editor's overlays of its lines on the preview are hidden while the preview plays.
void hideCaptionLineOverlays(QWidget* captionEditor, bool hide)
{
    if (auto* editor = qobject_cast<CaptionEditorWindowController*>(captionEditor))
        editor->hidedCaptionClipsEditor(hide);
}

// The length of the transition put on main-track clip `index` by applying one to all: the one
// it had, else half the clip (at most 4 s) and at most half the next clip.
int64_t transitionDurationForAll(const ClipList& clips, int index, int64_t current)
{
    if (current > 0)
        return current;
    constexpr int64_t kLongest = 4000;
    int64_t duration = std::min(clips[index]->duration() / 2, kLongest);
    if (index + 1 < clips.size())
        duration = std::min(duration, clips[index + 1]->duration() / 2);
    return duration;
}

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
    _playerUpdateTimer.stop();
    if (CommonTimeline::defaultCommonTimeline().delegate() == this)
        CommonTimeline::defaultCommonTimeline().setDelegate(nullptr);
    _pipOverlay.reset();
    _timelineViewCtrl->setDelegate(nullptr);
    _timelineViewCtrl->setPlayerCtrl(nullptr);
    _playerViewCtl->cancelPlayerResource();
    _playerViewCtl->setDelegate(nullptr);
    _resourceViewController->setDelegate(nullptr);
    _mediaBrowserWndCtl.reset();
    // The media page leaves the window first: its data source deletes it along with itself.
    _mediaResourceDataSource->mediaResourceView()->setParent(nullptr);
    delete _mediaResourceDataSource;
    for (auto& category : _categoryDataSources) {
        if (category)
            category->pageView()->setParent(nullptr);
        category.reset();
    }
    delete _window;
    CommonTimeline::defaultCommonTimeline().clearTimeline(g_projectType);
    releaseCommonUndoManager();
}

// The window's set-up, in the order the pieces depend on each other: the undo manager first,
// the areas and their contents, the controls' pictures and states, then the observers.
void MainWndController::setUp()
{
    renewCommonUndoManager();
    _window = new MainWindow();
    _playerViewCtl = new PlayerViewController(_window->playerView());
    _window->playerView()->layout()->addWidget(_playerViewCtl);
    _playerViewCtl->setDelegate(this);
    buildTimeline();
    _pipOverlay = std::make_unique<PIPOverlayHost>(*this, *_playerViewCtl, *_timelineViewCtrl);
    buildDocuments();
    updateTimelineLengthLabel(0);
    _window->playerRevealTime()->drawTime(0, kTimeDisplayPoint, true, kTimeDisplayFrameRate);
    _mediaBrowser = new MediaBrowserHost(_window, _window->mediabrowserButton(), this);
    _mediaBrowserWndCtl = std::make_unique<MediaBrowserWndController>();
    _mediaBrowserWndCtl->setDelegate(this);
    _mediaBrowser->setWindow(_mediaBrowserWndCtl.get());
    buildLibrary();
    _window->initMainWndControlsImage();
    connectControls();
    updateButtonState();
    addObservers();
    // What the set-up registered is no step of the user's.
    commonUndoManager()->removeAllActions();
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
    _playerUpdateTimer.setSingleShot(true);
    _playerUpdateTimer.setTimerType(Qt::PreciseTimer);
    _playerUpdateTimer.setInterval(kEnablePlayerUpdateDelayMs);
    connect(&_playerUpdateTimer, &QTimer::timeout, this, &MainWndController::delayEnablePlayerUpdate);
}

void MainWndController::buildTimeline()
{
    _timelinePreview = std::make_unique<PreviewForTimeline>(*_playerViewCtl);
    _timelineViewCtrl = new TimelineViewController(_window->timelineView());
    _timelineViewCtrl->setPlayerCtrl(_timelinePreview.get());
    _timelineViewCtrl->setDelegate(this);
    _window->timelineView()->layout()->addWidget(_timelineViewCtrl);
}

// The library's pages, in the order of the category buttons: the media list's page, then
// the built-in categories'.
void MainWndController::buildLibrary()
{
    _resourceViewController = std::make_unique<ResourceViewController>();
    ResourceViewController* owner = _resourceViewController.get();
    _resourceViewController->setDelegate(this);
    _mediaResourceDataSource = new MediaResourceViewDateSource(owner);
    _categoryDataSources[MainWindow::Title] = std::make_unique<TitleResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::Effect] = std::make_unique<EffectResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::PIP] = std::make_unique<PIPResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::Transition] = std::make_unique<TransitionResourceViewDateSource>(owner);
    _categoryDataSources[MainWindow::Intro] = std::make_unique<IntroResourceViewDateSource>(owner);
    _window->resourceBox()->addWidget(_mediaResourceDataSource->mediaResourceView());
    for (int category = MainWindow::Media + 1; category < MainWindow::CategoryCount; ++category)
        _window->resourceBox()->addWidget(_categoryDataSources[category]->pageView());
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
        connect(button, &QAbstractButton::clicked, this,
                [this, button, click = clicks[category]] { (this->*click)(button); });
    }
    connect(_window->mediabrowserButton(), &QAbstractButton::clicked, this, &MainWndController::clickMediaBrowerWnd);
    connectToolButtons();
    connect(_window, &MainWindow::willMinimize, _mediaBrowser, &MediaBrowserHost::mainWindowWillMinimize);
    _closeFilter = new WindowWillCloseFilter(this);
    qApp->installEventFilter(_closeFilter);
    connectMenu();
    addPreviewKeys();
}

void MainWndController::connectMenu()
{
    _mainMenu = new MainMenu(_window->menuBar(), this);
    // The items the window runs itself, with their commands.
    constexpr std::pair<MenuAction, void (MainWndController::*)()> kWindowItems[] = {
        {MenuAction::Open, &MainWndController::clickOpenDocument},
        {MenuAction::Save, &MainWndController::clickSaveDocument},
        {MenuAction::SaveAs, &MainWndController::clickSaveAsDocument},
        {MenuAction::Undo, &MainWndController::undo},
        {MenuAction::Redo, &MainWndController::redo},
        {MenuAction::MediaBrowser, &MainWndController::clickMediaBrowerWnd},
        {MenuAction::Split, &MainWndController::clickTrimAction},
        {MenuAction::TrimToPlayhead, &MainWndController::clickTrimToHead},
        {MenuAction::DetachAudio, &MainWndController::clickDetachAudio},
        {MenuAction::Mute, &MainWndController::clickMute},
        {MenuAction::AdjustSpeed, &MainWndController::clickAdjustSpeed},
        {MenuAction::AdjustVolume, &MainWndController::clickAdjustVolume},
        {MenuAction::EditDuration, &MainWndController::clickEditDuration},
        {MenuAction::Crop, &MainWndController::beginCropEditAction},
        {MenuAction::Rotate, &MainWndController::clipRotateAction},
        {MenuAction::PowerTool, &MainWndController::clickPowertoolAction},
        {MenuAction::RecordVideo, &MainWndController::openVideoRecorder},
        {MenuAction::RecordVoiceOver, &MainWndController::clickAudioRecord},
    };
    for (const auto& [menuAction, perform] : kWindowItems)
        _mainMenu->setTarget(menuAction, this, [this, perform = perform] { (this->*perform)(); });
    for (const auto& [menuAction, command] : kEditCommands)
        _mainMenu->setTarget(menuAction, this,
                             [this, command = command] { _timelineViewCtrl->timelineView()->runEditCommand(command); });
}

void MainWndController::addPreviewKeys()
{
    using Step = void (PlayerViewController::*)(QObject*);
    const std::pair<Qt::Key, Step> keys[] = {
        {Qt::Key_Space, &PlayerViewController::play},
        {Qt::Key_Left, &PlayerViewController::back},
        {Qt::Key_Right, &PlayerViewController::next},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), _window);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { (_playerViewCtl->*step)(nullptr); });
    }
}

platform::NotificationCenter::ObserverId MainWndController::observe(
    const QString& name, const QVariant& sender, std::function<void(const platform::Notification&)> handler)
{
    return platform::NotificationCenter::defaultCenter().addObserver(
        name, sender,
        [this, handler = std::move(handler)](const platform::Notification& notification) {
            if (platform::isMainThread())
                handler(notification);
            else
                QMetaObject::invokeMethod(
                    this, [handler, notification] { handler(notification); }, Qt::QueuedConnection);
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
    addPlayerProgressChangedNotification();
    // A project opened before the resource library had started shows its media once it has.
    observe(NLEResourceLibInitFinishNotification, {},
            [this](const platform::Notification&) { reloadShownResourcePage(); });
    observe(PlayerUpdateNotification, {},
            [this](const platform::Notification&) { _playerViewCtl->player()->update(); });
    observe(WindowWillCloseFilter::WindowWillCloseNotification, {}, [this](const platform::Notification& notification) {
        someWindowWillClose(static_cast<const QWidget*>(notification.object.value<const void*>()));
    });
    observe(kPlayerDidStopKey, platform::notificationObject(_playerViewCtl->player()),
            [this](const platform::Notification&) { mainPlayerDidStop(); });
    _window->playerView()->installEventFilter(this);
}

bool MainWndController::eventFilter(QObject* watched, QEvent* event)
{
    // The preview area's new size reaches the preview's own views within the same layout pass:
    // the overlay follows on the next turn of the event loop.
    if (watched == _window->playerView() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &MainWndController::mainWndFrameChanged, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void MainWndController::connectToolButtons()
{
    const auto click = [this](QAbstractButton* button, auto action) {
        connect(button, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
    };
    click(_window->deleteButton(), &MainWndController::clickDeleteAction);
    click(_window->trimButton(), &MainWndController::clickTrimAction);
    click(_window->cropButton(), &MainWndController::beginCropEditAction);
    click(_window->rotateButton(), &MainWndController::clipRotateAction);
    click(_window->powertoolButton(), &MainWndController::clickPowertoolAction);
    click(_window->editButton(), &MainWndController::performEditClip);
    click(_window->videoRecordButton(), &MainWndController::openVideoRecorder);
    click(_window->audioRecordButton(), &MainWndController::clickAudioRecord);
    click(_window->incTimelineScaleButton(), &MainWndController::incTimelineScale);
    click(_window->decTimelineScaleButton(), &MainWndController::decTimelineScale);
    TQCustomSliderCell* slider = _window->timelineScaleSlider();
    slider->setRange(int(ScaleAndVernierView::kMinZoom), int(ScaleAndVernierView::kMaxZoom));
    slider->setPageStep(kTimelineScaleStep);
    slider->setValue(int(_timelineViewCtrl->timelineScaleValue()));
    connect(slider, &QSlider::valueChanged, this, &MainWndController::changeTimelineScale);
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
    // As last set (a seek, a drag, the player's report), not read back from the drawn line,
    // which moves only once the player reports the frame shown: an editor opened before that
    // would put the preview back at 0 s when it closes.
    return _timelineViewCtrl->playerSync().curVernierTime() / 1000.0;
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
    else
        _categoryDataSources[category]->reloadData();
}

void MainWndController::reloadShownResourcePage()
{
    showResourcePage(MainWindow::Category(_window->resourceBox()->currentIndex()));
}

void MainWndController::clearCategorySelection(MainWindow::Category category)
{
    if (category == MainWindow::Media)
        _mediaResourceDataSource->removeAllSelectedState();
    else
        _categoryDataSources[category]->removeAllSelectedState();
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

void MainWndController::mediabrowserAddFilesButtonClicked(MediaBrowserWndController*, const QStringList& files)
{
    addFilesToTimeline(files);
}

void MainWndController::playerOfPlayerViewControllerIsUsed(PlayerViewController*)
{
    _mediaBrowserWndCtl->stopMediaBrowserPlayer();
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

bool MainWndController::validateMenuItem(MenuAction action)
{
    if (!canOperationTimeline())
        return false;
    for (const auto& [editAction, command] : kEditCommands)
        if (action == editAction) {
            const TimelineView* timelineView = _timelineViewCtrl->timelineView();
            return timelineView->validateUserInterfaceItem(timelineView->editAction(command));
        }
    TQCustomUndoManager* manager = commonUndoManager();
    switch (action) {
    case MenuAction::Open:
    case MenuAction::MediaBrowser: return true;
    case MenuAction::Save: return _window->isWindowModified();
    case MenuAction::SaveAs: return _window->isWindowModified() || !_documents->document().projectPath().isEmpty();
    case MenuAction::Undo: return manager && manager->canUndo();
    case MenuAction::Redo: return manager && manager->canRedo();
    default: return validateToolMenuItem(action);
    }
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
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    _window->cropButton()->setEnabled(videoOrImage && _editors.hasMaker(EditorWindows::Crop));
    _window->rotateButton()->setEnabled(videoOrImage && _editors.hasMaker(EditorWindows::MediaEdit));
    _window->powertoolButton()->setEnabled(videoOrImage && _editors.hasMaker(EditorWindows::PowerTool));
    _window->editButton()->setEnabled(clip && _editors.hasMaker(editorKindFor(*clip)));
    _window->videoRecordButton()->setEnabled(_editors.hasMaker(EditorWindows::VideoRecorder));
    _window->audioRecordButton()->setEnabled(_editors.hasMaker(EditorWindows::AudioRecorder));
    // A blocked window keeps its export button off until it is given back.
    _window->exportButton()->setEnabled(hasTimelineLength() && !_window->isBlocked());
}

QString MainWndController::totalTimeText(double seconds)
{
    const qint64 ms = qRound64(seconds * 1000);
    return platform::LocalizedString(QStringLiteral("Total Time:"))
           + QString::asprintf("%02d:%02d:%02d:%02d", int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60),
                               int(ms % 1000 / 40));
}

void MainWndController::updateTimelineLengthLabel(double seconds)
{
    _window->timelineLengthLabel()->setText(totalTimeText(seconds));
}

void MainWndController::timelineReloaded(qint64 length)
{
    updateTimelineLengthLabel(length / 1000.0);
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
    // The player makes the edited picture on its own thread while the timeline's views are set
    // up, from the clips laid out as the views will show them (not while the views wait: a drag
    // holds its clips off their tracks).
    if (g_noteFlushTimelineInterface)
        CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    _playerViewCtl->player()->update();
    _timelineViewCtrl->reloadDataFromTimeline();
    const bool hasLength = hasTimelineLength();
    _window->setWindowModified(hasLength && notification.object.toBool());
    _playerViewCtl->updateBtnState();
    _documents->document().setEdited(_window->isWindowModified());
    updateButtonState();
    updateTimelineLengthLabel(CommonTimeline::defaultCommonTimeline().timelineLength() / 1000.0);
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    const bool pipSelected = clip && (clip->clipType() == ClipTypePIPVideo || clip->clipType() == ClipTypePIPImage);
    if (_pipOverlay->overlay() && pipSelected)
        addPIPRotateZoomViewToMainWndPlayer(_timelineViewCtrl->playerSync().currentVernierTime());
    else
        removePIPRotateZoomViewFromMainWndPlayer();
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
    _window->playerRevealTime()->drawTime(notification.userInfo.value(kPlayerNewPosKey).toLongLong(), kTimeDisplayPoint,
                                          true, kTimeDisplayFrameRate);
    // The timeline moves its playhead on the same notice, maybe after this: the buttons that
    // depend on the playhead are weighed once it has.
    QMetaObject::invokeMethod(this, &MainWndController::updateButtonState, Qt::QueuedConnection);
}

void MainWndController::addPlayerProgressChangedNotification()
{
    if (_playerPositionObserver == 0)
        _playerPositionObserver =
            observe(PlayerPosDidChangedNotification, {},
                    [this](const platform::Notification& notification) { playerProgressTimeDidChanged(notification); });
    _timelineViewCtrl->playerSync().addPlayerProgressChangedNotification();
}

void MainWndController::removePlayerProgressChangedNotification()
{
    platform::NotificationCenter::defaultCenter().removeObserver(_playerPositionObserver);
    _playerPositionObserver = 0;
    _timelineViewCtrl->playerSync().removePlayerProgressChangedNotification();
}

// ---- the project document -------------------------------------------------------------------

void MainWndController::buildDocuments()
{
    DocumentSheets::WindowSteps steps;
    steps.willOpen = [this] {
        removePlayerProgressChangedNotification();
        _playerViewCtl->stop(nullptr);
    };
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
    _documents = new DocumentSheets(_window, CommonTimeline::defaultCommonTimeline(), std::move(steps), this);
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

// A new or opened project is in the model (or an open ended): the window shows it from its
// start, its timeline and library page rebuilt from the model, and follows the player again.
void MainWndController::documentReplaced()
{
    addPlayerProgressChangedNotification();
    _playerViewCtl->stop(nullptr);
    // The player builds the project's graph on its own thread while the views are made.
    _playerViewCtl->loadPlayerResourceNow(PlayerViewController::getPlayResourceFromTimeline(), 0, -1, 0, false);
    // The load changed the model behind the sheet, with the reload gate closed.
    _timelineViewCtrl->needReloadTimelineEx();
    reloadShownResourcePage();
    _playerViewCtl->updatePlayViewFrame();
    removeResourceSelectedState();
    updateButtonState();
    updateTimelineLengthLabel(CommonTimeline::defaultCommonTimeline().timelineLength() / 1000.0);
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
    for (auto& category : _categoryDataSources) {
        if (category)
            category->clearAllResouces();
    }
    CommonTimeline::defaultCommonTimeline().deleteResourcesFromResourceManager(
        CommonTimeline::defaultCommonTimeline().allResourcesByType(1), false);
}

void MainWndController::mainWndDidClosed()
{
    if (_playerViewCtl->player()->isPlay())
        _playerViewCtl->play(nullptr);
    closeMediaBrowser();
    CommonTimeline::defaultCommonTimeline().clearTimeline(g_projectType);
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

// ---- clip tools ------------------------------------------------------------------------------

void MainWndController::clickDeleteAction()
{
    _timelineViewCtrl->deleteFocusClips();
}

// The timeline's commands trust their permission, so each asks it first (a button or item
// may still be enabled from before the last change).
void MainWndController::clickTrimAction()
{
    if (_timelineViewCtrl->isPermitSplit())
        _timelineViewCtrl->splitClips();
}

void MainWndController::clickTrimToHead()
{
    if (_timelineViewCtrl->isPermitTrimToHead())
        _timelineViewCtrl->trimToPlayhead();
}

void MainWndController::clickDetachAudio()
{
    if (validateMenuItem(MenuAction::DetachAudio))
        _timelineViewCtrl->detachAudio();
}

void MainWndController::clickMute()
{
    if (validateMenuItem(MenuAction::Mute))
        _timelineViewCtrl->muteClip(muteItemTitle());
}

void MainWndController::clickAdjustSpeed()
{
    performEditClip();
}

void MainWndController::clickAdjustVolume()
{
    performEditClip();
}

void MainWndController::clickEditDuration()
{
    performEditClip();
}

void MainWndController::addResourcesToTimeLine(const CommonResourceList& resources, int trackType)
{
    _timelineViewCtrl->addResources(resources, trackType, 0, -1);
}

void MainWndController::addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random)
{
    const CommonResourceList transitions =
        CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceTypeTransition);
    if (transitions.isEmpty() || (!random && !transition))
        return;
    if (!_timelineViewCtrl->canAddTransitionResource()) {
        TimelineViewController::alertNoClipForTransition();
        return;
    }
    TQCustomUndoManager* undo = commonUndoManager();
    if (undo)
        undo->beginUndoGrouping();
    const ClipList clips = CommonTimeline::defaultCommonTimeline().allClipByTrackType(TrackTypeVideo, 0);
    for (int index = 0; index < clips.size(); ++index) {
        const auto clip = std::dynamic_pointer_cast<VideoClip>(clips[index]);
        if (!clip)
            continue;
        const int64_t before = clip->transitionDuration();
        clip->setTransitionResource(
            random ? transitions[int(QRandomGenerator::global()->bounded(quint32(transitions.size())))] : transition);
        clip->setTransitionDuration(transitionDurationForAll(clips, index, before));
    }
    if (undo)
        undo->endUndoGrouping();
}

// ---- editors ---------------------------------------------------------------------------------

EditorWindows::Request MainWndController::editorRequest() const
{
    EditorWindows::Request request;
    request.host = const_cast<MainWndController*>(this);
    request.mainWindow = _window;
    request.preview = _playerViewCtl;
    request.clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    return request;
}

void MainWndController::performEditClip()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!canOperationTimeline() || !clip)
        return;
    enableMainWindowAction(false);
    if (!openEditor(*clip))
        freeMainWindow();
}

bool MainWndController::openEditor(const CommonClip& clip)
{
    switch (editorKindFor(clip)) {
    case EditorWindows::MediaEdit: return showMediaEditWnd();
    case EditorWindows::Transition: return showTransitionEditAction();
    case EditorWindows::Effect: return showEffectEditAction();
    case EditorWindows::Caption: return showCaptionEditorWindow();
    case EditorWindows::PIP: return showPIPWnd(true);
    default: return false;
    }
}

bool MainWndController::showMediaEditWnd()
{
    QWidget* editor = _editors.open(EditorWindows::MediaEdit, editorRequest());
    if (!editor)
        return false;
    centreOnScreen(*editor, *_window, *_playerViewCtl->transportBar());
    bringToFront(*editor);
    return true;
}

void MainWndController::clipRotateAction()
{
    if (!canOperationTimeline() || !selectedClipIsVideoOrImageClip() || _editors.isVisible(EditorWindows::MediaEdit))
        return;
    enableMainWindowAction(false);
    if (!showMediaEditWnd())
        freeMainWindow();
}

void MainWndController::beginCropEditAction()
{
    if (!canOperationTimeline() || !selectedClipIsVideoOrImageClip())
        return;
    if (runModalEditor(EditorWindows::Crop, editorRequest()) && _editing)
        editDidEnd();
}

void MainWndController::clickPowertoolAction()
{
    if (!canOperationTimeline() || !selectedClipIsVideoOrImageClip())
        return;
    if (runModalEditor(EditorWindows::PowerTool, editorRequest()) && _editing)
        editDidEnd();
}

bool MainWndController::showEffectEditAction()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!clip || clip->clipType() != ClipTypeEffect)
        return false;
    QWidget* editor = _editors.open(EditorWindows::Effect, editorRequest());
    if (!editor)
        return false;
    centreOnScreen(*editor, *_window, *_playerViewCtl->transportBar());
    bringToFront(*editor);
    return true;
}

bool MainWndController::showTransitionEditAction()
{
    const TransitionView* transition = _timelineViewCtrl->focus().foucsTransView();
    if (!transition)
        return false;
    EditorWindows::Request request = editorRequest();
    request.anchor = screenRectOf(*transition);
    QWidget* chooser = _editors.open(EditorWindows::Transition, request);
    if (!chooser)
        return false;
    bringToFront(*chooser);
    return true;
}

bool MainWndController::showPIPWnd(bool motion)
{
    EditorWindows::Request request = editorRequest();
    request.page = motion ? EditorWindows::kPIPMotionPage : EditorWindows::kPIPGreenScreenPage;
    const bool opened = runModalEditor(EditorWindows::PIP, request);
    if (opened && _editing)
        PIPWindowWillClose();
    _editors.release(EditorWindows::PIP);
    return opened;
}

void MainWndController::showPIPWndThenShowGreenScreen()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!canOperationTimeline() || !clip)
        return;
    enableMainWindowAction(false);
    const bool pip = clip->clipType() == ClipTypePIPVideo || clip->clipType() == ClipTypePIPImage;
    if (!pip || !showPIPWnd(false))
        freeMainWindow();
}

bool MainWndController::showCaptionEditorWindow()
{
    QWidget* editor = _editors.open(EditorWindows::Caption, editorRequest());
    if (!editor)
        return false;
    const QRect frame =
        frameKeepingClear(*editor, *_window, _window->frameGeometry().topLeft() + QPoint(0, kCaptionEditorTop),
                          {_playerViewCtl->transportBar(), _window->toolCtrlView()});
    editor->resize(frame.size().shrunkBy(ScreenFitFilter::frameMarginsOf(*editor)));
    editor->move(frame.topLeft());
    bringToFront(*editor);
    _playerViewCtl->setAllowFullScreen(false);
    CommonTimeline::defaultCommonTimeline().setTrackEnable(false, TrackTypeTitle, 0);
    if (_playerViewCtl->player()->isPlay())
        _playerViewCtl->pause();
    _playerViewCtl->player()->update();
    return true;
}

bool MainWndController::runModalEditor(EditorWindows::Kind kind, const EditorWindows::Request& request)
{
    editDidBegin();
    enableMainWindowAction(false);
    _playerViewCtl->disableAudioStream(true);
    _playerViewCtl->player()->setDisableUpdatePlayer(true);
    auto* dialog = qobject_cast<QDialog*>(_editors.open(kind, request));
    if (!dialog) {
        editDidEnd();
        freeMainWindow();
        return false;
    }
    dialog->exec();
    if (_window->isBlocked())
        freeMainWindow();
    return true;
}

void MainWndController::freeMainWindow()
{
    enableMainWindowAction(true);
    _playerViewCtl->disableAudioStream(false);
}

void MainWndController::editDidBegin()
{
    _currentProgress = timelinePosition();
    _editing = true;
}

void MainWndController::editDidEnd()
{
    _editing = false;
    _playerViewCtl->disableAudioStream(false);
    _playerViewCtl->seek(_currentProgress, false);
    _playerUpdateTimer.start();
    _playerViewCtl->updateBtnState();
    QMetaObject::invokeMethod(this, &MainWndController::updateButtonState, Qt::QueuedConnection);
}

void MainWndController::delayEnablePlayerUpdate()
{
    MyPlayer* player = _playerViewCtl->player();
    if (player->disableUpdatePlayer()) {
        player->setDisableUpdatePlayer(false);
        player->update();
    }
}

void MainWndController::someWindowWillClose(const QWidget* window)
{
    // Pop-up menus and tool tips are not windows of their own here.
    if (window && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
        return;
    const EditorWindows::Kind kind = _editors.kindOf(window);
    if (kind == EditorWindows::Caption) {
        _editors.release(kind);
        _playerViewCtl->setAllowFullScreen(true);
    } else if (kind == EditorWindows::MediaEdit) {
        _editors.release(kind);
        _window->show();
    }
    const bool mediaBrowser = window && window == _mediaBrowser->window();
    if (mediaBrowser)
        _mediaBrowser->updateButton();
    if (mediaBrowser || kind == EditorWindows::Caption || kind == EditorWindows::MediaEdit
        || kind == EditorWindows::Effect)
        QMetaObject::invokeMethod(this, &MainWndController::updateButtonState, Qt::QueuedConnection);
    if (window != _window)
        freeMainWindow();
}

void MainWndController::PIPWindowWillClose()
{
    editDidEnd();
    checkIsNeedToAddPIP();
}

void MainWndController::changeCaptionEditorOver()
{
    CommonTimeline::defaultCommonTimeline().setTrackEnable(true, TrackTypeTitle, 0);
    _playerViewCtl->player()->update();
}

// ---- recorders -------------------------------------------------------------------------------

bool MainWndController::runRecorder(EditorWindows::Kind kind)
{
    EditorWindows::Request request = editorRequest();
    request.clip = nullptr;
    auto* dialog = qobject_cast<QDialog*>(_editors.open(kind, request));
    if (!dialog)
        return false;
    centreOn(*dialog, *_window);
    dialog->raise();
    dialog->exec();
    _editors.release(kind);
    return true;
}

void MainWndController::openVideoRecorder()
{
    static_cast<TimelineViewDelegate*>(_timelineViewCtrl)->resetAllFocusClipViews();
    _playerViewCtl->pause();
    _playerViewCtl->updateBtnState();
    runRecorder(EditorWindows::VideoRecorder);
}

// Busy from the first step to the last: the waits below run the event loop, and a second
// command meanwhile would otherwise pass the "no recorder window" test and open another.
void MainWndController::clickAudioRecord()
{
    if (_audioRecordBusy || _editors.window(EditorWindows::AudioRecorder)
        || !_editors.hasMaker(EditorWindows::AudioRecorder))
        return;
    _audioRecordBusy = true;
    _playerViewCtl->pause();
    _playerViewCtl->updateBtnState();
    if (_playerViewCtl->currentPlayResourceType() != kTimelineStreams)
        loadTimelineIntoPreview(timelinePosition());
    CommonTimeline::defaultCommonTimeline().enableSound(false);
    _timelineViewCtrl->playerSync().disableAcceptPlayProcessNotification(true);
    waitPlayerChangeMediaStreams();
    runRecorder(EditorWindows::AudioRecorder);
    CommonTimeline::defaultCommonTimeline().enableSound(true);
    _timelineViewCtrl->playerSync().disableAcceptPlayProcessNotification(false);
    _audioRecordBusy = false;
}

void MainWndController::waitPlayerChangeMediaStreams()
{
    for (int turn = 0; turn < 2; ++turn) {
        QEventLoop loop;
        QTimer::singleShot(kWaitPlayerStreamsMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void MainWndController::finishRecordingVideoToOutputFile(const QString& path)
{
    ConvertedFilesList::add(g_dicPreferences.value(RecordedVideoPlistFilePathKey).toString(), path);
    _mediaResourceDataSource->setRecordResourceFile(path);
    CommonTimeline::defaultCommonTimeline().setDelegate(this);
    CommonTimeline::defaultCommonTimeline().addFilesToFileResourceManager({path});
}

void MainWndController::timelineAddingFilesComplete()
{
    if (CommonTimeline::defaultCommonTimeline().delegate() == this)
        CommonTimeline::defaultCommonTimeline().setDelegate(nullptr);
    QMetaObject::invokeMethod(this, &MainWndController::recordFileAdddComplete, Qt::QueuedConnection);
}

void MainWndController::startAudioRecordingToOutputFile(const QString&)
{
    _timelineViewCtrl->startAudioRecord();
    _playerViewCtl->player()->setAutoSeekTo0(false);
    checkIsNeedToAddPIP();
}

void MainWndController::recordingAudioProgress(qint64 milliseconds, const QString&)
{
    _timelineViewCtrl->audioRecordProcessChanging(milliseconds / 1000.0);
}

void MainWndController::finishRecordingAudioToOutputFile(const QString& path)
{
    _mediaResourceDataSource->setRecordResourceFile({});
    _timelineViewCtrl->audioRecordFinished(path);
    _playerViewCtl->player()->setAutoSeekTo0(true);
}

// ---- the preview's reports -------------------------------------------------------------------

void MainWndController::playerWillStart()
{
    if (!_editors.isVisible(EditorWindows::Caption))
        return;
    CommonTimeline::defaultCommonTimeline().setTrackEnable(true, TrackTypeTitle, 0);
    hideCaptionLineOverlays(_editors.window(EditorWindows::Caption), true);
}

void MainWndController::playerWillPaused()
{
    if (!_editors.isVisible(EditorWindows::Caption))
        return;
    CommonTimeline::defaultCommonTimeline().setTrackEnable(false, TrackTypeTitle, 0);
    hideCaptionLineOverlays(_editors.window(EditorWindows::Caption), false);
    QMetaObject::invokeMethod(_playerViewCtl->player(), &MyPlayer::update, Qt::QueuedConnection);
}

void MainWndController::playerPaused()
{
    updateButtonState();
    checkIsNeedToAddPIP();
}

void MainWndController::playerBackOrNextFrame(bool next)
{
    _timelineViewCtrl->playerSync().playerBackOrNextFrame(next);
}

void MainWndController::PlayerWillEnterFullScreen()
{
    _pipOverlay->setFullMode(true);
}

void MainWndController::playerWillExitFullScreen()
{
    _pipOverlay->setFullMode(false);
}

void MainWndController::mainPlayerDidStop()
{
    playerWillPaused();
}

// ---- the picture-in-picture handles ----------------------------------------------------------

void MainWndController::checkIsNeedToAddPIP()
{
    _pipOverlay->checkIsNeedToAddPIP();
}

void MainWndController::addPIPRotateZoomViewToMainWndPlayer(qint64 position)
{
    _pipOverlay->add(position);
}

void MainWndController::removePIPRotateZoomViewFromMainWndPlayer()
{
    _pipOverlay->remove();
}

void MainWndController::mainWndFrameChanged()
{
    _pipOverlay->playerAreaChanged();
}

// ---- zoom ------------------------------------------------------------------------------------

void MainWndController::changeTimelineScale()
{
    _timelineViewCtrl->setTimelineScaleValue(_window->timelineScaleSlider()->value());
}

void MainWndController::incTimelineScale()
{
    stepTimelineScale(kTimelineScaleStep);
}

void MainWndController::decTimelineScale()
{
    stepTimelineScale(-kTimelineScaleStep);
}

void MainWndController::stepTimelineScale(int step)
{
    _timelineViewCtrl->setTimelineScaleValue(std::clamp(_timelineViewCtrl->timelineScaleValue() + step,
                                                        ScaleAndVernierView::kMinZoom, ScaleAndVernierView::kMaxZoom));
    timelineScaleValueChanged();
}

void MainWndController::timelineScaleValueChanged()
{
    const QSignalBlocker quiet(_window->timelineScaleSlider());
    _window->timelineScaleSlider()->setValue(qRound(_timelineViewCtrl->timelineScaleValue()));
}

// ---- the Tool menu ---------------------------------------------------------------------------

std::shared_ptr<CommonClip> MainWndController::selectedVideoClip() const
{
    return isFocusedVideoOrImageClip() ? CommonTimeline::defaultCommonTimeline().selectedClip() : nullptr;
}

bool MainWndController::selectedClipIsVideoOrImageClip() const
{
    return isFocusedVideoOrImageClip();
}

namespace {

std::shared_ptr<AudioClip> soundOf(const std::shared_ptr<CommonClip>& clip)
{
    const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
    return video ? video->audioClip() : nullptr;
}

}  // namespace

bool MainWndController::validateToolMenuItem(MenuAction action)
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    const bool focused = clip && clip->focus();
    const int type = clip ? clip->clipType() : -1;
    const bool videoHasSound = soundOf(selectedVideoClip()) != nullptr;
    const auto can = [this](EditorWindows::Kind kind) { return _editors.hasMaker(kind); };
    switch (action) {
    case MenuAction::Split: return _timelineViewCtrl->isPermitSplit();
    case MenuAction::Crop: return selectedClipIsVideoOrImageClip() && can(EditorWindows::Crop);
    case MenuAction::Rotate: return selectedClipIsVideoOrImageClip() && can(EditorWindows::MediaEdit);
    case MenuAction::PowerTool: return selectedClipIsVideoOrImageClip() && can(EditorWindows::PowerTool);
    case MenuAction::RecordVideo: return can(EditorWindows::VideoRecorder);
    case MenuAction::RecordVoiceOver: return can(EditorWindows::AudioRecorder);
    case MenuAction::TrimToPlayhead: return _timelineViewCtrl->isPermitTrimToHead();
    case MenuAction::DetachAudio:
    case MenuAction::Mute: return videoHasSound;
    case MenuAction::AdjustSpeed:
        return focused && (type == ClipTypeVideo || isSoundClipType(type)) && can(EditorWindows::MediaEdit);
    case MenuAction::AdjustVolume:
        return ((focused && isSoundClipType(type)) || videoHasSound) && can(EditorWindows::MediaEdit);
    case MenuAction::EditDuration: return clip && (!focused || type == ClipTypeImage) && can(editorKindFor(*clip));
    default: return false;
    }
}

bool MainWndController::selectedVideoSoundIsSilent() const
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    const std::shared_ptr<AudioClip> sound = clip && clip->clipType() == ClipTypeVideo ? soundOf(clip) : nullptr;
    return sound && sound->getAudioVolume() < 1;
}

QString MainWndController::muteItemTitle() const
{
    return platform::LocalizedString(selectedVideoSoundIsSilent() ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

void MainWndController::toolMenuNeedsUpdate(QMenu* menu)
{
    QAction* mute = _mainMenu->action(MenuAction::Mute);
    if (mute && menu->actions().contains(mute))
        mute->setText(platform::LocalizedString(selectedVideoSoundIsSilent() ? QStringLiteral("Un&mute")
                                                                             : QStringLiteral("&Mute")));
}
