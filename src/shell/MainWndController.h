// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceViewControllerDelegate.h"
#include "model/project/CommonTimelineDelegate.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "library/MediaBrowserWndController.h"
#include "player/PlayerViewControllerDelegate.h"
#include "shell/CodecPermissions.h"
#include "shell/EditorWindows.h"
#include "shell/MainWindow.h"
#include "shell/MenuResponder.h"
#include "timeline/TimelineViewControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class CommonClip;
class DisableMouseActionView;
class DocumentSheets;
class MainMenu;
class PlayerViewController;
class MediaBrowserHost;
class CategoryResourceViewDateSource;
class MediaResourceViewDateSource;
class PIPOverlayHost;
class PreviewForTimeline;
class QAbstractButton;
class QAction;
class QMenu;
class ResourceViewController;
class TQCustomUndoManager;
class TimelineViewController;
class WindowWillCloseFilter;

// The single main window of the application and what keeps it in step with the model: the
// library's category pages, the preview, the timeline, the edited mark, the time display and
// total time, which tool buttons may be used, the media browser window it hosts, and the
// overlays that block it while another window works modally. It is the delegate of the
// preview, the timeline and the library. Main thread only; notices posted on other threads are
// handled on the main thread (the codec permissions are stored at once, under their lock).
class MainWndController : public QObject,
                          public PlayerViewControllerDelegate,
                          public TimelineViewControllerDelegate,
                          public ResourceViewControllerDelegate,
                          public MediaBrowserWndDelegate,
                          public MenuResponder,
                          public CommonTimelineDelegate {
    Q_OBJECT
public:
    // The controller, made with its window on first use; released by
    // releaseShareMainWndController (tests make and release one per test).
    static MainWndController& shareMainWndController();
    static void releaseShareMainWndController();
    static bool hasShareMainWndController();

    MainWindow* window() const { return _window; }
    PlayerViewController* playerViewController() const { return _playerViewCtl; }
    TimelineViewController* timelineViewController() const { return _timelineViewCtrl; }
    ResourceViewController* resourceViewController() const { return _resourceViewController.get(); }
    MediaResourceViewDateSource* mediaResourceDataSource() const { return _mediaResourceDataSource; }
    // The data source of a category's page other than the media page (null for Media).
    CategoryResourceViewDateSource* categoryDataSource(MainWindow::Category category) const
    {
        return _categoryDataSources[category].get();
    }

    // ---- library pages -------------------------------------------------------------------
    // Each shows its category's page; a click on the lit button keeps it lit. `sender` is the
    // button, whose state the click has already toggled (null: that category's button).
    void clickMediaResource(QAbstractButton* sender);
    void clickTitleResource(QAbstractButton* sender);
    void clickEffectResource(QAbstractButton* sender);
    void clickTransitionResource(QAbstractButton* sender);
    void clickIntroResource(QAbstractButton* sender);
    void clickPIPResource(QAbstractButton* sender);
    void showMediaResource(QAbstractButton* sender = nullptr);
    // Switches every category button but `sender` off.
    void resetResourceButtonState(QAbstractButton* sender);
    // Clears the selection of each category whose button is on.
    void removeResourceSelectedState() override;
    // A lit category button opens its page again.
    void performOpenResourcePage(QAbstractButton* sender);
    // Gives the preview back to the timeline unless it shows it already.
    void resourceViewBrowserLossFocus() override;
    // Files dragged onto the library are taken while the timeline may be worked on.
    std::optional<bool> mediaBrowerCheckDraggingIsAccept() override { return canOperationTimeline(); }
    MainWindow::Category shownCategory() const;
    // An import onto the timeline (or of a recording) ended: on a later turn of the event
    // loop, recordFileAdddComplete.
    void addingFileToTimelineFinished() override;
    // Shows the media page, which lists the new files; a recording the media page waits for
    // is selected and shown in the preview.
    void recordFileAdddComplete();

    // ---- media browser -------------------------------------------------------------------
    MediaBrowserHost& mediaBrowser() const { return *_mediaBrowser; }
    // The media browser window the host opens.
    MediaBrowserWndController* mediaBrowserWindow() const { return _mediaBrowserWndCtl.get(); }
    // The browser's chosen files go to the end of the main track.
    void mediabrowserAddFilesButtonClicked(MediaBrowserWndController* window, const QStringList& files) override;
    void clickMediaBrowerWnd();
    void clickShowMediaBrowser();
    void closeMediaBrowser();
    void restoreMediaBrowserBeforeExport();
    // True when every sender of AllowMediaBrowserUseCodecNotification last allowed it.
    bool allowMeidaBrowserUseCodec() const { return _codecPermissions.allowed(); }
    const CodecPermissions& codecPermissions() const { return _codecPermissions; }

    // ---- the menu bar --------------------------------------------------------------------
    // The window's menus; the items of the window (File's Open, Save and Save As, Edit, Tool)
    // are registered by the controller, the application's by the application delegate.
    MainMenu& mainMenu() const { return *_mainMenu; }
    // The window's items: none unless canOperationTimeline; then Open and Media Browser
    // always, Save when edited, Save As when edited or saved before, Undo and Redo as the undo
    // manager can, Edit's commands as the timeline permits, Tool's by validateToolMenuItem, any
    // other never.
    bool validateMenuItem(MenuAction action) override;
    // Quit may be chosen: the window's close box is enabled (no modal work blocks it).
    bool canQuitApplication() const { return !_window->isBlocked(); }
    // Puts `files` at the end of the main track (one import, one undo step).
    void addFilesToTimeline(const QStringList& files);

    // ---- window state --------------------------------------------------------------------
    // True only when the main window is the one visible or minimised window, not counting the
    // media browser, the application's pop-up menus (EditMenu, QMenu) and tool tips.
    bool canOperationTimeline() override;
    // The project's undo manager while canOperationTimeline, else null.
    TQCustomUndoManager* windowWillReturnUndoManager();
    // Delete and Split as the timeline permits; crop, rotate and power tool for a focused
    // video or picture clip; edit for any selection; export for a timeline of some length while
    // the window is not blocked.
    void updateButtonState() override;
    void updateTimelineLengthLabel(double seconds);
    // The total time follows the model's length after each rebuild of the timeline's views.
    void timelineReloaded(qint64 length) override;
    // "Total Time:" followed by HH:MM:SS:FF (frames of 40 ms).
    static QString totalTimeText(double seconds);
    // Blocks (false) or frees (true) the library, the tool bar with the timeline and, when
    // asked to, the preview, with an overlay each; while blocked the window refuses to close
    // and to be minimised.
    void enableMainWindowAction(bool enable);
    void setNeedUnablePlayer(bool need) { _needUnablePlayer = need; }
    bool needUnablePlayer() const { return _needUnablePlayer; }
    DisableMouseActionView* resListDisableView() const { return _resListDisableView; }
    DisableMouseActionView* timelineDisableView() const { return _timelineDisableView; }
    DisableMouseActionView* playerDisableView() const { return _playerDisableView; }
    bool quitAppAfterSaveProject() const;
    void setQuitAppAfterSaveProject(bool quit);

    // ---- the project document ------------------------------------------------------------
    // The document with its save prompt, panels, alerts and import sheet.
    DocumentSheets& documents() const { return *_documents; }
    // The actions of the File menu (new and open ask first to save an edited project).
    void clickNewDocument();
    void clickOpenDocument();
    void clickSaveDocument();
    void clickSaveAsDocument();
    void openDocumentWithPath(const QString& path);
    // The open panel, without asking first (the start-up window's Open).
    void openDocument();
    // The window's close box: true when it may close now; otherwise the save prompt decides.
    bool windowShouldClose();
    // How a quit waiting behind the save prompt is answered (by default, YES quits).
    void setTerminateReply(std::function<void(bool terminate)> reply) { _terminateReply = std::move(reply); }

    // ---- teardown and re-entry ------------------------------------------------------------
    void clearPlayer();
    void clearAllResouseWhenExit();
    void mainWndDidClosed();
    void showMainWndAfterStartWndClosed();
    void showMainWndAfterExportWndClosed();
    void willEnterExportWnd();
    void updatePlayerViewFrame();
    // updatePlayerViewFrame one second later.
    void dispatchAsyncUpdatePlayerViewFrame();
    // The window's time display and the timeline follow the player's position; around a
    // project load they do not, as the player still reports the project that goes.
    void addPlayerProgressChangedNotification();
    void removePlayerProgressChangedNotification();
    bool isPlayerViewFrameUpdatePending() const { return _playerFrameTimer.isActive(); }

    // ---- clip tools ---------------------------------------------------------------------------
    // The tool bar's and the Tool menu's clip commands go to the timeline; speed, volume and
    // duration open the editor of the selection (performEditClip).
    void clickDeleteAction();
    void clickTrimAction();
    void clickTrimToHead();
    void clickDetachAudio();
    void clickMute();
    void clickAdjustSpeed();
    void clickAdjustVolume();
    void clickEditDuration();
    // Library resources onto the end of the track of `trackType` (0 main, 2
    // picture-in-picture).
    void addResourcesToTimeLine(const CommonResourceList& resources, int trackType) override;
    // One transition (or, with `random`, one picked anew for each clip) on every clip of the
    // main video track, in one undo step: a clip that has a transition keeps its length, a new
    // one is half the clip (at most 4 s) and at most half the next clip. An alert says so when
    // the timeline has no clip to take one.
    void addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random) override;

    // ---- editors -----------------------------------------------------------------------------
    // The makers of the editor and recorder windows, and the window of each kind.
    EditorWindows& editorWindows() { return _editors; }
    // Opens the editor that fits the selected clip, with the main window blocked: a video or
    // picture clip the media inspector (its transition selected: the transition chooser);
    // sound the media inspector; an effect the effect editor; a title the title editor; a
    // picture-in-picture clip its editor on the motion page. Nothing without a selected clip or
    // while the timeline may not be worked on; the window is freed again when the editor does
    // not open.
    void performEditClip() override;
    // Each opens its editor for the selected clip and answers whether it opened. The media and
    // effect inspectors open centred on the screen a little above the middle, raised to end above
    // the preview's transport bar when they would cover it.
    bool showMediaEditWnd();
    void clipRotateAction();
    void beginCropEditAction() override;
    void clickPowertoolAction() override;
    bool showEffectEditAction();
    bool showTransitionEditAction();
    // The picture-in-picture editor, run modally, on the motion page or (false) the green
    // screen page.
    bool showPIPWnd(bool motion);
    void showPIPWndThenShowGreenScreen() override;
    // The title editor, beside the main window's left edge, its top this far below the main
    // window's: as tall as it asks to be, but ending above the preview's transport bar and the
    // timeline's tool bar when it reaches across them, and on the screen.
    static constexpr int kCaptionEditorTop = 30;
    bool showCaptionEditorWindow();
    // The modal editors' bracket: the timeline position is kept, then (editDidEnd) the sound
    // comes back, the preview returns to the kept position and redraws again half a second
    // later (delayEnablePlayerUpdate).
    static constexpr int kEnablePlayerUpdateDelayMs = 500;
    void editDidBegin();
    void editDidEnd();
    void delayEnablePlayerUpdate();
    double keptEditPosition() const { return _currentProgress; }
    // Any window closed: the inspectors it hosted are let go, and unless it was the main
    // window itself, the main window and the preview's sound are given back.
    void someWindowWillClose(const QWidget* window);
    void PIPWindowWillClose();
    void changeCaptionEditorOver();

    // ---- zoom ----------------------------------------------------------------------------------
    // What a click on the zoom out or in button moves the zoom (and the slider): a twentieth of
    // its range, a step the knob and the clips' widths visibly take.
    static constexpr int kTimelineScaleStep = 39;
    void changeTimelineScale();
    void incTimelineScale();
    void decTimelineScale();
    void timelineScaleValueChanged() override;

    // ---- the Tool menu -------------------------------------------------------------------------
    // The selected clip when it is focused and a video or picture clip; null otherwise.
    std::shared_ptr<CommonClip> selectedVideoClip() const;
    bool selectedClipIsVideoOrImageClip() const;
    // "Unmute" for a selected video clip whose sound is silent, else "Mute" (localised).
    QString muteItemTitle() const;
    // Titles the Mute item as muteItemTitle says (with its access key) when it is in `menu`.
    void toolMenuNeedsUpdate(QMenu* menu);

    // ---- recorders ---------------------------------------------------------------------------
    // The camera recorder, run modally over the main window; its movie joins the media list.
    void openVideoRecorder();
    // The voice-over recorder over the timeline, run modally after the preview has loaded the
    // timeline. Busy from its first step: a second command meanwhile is ignored.
    void clickAudioRecord();
    bool isAudioRecordBusy() const { return _audioRecordBusy; }
    // How long each of the two waits for the preview's load lasts.
    static constexpr int kWaitPlayerStreamsMs = 500;
    void waitPlayerChangeMediaStreams();
    void finishRecordingVideoToOutputFile(const QString& path);
    void startAudioRecordingToOutputFile(const QString& path);
    // `milliseconds` recorded so far.
    void recordingAudioProgress(qint64 milliseconds, const QString& path);
    void finishRecordingAudioToOutputFile(const QString& path);
    // The model's import of a recording ended: recordFileAdddComplete on a later turn.
    void timelineAddingFilesComplete() override;

    // ---- the preview's reports -------------------------------------------------------------
    // The preview is about to play: the media browser's preview stops.
    void playerOfPlayerViewControllerIsUsed(PlayerViewController* pane) override;
    void playerWillStart() override;
    void playerWillPaused() override;
    void playerPaused() override;
    void playerBackOrNextFrame(bool next) override;
    void PlayerWillEnterFullScreen() override;
    void playerWillExitFullScreen() override;
    // The preview's player reached the end of what it played.
    void mainPlayerDidStop();

    // ---- the picture-in-picture handles over the preview ------------------------------------
    PIPOverlayHost& pipOverlay() const { return *_pipOverlay; }
    // The handles are shown while the preview holds the timeline, is still, not in full screen,
    // and the playhead lies on the selected picture-in-picture clip (both ends included).
    void checkIsNeedToAddPIP();
    void addPIPRotateZoomViewToMainWndPlayer(qint64 position) override;
    void removePIPRotateZoomViewFromMainWndPlayer() override;
    void mainWndFrameChanged();

    // ---- the preview -----------------------------------------------------------------------
    // A resource chosen with playback plays this long after the choice (a newer choice
    // replaces a waiting one).
    static constexpr int kPlayResourceDelayMs = 500;
    bool isPlayResourcePending() const { return _playResourceTimer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWndController();
    ~MainWndController() override;

    void setUp();
    void buildTimeline();
    void buildLibrary();
    void connectControls();
    void connectToolButtons();
    // Whether the Tool item of `action` may be chosen now (validateMenuItem asks
    // canOperationTimeline first); an editor or recorder that is not there keeps its item off.
    bool validateToolMenuItem(MenuAction action);
    // The selected clip is a video clip whose sound is at a volume below 1.
    bool selectedVideoSoundIsSilent() const;
    void addObservers();
    // Observes `name` from `sender` (invalid: any object); the handler always runs on the
    // main thread.
    platform::NotificationCenter::ObserverId observe(const QString& name, const QVariant& sender,
                                                     std::function<void(const platform::Notification&)> handler);
    // Space, Left and Right play or pause and step the preview from anywhere in the window; a
    // text field with the focus keeps them.
    void addPreviewKeys();
    void clickResource(MainWindow::Category category, QAbstractButton* sender);
    void showResourcePage(MainWindow::Category category);
    void reloadShownResourcePage();
    void clearCategorySelection(MainWindow::Category category);
    void connectMenu();
    void stepTimelineScale(int step);
    void undo();
    void redo();

    // Observers.
    void projectChanged(const platform::Notification& notification);
    void resourceSelectDidChanged(const platform::Notification& notification);
    void doPlayerResource();
    // The timeline's streams into the preview at `seconds`, not playing.
    void loadTimelineIntoPreview(double seconds);
    // The timeline's current position in seconds.
    double timelinePosition() const;
    void playerProgressTimeDidChanged(const platform::Notification& notification);

    // The document's steps in the window.
    void buildDocuments();
    // Every road by which a project replaces the one shown (a new project, an open by any
    // route) ends here: the window shows the model's project from its start.
    void documentReplaced();
    void closeDocumentWindow();

    MainWindow* _window = nullptr;
    PlayerViewController* _playerViewCtl = nullptr;
    TimelineViewController* _timelineViewCtrl = nullptr;
    std::unique_ptr<PreviewForTimeline> _timelinePreview;
    std::unique_ptr<ResourceViewController> _resourceViewController;
    MediaResourceViewDateSource* _mediaResourceDataSource = nullptr;
    std::array<std::unique_ptr<CategoryResourceViewDateSource>, MainWindow::CategoryCount> _categoryDataSources;
    MediaBrowserHost* _mediaBrowser = nullptr;
    std::unique_ptr<MediaBrowserWndController> _mediaBrowserWndCtl;
    WindowWillCloseFilter* _closeFilter = nullptr;
    DisableMouseActionView* _resListDisableView = nullptr;
    DisableMouseActionView* _timelineDisableView = nullptr;
    DisableMouseActionView* _playerDisableView = nullptr;
    MainMenu* _mainMenu = nullptr;
    CodecPermissions _codecPermissions;
    QTimer _playerFrameTimer;
    QTimer _playResourceTimer;
    platform::NotificationCenter::ObserverId _playerPositionObserver = 0;
    bool _needUnablePlayer = false;
    DocumentSheets* _documents = nullptr;
    std::function<void(bool)> _terminateReply;

    // Editors and recorders.
    bool openEditor(const CommonClip& clip);
    EditorWindows::Request editorRequest() const;
    // Runs the modal editor of `kind` inside the bracket; false when it did not open.
    bool runModalEditor(EditorWindows::Kind kind, const EditorWindows::Request& request);
    // Runs the recorder of `kind` centred on the main window; false when it did not open.
    bool runRecorder(EditorWindows::Kind kind);
    // The window's steps after an editor or recorder that did not open, or whose close went
    // unannounced: the main window and the sound are given back.
    void freeMainWindow();
    EditorWindows _editors;
    double _currentProgress = 0;
    bool _editing = false;
    QTimer _playerUpdateTimer;
    bool _audioRecordBusy = false;
    std::unique_ptr<PIPOverlayHost> _pipOverlay;
};
