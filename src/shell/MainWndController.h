// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceViewControllerDelegate.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "platform/TypedNotification.h"
#include "model/core/NotificationPayloads.h"
#include "library/MediaBrowserWndController.h"
#include "model/project/HoldTimelineReload.h"
#include "shell/ClipEditorHost.h"
#include "shell/CodecPermissions.h"
#include "shell/EditorWindows.h"
#include "shell/LibraryHost.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowState.h"
#include "shell/MediaBrowserHost.h"
#include "shell/MenuResponder.h"
#include "shell/PIPOverlayHost.h"
#include "shell/PreviewHost.h"
#include "shell/RecorderHost.h"
#include "timeline/MuteAction.h"
#include "timeline/TimelineViewControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CommonClip;
class DisableMouseActionView;
class DocumentSheets;
class MainMenu;
class PlayerViewController;
class CategoryResourceViewDateSource;
class MediaResourceViewDateSource;
class PreviewForTimeline;
class QAbstractButton;
class QAction;
class QMenu;
class TQCustomUndoManager;
class TimelineViewController;
class WindowWillCloseFilter;

// The single main window of the application and what keeps it in step with the model: the
// timeline, the edited mark and total time, which tool buttons and menu items may be used, the
// media browser window it hosts, and the overlays that block it while another window works
// modally. It owns the hosts of the window's parts, which callers reach through its accessors:
// the library's pages (LibraryHost), the preview (PreviewHost, the preview's delegate), the
// clip editors (ClipEditorHost), the recorders (RecorderHost), the media browser
// (MediaBrowserHost) and the picture-in-picture handles (PIPOverlayHost). It answers what the
// hosts ask of the window as a whole (MainWindowState) and is the delegate of the timeline, the
// library and the media browser for what concerns the whole window; their requests for the
// clip editors, the picture-in-picture handles, the library's selection and the preview go
// straight to the host that serves them, as the set-up wires them. Main thread only; notices
// posted on other threads are handled on the main thread (the codec permissions are stored at
// once, under their lock).
class MainWndController : public QObject,
                          public TimelineViewControllerDelegate,
                          public ResourceViewControllerDelegate,
                          public MediaBrowserWndDelegate,
                          public MenuResponder,
                          public MainWindowState {
    Q_OBJECT
public:
    // The controller, made with its window on first use; released by
    // releaseShareMainWndController (tests make and release one per test).
    static MainWndController& shareMainWndController();
    static void releaseShareMainWndController();
    static bool hasShareMainWndController();

    MainWindow* window() const { return _window.get(); }
    PlayerViewController* playerViewController() const { return _playerViewCtl; }
    TimelineViewController* timelineViewController() const { return _timelineViewCtrl; }
    // The hosts of the window's parts, which own their commands: the library's pages, the
    // preview, the clip editors, the recorders, the media browser and the picture-in-picture
    // handles over the preview.
    LibraryHost& library() const { return *_library; }
    PreviewHost& preview() const { return *_preview; }
    ClipEditorHost& clipEditors() const { return *_clipEditors; }
    RecorderHost& recorders() const { return *_recorders; }
    MediaBrowserHost& mediaBrowser() const { return *_mediaBrowser; }
    PIPOverlayHost& pipOverlay() const { return *_pipOverlay; }

    // ---- the timeline's and the library's requests ------------------------------------------
    // Files dragged onto the library are taken while the timeline may be worked on.
    std::optional<bool> mediaBrowerCheckDraggingIsAccept() override { return canOperationTimeline(); }
    // An import onto the timeline (or of a recording) ended: on a later turn of the event
    // loop, the library's recordFileAdddComplete.
    void addingFileToTimelineFinished() override;

    // ---- media browser -------------------------------------------------------------------
    // The media browser window the host opens.
    MediaBrowserWndController* mediaBrowserWindow() const { return _mediaBrowserWndCtl.get(); }
    // The browser's chosen files go to the end of the main track.
    void mediabrowserAddFilesButtonClicked(MediaBrowserWndController* window, const QStringList& files) override
    {
        addFilesToTimeline(files);
    }
    // What the senders of AllowMediaBrowserUseCodecNotification last answered.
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
    void enableMainWindowAction(bool enable) override;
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
    // The window's time display and the timeline follow the player's position; around a
    // project load they do not, as the player still reports the project that goes.
    void addPlayerProgressChangedNotification();
    void removePlayerProgressChangedNotification();

    // ---- clip tools ---------------------------------------------------------------------------
    // The tool bar's and the Tool menu's clip commands that go to the timeline (speed, volume
    // and duration open the editor of the selection, as Edit does).
    void clickDeleteAction();
    void clickTrimAction();
    void clickTrimToHead();
    void clickDetachAudio();
    void clickMute();
    // Library resources onto the end of the track of `trackType` (the main or the first
    // picture-in-picture track).
    void addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType) override;
    // TimelineViewController::addTransitionApplyToAll.
    void addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random) override;

    // ---- editors --------------------------------------------------------------------------
    // The makers of the editor and recorder windows, and the window of each kind.
    EditorWindows& editorWindows() { return _editors; }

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
    // Unmute for a selected video clip whose sound is silent, else Mute.
    MuteAction muteItemAction() const;
    // Titles the Mute item as muteItemAction says (with its access key) when it is in `menu`.
    void toolMenuNeedsUpdate(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWndController();
    ~MainWndController() override;

    void setUp();
    void buildTimeline();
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
    // Observes `notice` from any object; the handler always runs on the main thread.
    template <typename Payload>
    platform::NotificationCenter::ObserverId observe(const platform::TypedNotification<Payload>& notice,
                                                     std::type_identity_t<std::function<void(const Payload&)>> handler)
    {
        return notice.observe(
            {},
            [this, handler = std::move(handler)](const Payload& payload) {
                onMainThread([handler, payload] { handler(payload); });
            },
            this);
    }
    // Runs `work` now on the main thread, else queued to it.
    void onMainThread(const std::function<void()>& work);
    void connectMenu();
    void stepTimelineScale(int step);
    void undo();
    void redo();

    // Observers.
    void projectChanged(const ProjectEdited& change);

    // The document's steps in the window.
    void buildDocuments();
    // Every road by which a project replaces the one shown (a new project, an open by any
    // route) ends here: the window shows the model's project from its start.
    void documentReplaced();
    void closeDocumentWindow();

    std::unique_ptr<MainWindow> _window;
    PlayerViewController* _playerViewCtl = nullptr;
    TimelineViewController* _timelineViewCtrl = nullptr;
    std::unique_ptr<PreviewForTimeline> _timelinePreview;
    MediaBrowserHost* _mediaBrowser = nullptr;
    std::unique_ptr<MediaBrowserWndController> _mediaBrowserWndCtl;
    WindowWillCloseFilter* _closeFilter = nullptr;
    DisableMouseActionView* _resListDisableView = nullptr;
    DisableMouseActionView* _timelineDisableView = nullptr;
    DisableMouseActionView* _playerDisableView = nullptr;
    MainMenu* _mainMenu = nullptr;
    CodecPermissions _codecPermissions;
    platform::NotificationCenter::ObserverId _playerPositionObserver = 0;
    bool _needUnablePlayer = false;
    // The timeline views' reload gate is closed while the window's actions are disabled.
    std::optional<HoldTimelineReload> _blockedReloadHold;
    DocumentSheets* _documents = nullptr;
    std::function<void(bool)> _terminateReply;
    EditorWindows _editors;
    std::unique_ptr<PreviewHost> _preview;
    std::unique_ptr<LibraryHost> _library;
    std::unique_ptr<ClipEditorHost> _clipEditors;
    std::unique_ptr<RecorderHost> _recorders;
    std::unique_ptr<PIPOverlayHost> _pipOverlay;
};
