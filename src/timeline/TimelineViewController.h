// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/ClipViewDelegate.h"
#include "timeline/KeptClipViews.h"
#include "timeline/ScaleAndVernierViewDelegate.h"
#include "timeline/TimelineClipEdits.h"
#include "timeline/TimelineCommands.h"
#include "timeline/TimelineFocus.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineImport.h"
#include "timeline/TimelineMenus.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineSelection.h"
#include "timeline/TimelineTransitions.h"
#include "timeline/TimelineViewBuilder.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TimelineVoiceOver.h"

#include <QPointer>
#include <QWidget>

class CommonTimeline;
class EditMenu;
class EditMenuItem;
class MarkTimelineView;
class QScrollArea;
class ScaleAndVernierView;
class TQStateExtensionView;
class TimelinePreview;
class TimelineView;
class TimelineClipEditorDelegate;
class TimelineLibraryDelegate;
class TimelinePIPHandlesDelegate;
class TimelineViewControllerDelegate;

// The timeline area of the main window: the time ruler with the playhead handle along the top,
// the column of track heads on the left and the track area, each in a scroll area of its own
// (the heads and the ruler follow the track area's scrolling), over their backgrounds.
//
// It keeps no clip data: every rebuild reads the project model and makes a row per track and
// a clip view per clip (TimelineViewBuilder). It is the delegate of the track area, the clip
// views and the ruler, converts between time and pixels for them (TimelineGeometry), answers
// questions about the selection (TimelineFocus) and keeps the playhead and the preview in
// step (TimelinePlayerSync). The zoom lives in the ruler, which writes it into the shared
// TimelineRuler. Clicks change the selection (TimelineSelection), a right click pops up one of
// its context menus (TimelineMenus), and the edit commands with their permissions
// (TimelineCommands) serve the menus, the track area's actions and the main window.
//
// Rebuilds come from the main window (reloadDataFromTimeline, only while the reload gate
// g_noteFlushTimelineInterface is open), from NeedReloadTimelineNotification (on a later turn
// of the event loop, not gated) and from the edit paths (needReloadTimelineEx). A rebuild
// only reads the model, which laid itself out when it was edited. A rebuild asked for while
// one runs is ignored: the running one reads the model afterwards.
class TimelineViewController : public QWidget,
                               public TimelineViewDelegate,
                               public ClipViewDelegate,
                               public ScaleAndVernierViewDelegate {
    Q_OBJECT
public:
    explicit TimelineViewController(QWidget* parent = nullptr);
    ~TimelineViewController() override;

    // Not owned; may be null (then the timeline may always be worked on).
    TimelineViewControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(TimelineViewControllerDelegate* delegate) { _delegate = delegate; }
    // Who serves the requests for the clip editors, the picture-in-picture handles over the
    // preview and the library's selection. Not owned; each may be null (the request is then
    // dropped). Set each to null before what it points at goes.
    TimelineClipEditorDelegate* clipEditorDelegate() const { return _clipEditorDelegate; }
    void setClipEditorDelegate(TimelineClipEditorDelegate* delegate) { _clipEditorDelegate = delegate; }
    TimelinePIPHandlesDelegate* pipHandlesDelegate() const { return _pipHandlesDelegate; }
    void setPIPHandlesDelegate(TimelinePIPHandlesDelegate* delegate) { _pipHandlesDelegate = delegate; }
    TimelineLibraryDelegate* libraryDelegate() const { return _libraryDelegate; }
    void setLibraryDelegate(TimelineLibraryDelegate* delegate) { _libraryDelegate = delegate; }
    // The main preview. Not owned; may be null (seeks then only move the playhead time). Set
    // it to null before the preview goes.
    TimelinePreview* playerCtrl() const { return _playerCtrl; }
    void setPlayerCtrl(TimelinePreview* preview) { _playerCtrl = preview; }

    TimelineView* timelineView() const { return _timelineView; }
    MarkTimelineView* headView() const { return _headView; }
    ScaleAndVernierView* scaleAndVernierView() const { return _scaleAndVernierView; }
    const TimelineGeometry& geometry() const { return _geometry; }
    const TimelineFocus& focus() const { return _focus; }
    const TimelineViewBuilder& builder() const { return _builder; }
    TimelinePlayerSync& playerSync() { return _playerSync; }
    const TimelinePlayerSync& playerSync() const { return _playerSync; }
    TimelineImport& importer() { return _import; }
    TimelineVoiceOver& voiceOver() { return _voiceOver; }
    const TimelineVoiceOver& voiceOver() const { return _voiceOver; }

    // ---- rebuilding the views from the model ------------------------------------------------

    // needReloadTimelineEx() while the reload gate is open; otherwise nothing (null).
    ClipView* reloadDataFromTimeline();
    // Lays the main track out, then sets every row, clip view and transition view up from the
    // model, keeping those of the last rebuild whose track or clip is still there (not during
    // a press), and makes the heads anew; the shown part keeps its distance from the top.
    // When the preview shows the timeline and its length no longer matches, the timeline is
    // loaded again at the playhead. Returns the leftmost selected clip view (null when
    // nothing is selected, and for a call made while a rebuild runs).
    ClipView* needReloadTimelineEx();
    // Media have pictures now that had none: the clip views drawn without a thumbnail take
    // theirs as they are made.
    void showArrivedThumbnails();
    // Makes the clip views anew inside the rows there are.
    void reloadOnlyClipsFromTimeline();
    // Lays the rows out again and makes the heads of the shown rows.
    void showTimelineNotReloadDates() override;
    // The heads of the shown rows, made anew when the shown rows or their heights changed.
    void flushHeadViewFromTimelineView();
    // Sizes the track area, heads column and ruler: as wide as the timeline plus the shown
    // width, as tall as the shown rows need (at least the shown height).
    void calcAndChangeTimelineViewWidth();
    // After the controller changed size: sizes and stacks everything again.
    void windowFrameChanged();

    // The anchor of a Shift-click range; cleared by every rebuild and every press on empty
    // track space.
    ClipView* shiftStartClipView() const;
    void setShiftStartClipView(ClipView* view);

    // ---- zoom and scrolling ---------------------------------------------------------------

    // The zoom slider's value: 0 (coarsest) to 780 (finest), the ruler's zoom mirrored.
    void setTimelineScaleValue(double value);
    double timelineScaleValue() const;
    // The ruler changed the zoom: every view is framed anew, the playhead line goes to
    // `vernierPosition` and, when it stood `visiblePosition` pixels right of the shown part's
    // left edge, the track area scrolls to keep it there. Then the delegate hears of it.
    void scaleZoomIsChange(const QPoint& vernierPosition, float visiblePosition) override;
    // The heads and the ruler follow the track area's scrolling, except while a frame step
    // holds them.
    void timelineViewScrolled(const QRect& visibleRect) override;
    void setDisableScroll(bool disable) { _disableScroll = disable; }
    bool disableScroll() const { return _disableScroll; }

    // ---- what the views ask and tell -------------------------------------------------------

    // The delegate's canOperationTimeline (true without a delegate).
    bool isAcceptKeyDown() override;

    // ---- selection (TimelineSelection) ------------------------------------------------------

    void setFocusView(ClipView* view) override { _selection.setFocusView(view); }
    void setFocusFromClipView(ClipView* from, ClipView* to) { _selection.setFocusFromClipView(from, to); }
    void setTransitionOfClipViewFocus(ClipView* view) override { _selection.setTransitionOfClipViewFocus(view); }
    void setViewNotResetPreFocusViews(ClipView* view, bool focus) override
    {
        _selection.setViewNotResetPreFocusViews(view, focus);
    }
    void resetAllFocusClipViews() override { _selection.resetAllFocusClipViews(); }
    void reflushFocusViewFromTimeline() { _selection.reflushFocusViewFromTimeline(); }

    // ---- context menus (TimelineMenus) -------------------------------------------------------

    // Makes the seven menus anew (the controller makes them once when it is made).
    void setupMenus() { _menus.setupMenus(); }
    void addCommonMenuItemsToMenu(EditMenu& menu) const { _menus.addCommonMenuItemsToMenu(menu); }
    const TimelineMenus& menus() const { return _menus; }
    // The menu for a right click on `view` (null: empty track space), brought up to date; none
    // while canOperationTimeline says no.
    EditMenu* menuForClipView(ClipView* view) const { return _menus.menuForClipView(view); }
    // A right click: that menu pops up at `screenPoint`.
    void menuForClipView(ClipView* view, const QPoint& screenPoint) override;
    void updateCommonMenuItemsStates(EditMenu* menu) const { _menus.updateCommonMenuItemsStates(menu); }

    // ---- permissions and edit commands (TimelineCommands) -------------------------------------
    //
    // The commands trust their permission; the menus, the track area's actions and the main
    // window ask first. Each edit is one undo step ending with the playhead on a defined time,
    // and answers whether it changed the document.

    bool isPermitCut() override { return _commands.isPermitCut(); }
    bool isPermitCopy() override { return _commands.isPermitCopy(); }
    bool isPermitPaste() override { return _commands.isPermitPaste(); }
    bool isPermitDelete() override { return _commands.isPermitDelete(); }
    bool isPermitSplit() override { return _commands.isPermitSplit(); }
    bool isPermitTrimToHead() const { return _commands.isPermitTrimToHead(); }
    bool isPermitSelectAll() override { return _commands.isPermitSelectAll(); }
    // Mute or Unmute from the main window.
    bool muteClip(MuteAction action) { return _commands.muteClip(action); }
    bool isVideoClipMute(ClipView* view) override { return view && TimelineCommands::isVideoClipMute(*view); }

public slots:
    bool splitClips() { return _commands.splitClips(); }
    bool trimToPlayhead() { return _commands.trimToPlayhead(); }
    bool cutClips() override { return _commands.cutClips(); }
    void copyClips() override { _commands.copyClips(); }
    bool pasteClips() override { return _commands.pasteClips(); }
    bool deleteClips() { return deleteFocusClips(); }
    void selectAllClips() override { _selection.selectAllClips(); }
    bool detachAudio() { return _commands.detachAudio(); }
    // Mute from a context menu: the row's tag (a MuteAction) decides.
    void muteClip(EditMenuItem* sender);
    bool deleteMotion() { return _commands.deleteMotion(); }

    // Editors the main window opens on the selected clip (nothing without a delegate).
    void editSelectedClip() override;
    void rotateClip() { editSelectedClip(); }
    void editDuration() { editSelectedClip(); }
    void adjustAudioVolume() { editSelectedClip(); }
    void adjustSpeed() { editSelectedClip(); }
    void cropClip();
    void powerToolEdit();
    void editGreenScreen();

public:
    // Hover reported by a clip view goes to the track area.
    void mouseMovedOnClipView(ClipView* view, const QPoint& point) override;
    std::optional<QList<ClipView*>> allClipViews() override;
    std::optional<int> minMovingOffsetDistance() override;
    std::optional<int> minTrimmingOffsetDistance() override;
    std::optional<qint64> timeOfClipView(ClipView* view, int x) override;
    std::optional<int> videoTrackLengthPixel() override;
    std::optional<int> timeToPixel(qint64 time) override;
    void clipViewsFocused(ClipView* view) override;
    void focusChangedToTimelineView() override;
    // ---- trimming, moving and deleting clips (TimelineClipEdits) ------------------------------

    void clipViewTrimmingToSeekPlayer(qint64 time) override { _clipEdits.clipViewTrimmingToSeekPlayer(time); }
    void clipViewTrimmingDidEnded(ClipView* view) override;
    void clipViewsMoving() override { _clipEdits.clipViewsMoving(); }
    void clipViewsMovingDidEnded() override { _clipEdits.clipViewsMovingDidEnded(); }
    void clipViewsMovingToDeleteFocusClips() override { _clipEdits.clipViewsMovingToDeleteFocusClips(); }
    bool deleteFocusClips() override { return _clipEdits.deleteFocusClips(); }
    // A press ended without its release: a trim that held the playhead lets it follow the
    // preview again; a move that started is rolled back.
    void mouseGestureCancelled() override { _clipEdits.mouseGestureCancelled(); }
    TimelineClipEdits& clipEdits() { return _clipEdits; }

    // ---- adding files, library resources and transitions ------------------------------------
    //
    // Positions are pixels of the track area; one below 0 is the playhead. Each request is one
    // undo step that ends with a rebuild and an undoable seek of the preview.

    // Imports the files (those named "*.txt" left out) onto the track from the time at
    // `position` on, behind the import progress sheet (TimelineImport).
    void addFiles(const QStringList& paths, TrackRef track, int position) override;
    // Puts library resources on the track at `position`. A transition goes on the main-track
    // clip under the playhead (the last clip when the playhead is past it); without any
    // main-track clip an alert says why nothing happened.
    void addResources(const CommonResourceList& resources, TrackRef track, int position) override;
    // A transition dropped on main-track clip `clipIndex` (the width takes no part).
    void addTransitionResources(const CommonResourceList& resources, int clipIndex) override;
    bool canAddTransitionResource() override;
    std::optional<int> maxTransitionWidthPixelOfIndexVideoClip(int clipIndex) override;
    bool canAddTransitionResourceToClipIndex(int clipIndex) const;
    // One transition (or, with `random`, one picked anew for each clip) on every clip of the
    // main video track, in one undo step (TimelineTransitions::addTransitionToAllClips).
    // Nothing without a transition in the library; without a main-track clip an alert says so.
    void addTransitionApplyToAll(const std::shared_ptr<CommonResource>& transition, bool random);
    // The alert shown when a transition finds no main-track clip to go on.
    static void alertNoClipForTransition();

    // ---- voice-over (TimelineVoiceOver) -----------------------------------------------------

    void startAudioRecord(int64_t captureStartUs) { _voiceOver.startAudioRecord(captureStartUs); }
    void audioRecordProcessChanging(double seconds) { _voiceOver.audioRecordProcessChanging(seconds); }
    void audioRecordFinished(const QString& path) { _voiceOver.audioRecordFinished(path); }

    // ---- the end of an edit -----------------------------------------------------------------

    // Pauses the preview when it plays.
    void pausePreview();
    // The preview goes, undoably, to the start of `leftmost` (the leftmost selected clip view
    // after the rebuild; 0 without one).
    void seekToEditedClip(ClipView* leftmost);
    // The track area takes the keyboard focus.
    void focusTimelineView();

    std::optional<int> minOffSetDistOfVernierMoving() override;
    std::optional<qint64> maxVernierPosition() override;
    void startDragVernier() override;
    void vernierCurrrentTime(std::chrono::milliseconds time, int position) override;
    void onceDragVernierOverCurrentTime(qint64 time) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutAreas();
    // The track area's scroll area shown part (without its scroll bars).
    QSize tracksViewportSize() const;
    // The row of a track for a rebuild: the one of `oldRows` made for it (taken off the list),
    // else a new one.
    TrackView* rowFor(QList<TrackView*>& oldRows, TrackRef track) const;
    // The clip views of the last rebuild that the next one may set up again.
    KeptClipViews& keptClipViews();
    // Rebuild step: the preview reloads the timeline when it shows it at another length.
    void reloadPreviewWhenLengthChanged();
    // The model time at track-area pixel `position` (below 0: the playhead), at least 0.
    qint64 timeAtPosition(int position) const;

    TimelineViewControllerDelegate* _delegate = nullptr;
    TimelineClipEditorDelegate* _clipEditorDelegate = nullptr;
    TimelinePIPHandlesDelegate* _pipHandlesDelegate = nullptr;
    TimelineLibraryDelegate* _libraryDelegate = nullptr;
    TimelinePreview* _playerCtrl = nullptr;

    TQStateExtensionView* _backgroundImageView = nullptr;
    TQStateExtensionView* _headBKImgView = nullptr;
    TQStateExtensionView* _scaleAndVernierBKView = nullptr;
    TimelineView* _timelineView = nullptr;
    QScrollArea* _timelineArea = nullptr;
    MarkTimelineView* _headView = nullptr;
    QScrollArea* _headArea = nullptr;
    ScaleAndVernierView* _scaleAndVernierView = nullptr;
    QScrollArea* _scaleAndVernierArea = nullptr;

    TimelineGeometry _geometry;
    TimelineFocus _focus;
    TimelineViewBuilder _builder;
    KeptClipViews _keptClipViews;
    // What the heads were made for: each shown row, its track and its height.
    struct HeadedRow {
        const TrackView* row = nullptr;
        TrackRef track;
        int height = 0;
        bool operator==(const HeadedRow&) const = default;
    };
    QList<HeadedRow> _headedRows;
    TimelinePlayerSync _playerSync;
    TimelineTransitions _transitions;
    TimelineVoiceOver _voiceOver;
    TimelineImport _import;
    TimelineClipEdits _clipEdits;
    TimelineSelection _selection;
    TimelineCommands _commands;
    TimelineMenus _menus;

    QPointer<ClipView> _shiftStartClipView;
    bool _disableScroll = false;
    bool _isReloading = false;
};
