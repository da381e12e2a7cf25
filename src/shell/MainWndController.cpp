// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWndController.h"

#include "library/ResourceViewController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/clips/AudioClip.h"
#include "model/clips/CommonClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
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
#include "shell/PIPOverlayHost.h"
#include "shell/PreviewForTimeline.h"
#include "shell/WindowWillCloseFilter.h"
#include "timeline/ClipView.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/DisableMouseActionView.h"
#include "toolkit/EditMenu.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQCustomSliderCell.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// Joins the main window's parts and carries events between them. One shared instance, made on
// first use, builds the window, its hosts, the documents and the menu in setUp and takes them down
// in its destructor. In between, clicks and menu items go to the timeline or to a host, and
// handlers registered through observe run on the main thread to bring model and player changes
// back into the views. A project edit arrives in projectChanged, a new or opened project in
// documentReplaced, and both weigh the buttons again. Menu items, undo and redo first ask
// canOperationTimeline whether the window may be worked on.
MainWndController* g_sharedController = nullptr;

bool hasTimelineLength()
{
    return CommonTimeline::defaultCommonTimeline().timelineLength() > 0;
}

// Edit's items that are the timeline's commands.
constexpr std::pair<MenuAction, TimelineView::EditCommand> kEditCommands[] = {
    {MenuAction::Cut, TimelineView::EditCommand::Cut},
    {MenuAction::Copy, TimelineView::EditCommand::Copy},
    {MenuAction::Paste, TimelineView::EditCommand::Paste},
    {MenuAction::Delete, TimelineView::EditCommand::Delete},
    {MenuAction::SelectAll, TimelineView::EditCommand::SelectAll},
};

bool isSoundClipType(ClipType type)
{
    return type == ClipType::Audio || type == ClipType::Record || type == ClipType::Music;
}

}  // namespace

MainWndController& MainWndController::shareMainWndController()
{
    if (!g_sharedController) {
        // The pointer is set before setUp runs, so a call of this method from within the set-up
        // finds this instance and does not start a second one.
        g_sharedController = new MainWndController();
        g_sharedController->setUp();
    }
    return *g_sharedController;
}

void MainWndController::releaseShareMainWndController()
{
    // The pointer is cleared only after the destructor has finished, so hasShareMainWndController
    // still answers true during the teardown. Deleting null does nothing, which makes a second
    // release harmless.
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
    // Goes first, so that notifications posted while the parts are taken down, or by the clearing
    // of the model at the end, no longer call this object's handlers.
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    _window->playerView()->removeEventFilter(this);
    // The recorders were handed the library, the preview and the overlay, so they go before those
    // three.
    _recorders.reset();
    // The timeline view lives until the window is deleted and would outlast its delegates. For
    // that reason each delegate pointer is cleared just before the host behind it is destroyed;
    // the same pairing follows for the overlay and the library.
    _timelineViewCtrl->setClipEditorDelegate(nullptr);
    _clipEditors.reset();
    _timelineViewCtrl->setPIPHandlesDelegate(nullptr);
    _pipOverlay.reset();
    _timelineViewCtrl->setDelegate(nullptr);
    // Drops the timeline's pointer to _timelinePreview, which this controller owns.
    _timelineViewCtrl->setPlayerCtrl(nullptr);
    _preview.reset();
    _mediaBrowserWndCtl.reset();
    _timelineViewCtrl->setLibraryDelegate(nullptr);
    _library.reset();
    // Deletes the player and timeline views along with the window, as they are its child widgets.
    // _playerViewCtl and _timelineViewCtrl must not be used after this line.
    _window.reset();
    // The model is cleared once no view is left to show it, and the undo manager, which setUp made
    // first, is released last.
    CommonTimeline::defaultCommonTimeline().clearTimeline(g_projectType);
    releaseCommonUndoManager();
}

// The window's set-up, in the order the pieces depend on each other: the undo manager first,
// the areas and their contents, the controls' pictures and states, then the observers.
void MainWndController::setUp()
{
    renewCommonUndoManager();
    _window = std::make_unique<MainWindow>();
    _playerViewCtl = new PlayerViewController(_window->playerView());
    _window->playerView()->layout()->addWidget(_playerViewCtl);
    _preview = std::make_unique<PreviewHost>(*_window, *_playerViewCtl, _editors, *this);
    buildTimeline();
    _pipOverlay = std::make_unique<PIPOverlayHost>(*_playerViewCtl, *_timelineViewCtrl, *this);
    _timelineViewCtrl->setPIPHandlesDelegate(_pipOverlay.get());
    _mediaBrowser = new MediaBrowserHost(_window.get(), _window->mediabrowserButton(), this);
    _clipEditors = std::make_unique<ClipEditorHost>(ClipEditorHost::Parts{.window = *_window,
                                                                          .state = *this,
                                                                          .editors = _editors,
                                                                          .player = *_playerViewCtl,
                                                                          .timeline = *_timelineViewCtrl,
                                                                          .preview = *_preview,
                                                                          .mediaBrowser = *_mediaBrowser,
                                                                          .pipOverlay = *_pipOverlay});
    _timelineViewCtrl->setClipEditorDelegate(_clipEditors.get());
    // The steps registered here use _library, which is made further down. They are only stored at
    // this point and must not run before the set-up has finished.
    buildDocuments();
    updateTimelineLengthLabel(0);
    _mediaBrowserWndCtl = std::make_unique<MediaBrowserWndController>(_window.get());
    _mediaBrowserWndCtl->setDelegate(this);
    _mediaBrowser->setWindow(_mediaBrowserWndCtl.get());
    // The preview was made before these four, and the clip editors needed it for their own
    // construction, so it can only get its references to them now.
    _preview->setNeighbours({.timeline = *_timelineViewCtrl,
                             .clipEditors = *_clipEditors,
                             .pipOverlay = *_pipOverlay,
                             .mediaBrowser = *_mediaBrowserWndCtl});
    _library = std::make_unique<LibraryHost>(*_window, *_playerViewCtl, *this, *_preview);
    _timelineViewCtrl->setLibraryDelegate(_library.get());
    _recorders = std::make_unique<RecorderHost>(RecorderHost::Parts{.window = *_window,
                                                                    .editors = _editors,
                                                                    .player = *_playerViewCtl,
                                                                    .timeline = *_timelineViewCtrl,
                                                                    .preview = *_preview,
                                                                    .library = *_library,
                                                                    .pipOverlay = *_pipOverlay});
    // Comes before updateButtonState, which sets the enabled states of the controls dressed here.
    _window->initMainWndControlsImage();
    connectControls();
    updateButtonState();
    addObservers();
    // What the set-up registered is no step of the user's.
    commonUndoManager()->removeAllActions();
    // Covers for the three areas, kept hidden until enableMainWindowAction(false) lays them over
    // the areas to hold off the mouse.
    _resListDisableView = new DisableMouseActionView(_window->resourceView());
    _timelineDisableView = new DisableMouseActionView(_window->toolAndTimelineBKView());
    _playerDisableView = new DisableMouseActionView(_window->playerView());
    for (DisableMouseActionView* overlay : {_resListDisableView, _timelineDisableView, _playerDisableView})
        overlay->hide();
    // While this is false, blocking the window leaves the preview uncovered.
    _needUnablePlayer = false;
}

void MainWndController::buildTimeline()
{
    _timelinePreview = std::make_unique<PreviewForTimeline>(*_playerViewCtl);
    // A child of the timeline area, so the window deletes it; the controller keeps a plain pointer
    // that is valid as long as the window is.
    _timelineViewCtrl = new TimelineViewController(_window->timelineView());
    _timelineViewCtrl->setPlayerCtrl(_timelinePreview.get());
    _timelineViewCtrl->setDelegate(this);
    _window->timelineView()->layout()->addWidget(_timelineViewCtrl);
}

void MainWndController::connectControls()
{
    for (int index = 0; index < MainWindow::CategoryCount; ++index) {
        const auto category = MainWindow::Category(index);
        ImageButton* button = _window->resourceButton(category);
        // The button and category are captured by value because the loop variables are gone by the
        // time of a click, while _library is looked up at the click itself.
        connect(button, &QAbstractButton::clicked, this,
                [this, button, category] { _library->clickResource(category, button); });
    }
    connect(_window->mediabrowserButton(), &QAbstractButton::clicked, this, [this] { _mediaBrowser->toggle(); });
    connectToolButtons();
    connect(_window.get(), &MainWindow::willMinimize, _mediaBrowser, &MediaBrowserHost::mainWindowWillMinimize);
    _closeFilter = new WindowWillCloseFilter(this);
    // Installed on the application, so the filter sees the events of every window and not just
    // this one's. Its notification reaches the clip editors through addObservers.
    qApp->installEventFilter(_closeFilter);
    connectMenu();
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
        {MenuAction::Split, &MainWndController::clickTrimAction},
        {MenuAction::TrimToPlayhead, &MainWndController::clickTrimToHead},
        {MenuAction::DetachAudio, &MainWndController::clickDetachAudio},
        {MenuAction::Mute, &MainWndController::clickMute},
    };
    // Naming this controller as the responder makes the menu ask validateMenuItem about the item.
    // An action registered here therefore needs an answer there or in validateToolMenuItem, or the
    // default case keeps it disabled. The method pointer is copied into the lambda, as the table
    // ends with this method.
    for (const auto& [menuAction, perform] : kWindowItems)
        _mainMenu->setTarget(menuAction, this, [this, perform = perform] { (this->*perform)(); });
    // The items the hosts run; speed, volume and duration open the selection's editor.
    const std::pair<MenuAction, std::function<void()>> hostItems[] = {
        {MenuAction::MediaBrowser, [this] { _mediaBrowser->toggle(); }},
        {MenuAction::AdjustSpeed, [this] { _clipEditors->performEditClip(); }},
        {MenuAction::AdjustVolume, [this] { _clipEditors->performEditClip(); }},
        {MenuAction::EditDuration, [this] { _clipEditors->performEditClip(); }},
        {MenuAction::Crop, [this] { _clipEditors->beginCropEditAction(); }},
        {MenuAction::Rotate, [this] { _clipEditors->clipRotateAction(); }},
        {MenuAction::PowerTool, [this] { _clipEditors->clickPowertoolAction(); }},
        {MenuAction::RecordVideo, [this] { _recorders->openVideoRecorder(); }},
        {MenuAction::RecordVoiceOver, [this] { _recorders->clickAudioRecord(); }},
    };
    // The callbacks hold only the controller and look up their host when they run.
    for (const auto& [menuAction, perform] : hostItems)
        _mainMenu->setTarget(menuAction, this, perform);
    // These items share kEditCommands with validateMenuItem, so the command that runs is the one
    // whose permission was asked.
    for (const auto& [menuAction, command] : kEditCommands)
        _mainMenu->setTarget(menuAction, this,
                             [this, command = command] { _timelineViewCtrl->timelineView()->runEditCommand(command); });
}

// Registers the handler with this controller as its owner, which is what lets the destructor
// remove all such observers in one call. The returned id serves to remove a single one earlier, as
// the player position observer does.
platform::NotificationCenter::ObserverId MainWndController::observe(
    const QString& name, const QVariant& sender, std::function<void(const platform::Notification&)> handler)
{
    return platform::NotificationCenter::defaultCenter().addObserver(
        name, sender,
        [this, handler = std::move(handler)](const platform::Notification& notification) {
            // The work may run after this call has returned, so the lambda keeps its own copies of
            // the handler and the notification.
            onMainThread([handler, notification] { handler(notification); });
        },
        this);
}

// On the main thread the work runs at once and is finished on return; from another thread it is
// queued and the caller does not wait. Queued work is dropped if the controller is deleted before
// its turn.
void MainWndController::onMainThread(const std::function<void()>& work)
{
    if (platform::isMainThread())
        work();
    else
        QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
}

void MainWndController::addObservers()
{
    observe(notice::ProjectContentDidChanged, [this](const ProjectEdited& change) { projectChanged(change); });
    // The media browser answers from its own threads: stored at once, under the lock.
    notice::AllowMediaBrowserUseCodec.observe(
        {}, [this](const CodecAnswer& answer) { _codecPermissions.takeAnswer(answer); }, this);
    observe(notice::ResourceDidSelectedToPlay,
            [this](const ResourceToPlay& choice) { _preview->resourceSelectDidChanged(choice); });
    // The main player's audio stream is disabled while the media browser has something loaded, and
    // enabled again when it has not.
    observe(notice::MediaBrowserPlayerStateChanged,
            [this](const MediaBrowserPlayerState& state) { _playerViewCtl->disableAudioStream(state.loaded); });
    addPlayerProgressChangedNotification();
    // A project opened before the resource library had started shows its media once it has.
    observe(NLEResourceLibInitFinishNotification, {},
            [this](const platform::Notification&) { _library->reloadShownResourcePage(); });
    observe(PlayerUpdateNotification, {},
            [this](const platform::Notification&) { _playerViewCtl->player()->update(); });
    // Takes closes from any window; the notification carries the window as an untyped pointer,
    // which is cast back here for the clip editors to compare or use.
    observe(WindowWillCloseFilter::WindowWillCloseNotification, {}, [this](const platform::Notification& notification) {
        _clipEditors->someWindowWillClose(static_cast<const QWidget*>(notification.object.value<const void*>()));
    });
    // Limited to this player as the sender, so that another player's stop is not taken for the end
    // of the main preview.
    observe(kPlayerDidStopKey, platform::notificationObject(_playerViewCtl->player()),
            [this](const platform::Notification&) { _preview->mainPlayerDidStop(); });
    _window->playerView()->installEventFilter(this);
}

bool MainWndController::eventFilter(QObject* watched, QEvent* event)
{
    // The preview area's new size reaches the preview's own views within the same layout pass:
    // the overlay follows on the next turn of the event loop.
    if (watched == _window->playerView() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { _pipOverlay->playerAreaChanged(); }, Qt::QueuedConnection);
    // The base class answers false, so the resize goes on to the area itself; this filter only
    // watches.
    return QObject::eventFilter(watched, event);
}

void MainWndController::connectToolButtons()
{
    // Each connection has the controller as its context and so ends with it, even if the button
    // lives on.
    const auto click = [this](QAbstractButton* button, const std::function<void()>& action) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    click(_window->deleteButton(), [this] { clickDeleteAction(); });
    click(_window->trimButton(), [this] { clickTrimAction(); });
    click(_window->cropButton(), [this] { _clipEditors->beginCropEditAction(); });
    click(_window->rotateButton(), [this] { _clipEditors->clipRotateAction(); });
    click(_window->powertoolButton(), [this] { _clipEditors->clickPowertoolAction(); });
    click(_window->editButton(), [this] { _clipEditors->performEditClip(); });
    click(_window->videoRecordButton(), [this] { _recorders->openVideoRecorder(); });
    click(_window->audioRecordButton(), [this] { _recorders->clickAudioRecord(); });
    click(_window->incTimelineScaleButton(), [this] { incTimelineScale(); });
    click(_window->decTimelineScaleButton(), [this] { decTimelineScale(); });
    TQCustomSliderCell* slider = _window->timelineScaleSlider();
    // The range comes before the value, because a slider forces a value into the range it has at
    // that moment.
    slider->setRange(int(ScaleAndVernierView::kMinZoom), int(ScaleAndVernierView::kMaxZoom));
    slider->setPageStep(kTimelineScaleStep);
    slider->setValue(int(_timelineViewCtrl->timelineScaleValue()));
    // Connected after the first value is set, so that setting it does not write a rounded scale
    // back to the timeline.
    connect(slider, &QSlider::valueChanged, this, &MainWndController::changeTimelineScale);
}

void MainWndController::addingFileToTimelineFinished()
{
    // Queued, so the library reacts on the next turn of the event loop, after the timeline's call
    // into this method has returned.
    QMetaObject::invokeMethod(
        this, [this] { _library->recordFileAdddComplete(); }, Qt::QueuedConnection);
}

// ---- window state ----------------------------------------------------------------------------

bool MainWndController::canOperationTimeline()
{
    // Counts the visible windows that matter and requires the main window to be the only one. With
    // a dialog open beside it the count is 2 and the answer is false; with the main window hidden
    // and only a dialog shown the count is 1, but the main window is not in it, so the answer is
    // false again.
    int counted = 0;
    bool mainWindowCounted = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isWindow() || !window->isVisible() || window == _mediaBrowser->window())
            continue;
        // Menus and tool tips are windows of their own to Qt. If they counted, opening a menu
        // would make each item in it invalid.
        if (EditMenu::isEditMenu(window) || qobject_cast<QMenu*>(window) || window->windowType() == Qt::ToolTip)
            continue;
        ++counted;
        mainWindowCounted = mainWindowCounted || window == _window.get();
    }
    return counted == 1 && mainWindowCounted;
}

// Null while another window keeps this one from being worked on, so undo and redo, which go
// through here, do nothing then.
TQCustomUndoManager* MainWndController::windowWillReturnUndoManager()
{
    return canOperationTimeline() ? commonUndoManager() : nullptr;
}

bool MainWndController::validateMenuItem(MenuAction action)
{
    // Applies to each action, Open and MediaBrowser included: none of them is available while a
    // dialog is up.
    if (!canOperationTimeline())
        return false;
    for (const auto& [editAction, command] : kEditCommands)
        if (action == editAction) {
            const TimelineView* timelineView = _timelineViewCtrl->timelineView();
            // The timeline view decides about its own edit commands, so the menu follows the same
            // rule as the view.
            return timelineView->validateUserInterfaceItem(timelineView->editAction(command));
        }
    TQCustomUndoManager* manager = commonUndoManager();
    switch (action) {
    case MenuAction::Open:
    case MenuAction::MediaBrowser: return true;
    case MenuAction::Save: return _window->isWindowModified();
    // An unmodified project can still be saved under another name once it has a file; a new and
    // untouched one cannot.
    case MenuAction::SaveAs: return _window->isWindowModified() || !_documents->document().projectPath().isEmpty();
    case MenuAction::Undo: return manager && manager->canUndo();
    case MenuAction::Redo: return manager && manager->canRedo();
    default: return validateToolMenuItem(action);
    }
}

void MainWndController::addFilesToTimeline(const QStringList& files)
{
    _timelineViewCtrl->addFiles(files, {TrackType::Video, 0}, TimelineViewDelegate::kAtPlayhead);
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
    // Once the application is set to quit after the save, the buttons keep the states they have.
    // The question goes to _documents, so this method must not be called before buildDocuments.
    if (quitAppAfterSaveProject())
        return;
    const bool videoOrImage = ClipEditorHost::selectedClipIsVideoOrImage();
    _window->deleteButton()->setEnabled(_timelineViewCtrl->isPermitDelete());
    _window->trimButton()->setEnabled(_timelineViewCtrl->isPermitSplit());
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    // A tool needs both a fitting selection and a registered maker for its window in _editors;
    // without the maker the button stays off whatever is selected.
    _window->cropButton()->setEnabled(videoOrImage && _editors.hasMaker(EditorWindows::Crop));
    _window->rotateButton()->setEnabled(videoOrImage && _editors.hasMaker(EditorWindows::MediaEdit));
    _window->powertoolButton()->setEnabled(videoOrImage && _editors.hasMaker(EditorWindows::PowerTool));
    // The test for a selected clip comes first because editorKindFor is given the clip itself and
    // there may be none.
    _window->editButton()->setEnabled(clip && _editors.hasMaker(ClipEditorHost::editorKindFor(*clip)));
    _window->videoRecordButton()->setEnabled(_editors.hasMaker(EditorWindows::VideoRecorder));
    _window->audioRecordButton()->setEnabled(_editors.hasMaker(EditorWindows::AudioRecorder));
    // A blocked window keeps its export button off until it is given back.
    _window->exportButton()->setEnabled(hasTimelineLength() && !_window->isBlocked());
}

// Formats hours, minutes, seconds and a last field in steps of 40 ms, which runs from 0 to 24.
// 3725.48 seconds are 3725480 ms and give 01:02:05:12, as 480 / 40 is 12. Hours are not wrapped,
// so 100 or more simply take three digits.
QString MainWndController::totalTimeText(double seconds)
{
    // Rounded, not cut, so that a value stored as slightly less than a whole millisecond does not
    // show one step too low.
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
    // The timeline reports milliseconds, the label takes seconds.
    updateTimelineLengthLabel(length / 1000.0);
}

// Blocks are not counted: repeated calls with false add nothing, and a single call with true frees
// the window however many blocks came before.
void MainWndController::enableMainWindowAction(bool enable)
{
    // One hold lasts for the whole blocked time. Without the test below, a repeated block would
    // destroy the existing hold and make another. On enabling it is released first, before the
    // covers go.
    if (enable)
        _blockedReloadHold.reset();
    else if (!_blockedReloadHold)
        _blockedReloadHold.emplace();
    if (!enable) {
        const auto cover = [](DisableMouseActionView* overlay, QWidget* area) {
            // An overlay that already lies over its area is left alone, which keeps repeated
            // blocks from laying it again.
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
        // Export comes back only when there is something on the timeline, the same rule
        // updateButtonState applies.
        _window->exportButton()->setEnabled(hasTimelineLength());
    }
    // From here the window itself refuses closing and minimising, and updateButtonState keeps the
    // export button off.
    _window->setBlocked(!enable);
}

// ---- observers -------------------------------------------------------------------------------

void MainWndController::projectChanged(const ProjectEdited& change)
{
    // The player makes the edited picture on its own thread while the timeline's views are set
    // up; the model laid its clips out when it changed them.
    _playerViewCtl->player()->update();
    // The views are rebuilt before the button states below are worked out, since those ask the
    // timeline what it permits.
    _timelineViewCtrl->reloadDataFromTimeline();
    const bool hasLength = hasTimelineLength();
    // An emptied timeline counts as unmodified even after an edit, so Save is not offered for it.
    // The document takes over this same answer two lines below.
    _window->setWindowModified(hasLength && change.edited);
    _playerViewCtl->updateBtnState();
    _documents->document().setEdited(_window->isWindowModified());
    updateButtonState();
    updateTimelineLengthLabel(CommonTimeline::defaultCommonTimeline().timelineLength() / 1000.0);
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    const bool pipSelected = clip && (clip->clipType() == ClipType::PIPVideo || clip->clipType() == ClipType::PIPImage);
    // The handles on the preview need both an existing overlay and a selected picture-in-picture
    // clip; in any other case they are taken off, which also clears them after a change of
    // selection.
    if (_pipOverlay->overlay() && pipSelected)
        _pipOverlay->addPIPRotateZoomViewToMainWndPlayer(_timelineViewCtrl->playerSync().currentVernierTime());
    else
        _pipOverlay->removePIPRotateZoomViewFromMainWndPlayer();
}

void MainWndController::addPlayerProgressChangedNotification()
{
    // Zero means not registered. The test keeps a second call from adding another observer, which
    // would deliver each position twice; documentReplaced relies on this, as it calls here whether
    // or not the observer was removed.
    if (_playerPositionObserver == 0)
        _playerPositionObserver = observe(notice::PlayerPosDidChanged, [this](const PlayerPosition& position) {
            _preview->playerProgressTimeDidChanged(position);
        });
    _timelineViewCtrl->playerSync().addPlayerProgressChangedNotification();
}

void MainWndController::removePlayerProgressChangedNotification()
{
    platform::NotificationCenter::defaultCenter().removeObserver(_playerPositionObserver);
    // Back to zero, so that the next addPlayerProgressChangedNotification registers again.
    _playerPositionObserver = 0;
    _timelineViewCtrl->playerSync().removePlayerProgressChangedNotification();
}

// ---- the project document -------------------------------------------------------------------

void MainWndController::buildDocuments()
{
    DocumentSheets::WindowSteps steps;
    // Before a project is opened the window stops following the player, so no position of the old
    // project reaches the views while the model is replaced. documentReplaced takes up following
    // again.
    steps.willOpen = [this] {
        removePlayerProgressChangedNotification();
        _playerViewCtl->stop(nullptr);
    };
    steps.documentReplaced = [this] { documentReplaced(); };
    steps.closeWindow = [this] { closeDocumentWindow(); };
    // Carries the answer to a request to quit. A yes first cancels the player's resources; then
    // the stored reply handler gets the answer, if there is one.
    steps.replyToApplicationShouldTerminate = [this](bool terminate) {
        if (terminate)
            _playerViewCtl->cancelPlayerResource();
        // Without a handler a yes quits on the next turn of the event loop, after the caller has
        // returned, and a no needs nothing further.
        if (_terminateReply)
            _terminateReply(terminate);
        else if (terminate)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    _documents = new DocumentSheets(_window.get(), CommonTimeline::defaultCommonTimeline(), std::move(steps), this);
    _documents->document().updateWindowTitle();
    // This is what closeEvent asks, so closing the window by any route goes through the document's
    // own decision.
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
    // Registered before the player is stopped and loaded, so that the positions which follow
    // already reach the preview and the timeline.
    addPlayerProgressChangedNotification();
    _playerViewCtl->stop(nullptr);
    // The player builds the project's graph on its own thread while the views are made.
    _playerViewCtl->loadPlayerResourceNow(PlayerViewController::getPlayResourceFromTimeline(),
                                          {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
    // The load changed the model behind the sheet, with the reload gate closed.
    _timelineViewCtrl->needReloadTimelineEx();
    // The page shown still lists the previous project's resources until it is rebuilt from the
    // model.
    _library->reloadShownResourcePage();
    _playerViewCtl->updatePlayViewFrame();
    _library->removeResourceSelectedState();
    updateButtonState();
    updateTimelineLengthLabel(CommonTimeline::defaultCommonTimeline().timelineLength() / 1000.0);
}

void MainWndController::closeDocumentWindow()
{
    _playerViewCtl->stop(nullptr);
    _preview->loadTimelineIntoPreview(0);
    // The modified mark goes before the close, as the project is being given up.
    _window->setWindowModified(false);
    updateTimelineLengthLabel(0);
    // Passes through closeEvent like a close by the user, so a blocked window or a refusing guard
    // still keeps it open.
    _window->close();
}

// ---- teardown and re-entry -------------------------------------------------------------------

void MainWndController::clearPlayer()
{
    // The preview returns to the timeline before the library's preview player is cleared, so it is
    // not left showing a player that has just been emptied.
    _preview->showTimeline();
    ResourceListPreviewPlayerViewController::controller().clearPlayer();
}

void MainWndController::clearAllResouseWhenExit()
{
    _library->clearAllResouces();
    CommonTimeline::defaultCommonTimeline().deleteResourcesFromResourceManager(
        CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Video), false);
}

void MainWndController::mainWndDidClosed()
{
    if (_playerViewCtl->player()->isPlay())
        _playerViewCtl->play(nullptr);
    _mediaBrowser->close();
    CommonTimeline::defaultCommonTimeline().clearTimeline(g_projectType);
    // The timeline's views are rebuilt after the model has been cleared, so that they do not keep
    // clips that are gone.
    _timelineViewCtrl->needReloadTimelineEx();
}

void MainWndController::showMainWndAfterStartWndClosed()
{
    // The preview and the library page are filled before the window is shown, so it does not
    // appear empty first.
    _preview->loadTimelineIntoPreview(0);
    _preview->updatePlayerViewFrame();
    _library->showMediaResource();
    // The first show also restores the remembered place, through MainWindow::setVisible.
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void MainWndController::showMainWndAfterExportWndClosed()
{
    // Unlike the return from the start window, this does not load the timeline again; it only goes
    // back to the start without playing.
    _playerViewCtl->seek(0, false);
    _preview->updatePlayerViewFrame();
    _library->removeResourceSelectedState();
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void MainWndController::willEnterExportWnd()
{
    // Puts the timeline back into the preview at its own position, in case a resource from the
    // library was being shown there.
    _preview->loadTimelineIntoPreview(_preview->timelinePosition());
    _playerViewCtl->player()->update();
    _library->removeResourceSelectedState();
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
    // Asks the whole menu check, so this also does nothing while another window is open; the split
    // and trim commands above ask only the timeline's permission.
    if (validateMenuItem(MenuAction::DetachAudio))
        _timelineViewCtrl->detachAudio();
}

void MainWndController::clickMute()
{
    if (validateMenuItem(MenuAction::Mute))
        _timelineViewCtrl->muteClip(muteItemAction());
}

void MainWndController::addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType)
{
    _timelineViewCtrl->addResources(resources, {trackType, 0}, TimelineViewDelegate::kAtPlayhead);
}

void MainWndController::addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random)
{
    _timelineViewCtrl->addTransitionApplyToAll(transition, random);
}

// ---- zoom ------------------------------------------------------------------------------------

void MainWndController::changeTimelineScale()
{
    // The path from slider to timeline. The opposite way is timelineScaleValueChanged, which keeps
    // the slider quiet so that the two do not call each other in a circle.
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
    // Held within the zoom range, so a step near either end stops at the limit and does not
    // overshoot.
    _timelineViewCtrl->setTimelineScaleValue(std::clamp(_timelineViewCtrl->timelineScaleValue() + step,
                                                        ScaleAndVernierView::kMinZoom, ScaleAndVernierView::kMaxZoom));
    // The slider has to be brought along here, since the scale was changed without it.
    timelineScaleValueChanged();
}

void MainWndController::timelineScaleValueChanged()
{
    // The slider holds whole numbers only. If its signal were let through, changeTimelineScale
    // would write the rounded value back, and a scale ending in .4 would lose that part.
    const QSignalBlocker quiet(_window->timelineScaleSlider());
    _window->timelineScaleSlider()->setValue(qRound(_timelineViewCtrl->timelineScaleValue()));
}

// ---- the Tool menu ---------------------------------------------------------------------------

std::shared_ptr<CommonClip> MainWndController::selectedVideoClip() const
{
    // Null when nothing is selected or the selection is no video or image, so callers can pass the
    // result straight to soundOf.
    return ClipEditorHost::selectedClipIsVideoOrImage() ? CommonTimeline::defaultCommonTimeline().selectedClip()
                                                        : nullptr;
}

namespace {

// Null for no clip, for a clip that is not a VideoClip and for a video without sound; the cast
// takes null and returns null.
std::shared_ptr<AudioClip> soundOf(const std::shared_ptr<CommonClip>& clip)
{
    const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
    return video ? video->audioClip() : nullptr;
}

}  // namespace

// Reached from validateMenuItem after its window check, so only the selection, the timeline's
// permissions and the registered editors are weighed here.
bool MainWndController::validateToolMenuItem(MenuAction action)
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    // Being selected and having the focus are separate conditions: a clip can be the selected one
    // while focus() is false, and EditDuration below treats the two cases differently.
    const bool focused = clip && clip->focus();
    // Read only with a focused clip (or, for EditDuration, with a clip).
    const ClipType type = clip ? clip->clipType() : ClipType::Video;
    const bool videoHasSound = soundOf(selectedVideoClip()) != nullptr;
    const auto can = [this](EditorWindows::Kind kind) { return _editors.hasMaker(kind); };
    switch (action) {
    case MenuAction::Split: return _timelineViewCtrl->isPermitSplit();
    case MenuAction::Crop: return ClipEditorHost::selectedClipIsVideoOrImage() && can(EditorWindows::Crop);
    case MenuAction::Rotate: return ClipEditorHost::selectedClipIsVideoOrImage() && can(EditorWindows::MediaEdit);
    case MenuAction::PowerTool: return ClipEditorHost::selectedClipIsVideoOrImage() && can(EditorWindows::PowerTool);
    case MenuAction::RecordVideo: return can(EditorWindows::VideoRecorder);
    case MenuAction::RecordVoiceOver: return can(EditorWindows::AudioRecorder);
    case MenuAction::TrimToPlayhead: return _timelineViewCtrl->isPermitTrimToHead();
    case MenuAction::DetachAudio:
    // Both act on a video's own sound, so a selected audio clip does not enable them, and they
    // need no editor window.
    case MenuAction::Mute: return videoHasSound;
    case MenuAction::AdjustSpeed:
        return focused && (type == ClipType::Video || isSoundClipType(type)) && can(EditorWindows::MediaEdit);
    case MenuAction::AdjustVolume:
        // Two ways lead here: a focused sound clip, or a selected video that has sound, for which
        // the focus does not matter. Either way the media editor must be available.
        return ((focused && isSoundClipType(type)) || videoHasSound) && can(EditorWindows::MediaEdit);
    case MenuAction::EditDuration:
        // A clip without the focus passes whatever its type, one with the focus only if it is an
        // image. So a focused video is turned down, while the same video without the focus is
        // allowed if its editor exists.
        return clip && (!focused || type == ClipType::Image) && can(ClipEditorHost::editorKindFor(*clip));
    default: return false;
    }
}

bool MainWndController::selectedVideoSoundIsSilent() const
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    // Only the type Video is looked at; for any other clip, or none, the sound is null, the answer
    // is false and the item reads Mute.
    const std::shared_ptr<AudioClip> sound = clip && clip->clipType() == ClipType::Video ? soundOf(clip) : nullptr;
    // Anything below 1 counts as silent, so the volume does not have to be exactly zero for the
    // item to offer unmuting.
    return sound && sound->getAudioVolume() < 1;
}

MuteAction MainWndController::muteItemAction() const
{
    return selectedVideoSoundIsSilent() ? MuteAction::Unmute : MuteAction::Mute;
}

// Retitles the mute item just before its menu opens, so the title fits the clip selected at that
// moment.
void MainWndController::toolMenuNeedsUpdate(QMenu* menu)
{
    QAction* mute = _mainMenu->action(MenuAction::Mute);
    // The item may have been removed, and the call may concern a different menu; in both cases
    // there is nothing to retitle. The marker in the title keeps M as the access key in both
    // wordings of the key text.
    if (mute && menu->actions().contains(mute))
        mute->setText(platform::LocalizedString(muteItemAction() == MuteAction::Unmute ? QStringLiteral("Un&mute")
                                                                                       : QStringLiteral("&Mute")));
}
