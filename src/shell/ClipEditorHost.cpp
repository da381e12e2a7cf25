// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ClipEditorHost.h"

#include "model/clips/CommonClip.h"
#include "model/project/CommonTimeline.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowState.h"
#include "shell/MediaBrowserHost.h"
#include "shell/PIPOverlayHost.h"
#include "shell/PreviewHost.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TransitionView.h"
#include "toolkit/ScreenFitFilter.h"
#include "toolkit/TQStateExtensionView.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <initializer_list>

namespace {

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

// `window` centred in `area` (the available area of a screen), a little above the middle; raised
// to end above `keepClear` when it would cover it, as far as the top of the area allows.
void centreOnScreen(QWidget& window, QRect area, const QWidget& keepClear)
{
    // The size is grown by the window frame's margins first, so everything below places the outer
    // frame and not just the content.
    QRect frame(QPoint(), window.size().grownBy(ScreenFitFilter::frameMarginsOf(window)));
    frame.moveCenter(area.center());
    // Height/6 is the lift above the middle: a 600 high frame in an area of rows 0 to 1079 is
    // centred with its top at 240, then raised by 100 to 140.
    frame.moveTop(frame.top() - frame.height() / 6);
    const QRect obstacle = screenRectOf(keepClear);
    // A hidden bar still has a geometry, so visibility is tested first. moveBottom shifts the
    // frame without resizing it.
    if (keepClear.isVisible() && frame.intersects(obstacle))
        frame.moveBottom(obstacle.top() - 1);
    // This clamp comes last so that it wins over keeping the bar clear: a frame too tall for both
    // covers the bar rather than losing its top edge off the area.
    frame.moveTop(std::max(area.top(), frame.top()));
    window.move(frame.topLeft());
}

// The frame of `window` (at the size it opens with) at `topLeft`, shortened to end above each of
// `keepClear` it reaches across and above the bottom of the available area of `main`'s screen;
// when that leaves it less than its least height it keeps that height, reaching across them
// rather than up over what lies above `topLeft`, and stays on the screen.
QRect frameKeepingClear(QWidget& window, const QWidget& main, QPoint topLeft,
                        std::initializer_list<const QWidget*> keepClear)
{
    // Qt sets WA_Resized once a window has been given a size. Only a window without one is fitted
    // to its content here, so a size the editor chose for itself survives.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QMargins margins = ScreenFitFilter::frameMarginsOf(window);
    // expandedTo takes the larger of each dimension, which also copes with the invalid (-1, -1)
    // hint of a window that has no layout.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize()).grownBy(margins);
    QRect frame(topLeft, window.size().grownBy(margins));
    const QRect area = availableAreaOf(main);
    int bottom = area.bottom();
    for (const QWidget* widget : keepClear) {
        const QRect obstacle = screenRectOf(*widget);
        // Only the horizontal spans are compared. A 400 wide frame at x = 0 ends at 399, so a bar
        // starting at 300 limits it and one starting at 400 does not.
        if (widget->isVisible() && obstacle.left() <= frame.right() && obstacle.right() >= frame.left())
            bottom = std::min(bottom, obstacle.top() - 1);
    }
    // QRect's bottom is inclusive, hence the -1. With the top at 100 and a least height of 300, a
    // limit of 699 cuts an 800 high frame to end at 699, while a limit of 349 gives way to 399.
    // The inner min means the frame is never made taller than it asked to be.
    frame.setBottom(std::max(std::min(frame.bottom(), bottom), frame.top() + least.height() - 1));
    return ScreenFitFilter::fitted(frame, area, least);
}

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

ClipEditorHost::ClipEditorHost(const Parts& parts)
    : _state(parts.state), _editors(parts.editors), _window(&parts.window), _playerViewCtl(&parts.player),
      _timelineViewCtrl(&parts.timeline), _preview(parts.preview), _mediaBrowser(parts.mediaBrowser),
      _pipOverlay(parts.pipOverlay)
{
    // Single shot, because each edit end starts one wait; starting it again while it runs begins
    // the full delay anew.
    _playerUpdateTimer.setSingleShot(true);
    _playerUpdateTimer.setTimerType(Qt::PreciseTimer);
    _playerUpdateTimer.setInterval(kEnablePlayerUpdateDelayMs);
    connect(&_playerUpdateTimer, &QTimer::timeout, this, &ClipEditorHost::delayEnablePlayerUpdate);
}

EditorWindows::Kind ClipEditorHost::editorKindFor(const CommonClip& clip)
{
    switch (clip.clipType()) {
    case ClipType::Video:
    case ClipType::Image: return clip.focus() ? EditorWindows::MediaEdit : EditorWindows::Transition;
    case ClipType::Audio:
    case ClipType::Record:
    case ClipType::Music: return EditorWindows::MediaEdit;
    case ClipType::Effect: return EditorWindows::Effect;
    case ClipType::Title: return EditorWindows::Caption;
    case ClipType::PIPVideo:
    case ClipType::PIPImage: return EditorWindows::PIP;
    // KindCount makes openEditor answer false, upon which performEditClip frees the main window
    // again.
    default: return EditorWindows::KindCount;
    }
}

bool ClipEditorHost::selectedClipIsVideoOrImage()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    return clip && clip->focus() && (clip->clipType() == ClipType::Video || clip->clipType() == ClipType::Image);
}

// Reads the selection at the time of the call, and the clip may be null. The page and the anchor
// keep their defaults; showPIPWnd and showTransitionEditAction fill them in.
EditorWindows::Request ClipEditorHost::editorRequest()
{
    EditorWindows::Request request;
    request.editorHost = this;
    request.mainWindow = _window;
    request.preview = _playerViewCtl;
    request.clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    return request;
}

void ClipEditorHost::performEditClip()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!_state.canOperationTimeline() || !clip)
        return;
    _state.enableMainWindowAction(false);
    // On success the window stays blocked after this returns, until someWindowWillClose frees it.
    // The picture-in-picture editor is the exception: it runs modally, so it has already closed by
    // now.
    if (!openEditor(*clip))
        freeMainWindow();
}

bool ClipEditorHost::openEditor(const CommonClip& clip)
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

bool ClipEditorHost::showMediaEditWnd()
{
    QWidget* editor = _editors.open(EditorWindows::MediaEdit, editorRequest());
    if (!editor)
        return false;
    // Placed before it is shown, so that it does not appear elsewhere first and then jump.
    centreOnScreen(*editor, availableAreaOf(*_window), *_playerViewCtl->transportBar());
    bringToFront(*editor);
    return true;
}

void ClipEditorHost::clipRotateAction()
{
    // An inspector already on screen is left as it is, without blocking the main window a second
    // time.
    if (!_state.canOperationTimeline() || !selectedClipIsVideoOrImage() || _editors.isVisible(EditorWindows::MediaEdit))
        return;
    _state.enableMainWindowAction(false);
    if (!showMediaEditWnd())
        freeMainWindow();
}

void ClipEditorHost::beginCropEditAction()
{
    if (!_state.canOperationTimeline() || !selectedClipIsVideoOrImage())
        return;
    // The crop editor's own end signal is connected to editDidEnd, which clears _editing. If the
    // flag is still set after the modal run, that signal never came and the bracket is closed
    // here; testing it avoids seeking and restarting the redraw delay twice.
    if (runModalEditor(EditorWindows::Crop, editorRequest()) && _editing)
        editDidEnd();
}

void ClipEditorHost::clickPowertoolAction()
{
    if (!_state.canOperationTimeline() || !selectedClipIsVideoOrImage())
        return;
    if (runModalEditor(EditorWindows::PowerTool, editorRequest()) && _editing)
        editDidEnd();
}

bool ClipEditorHost::showEffectEditAction()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!clip || clip->clipType() != ClipType::Effect)
        return false;
    QWidget* editor = _editors.open(EditorWindows::Effect, editorRequest());
    if (!editor)
        return false;
    centreOnScreen(*editor, availableAreaOf(*_window), *_playerViewCtl->transportBar());
    bringToFront(*editor);
    return true;
}

bool ClipEditorHost::showTransitionEditAction()
{
    // Without a focused transition there is nothing to anchor the chooser to, and false lets
    // performEditClip free the window.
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

bool ClipEditorHost::showPIPWnd(bool motion)
{
    EditorWindows::Request request = editorRequest();
    request.page = motion ? EditorWindows::kPIPMotionPage : EditorWindows::kPIPGreenScreenPage;
    const bool opened = runModalEditor(EditorWindows::PIP, request);
    // PIPWindowWillClose ends the bracket and then has the overlay host check for a clip to add.
    // It runs before the editor is released, and is skipped if the bracket was already ended
    // during the modal run.
    if (opened && _editing)
        PIPWindowWillClose();
    _editors.release(EditorWindows::PIP);
    return opened;
}

void ClipEditorHost::showPIPWndThenShowGreenScreen()
{
    const std::shared_ptr<CommonClip> clip = CommonTimeline::defaultCommonTimeline().selectedClip();
    if (!_state.canOperationTimeline() || !clip)
        return;
    _state.enableMainWindowAction(false);
    const bool pip = clip->clipType() == ClipType::PIPVideo || clip->clipType() == ClipType::PIPImage;
    if (!pip || !showPIPWnd(false))
        freeMainWindow();
}

bool ClipEditorHost::showCaptionEditorWindow()
{
    QWidget* editor = _editors.open(EditorWindows::Caption, editorRequest());
    if (!editor)
        return false;
    const QRect frame =
        frameKeepingClear(*editor, *_window, {_window->frameGeometry().left(), ScreenFitFilter::belowMenuBar(*_window)},
                          {_playerViewCtl->transportBar(), _window->toolCtrlView()});
    // The content is placed: the desktop puts its frame, as it frames its other windows, around it.
    editor->setGeometry(frame.marginsRemoved(ScreenFitFilter::frameMarginsOf(*editor)));
    bringToFront(*editor);
    _playerViewCtl->setAllowFullScreen(false);
    // The title track stays off until the editor's captionEditorOver signal reaches
    // changeCaptionEditorOver. Full screen is given back separately, by someWindowWillClose.
    CommonTimeline::defaultCommonTimeline().setTrackEnable(false, {TrackType::Title, 0});
    if (_playerViewCtl->player()->isPlay())
        _playerViewCtl->pause();
    // Redraws after the track is switched off, so the picture no longer shows the state from
    // before.
    _playerViewCtl->player()->update();
    return true;
}

bool ClipEditorHost::runModalEditor(EditorWindows::Kind kind, const EditorWindows::Request& request)
{
    // The position is kept before the editor is made, so nothing the editor does to the preview
    // can alter the place editDidEnd returns to.
    editDidBegin();
    _state.enableMainWindowAction(false);
    _playerViewCtl->disableAudioStream(true);
    _playerViewCtl->player()->setDisableUpdatePlayer(true);
    // The cast yields null both when no editor was made and when the window is not a QDialog;
    // either way the bracket is closed and the window freed.
    auto* dialog = qobject_cast<QDialog*>(_editors.open(kind, request));
    if (!dialog) {
        editDidEnd();
        freeMainWindow();
        return false;
    }
    // exec runs a nested event loop, so the editor's end signal and someWindowWillClose can reach
    // this object before it returns. Its result is not used: true below means the editor ran, not
    // that the edit was accepted.
    dialog->exec();
    if (_window->isBlocked())
        freeMainWindow();
    return true;
}

// Leaves the hold on the preview's redraw alone; delayEnablePlayerUpdate lifts that.
void ClipEditorHost::freeMainWindow()
{
    _state.enableMainWindowAction(true);
    _playerViewCtl->disableAudioStream(false);
}

void ClipEditorHost::updateButtonStateLater()
{
    // With this object as context, Qt drops the queued call if the host is destroyed first.
    // Queueing also lets the closing code that asked for it finish before the buttons are weighed.
    QMetaObject::invokeMethod(
        this, [this] { _state.updateButtonState(); }, Qt::QueuedConnection);
}

void ClipEditorHost::editDidBegin()
{
    _currentProgress = _preview.timelinePosition();
    _editing = true;
}

void ClipEditorHost::editDidEnd()
{
    // Cleared first, since the callers of runModalEditor read it to learn whether the bracket
    // still needs closing.
    _editing = false;
    _playerViewCtl->disableAudioStream(false);
    _playerViewCtl->seek(_currentProgress, false);
    // The seek above happens while redrawing is still held; the timer lifts the hold later.
    _playerUpdateTimer.start();
    _playerViewCtl->updateBtnState();
    updateButtonStateLater();
}

void ClipEditorHost::delayEnablePlayerUpdate()
{
    MyPlayer* player = _playerViewCtl->player();
    if (player->disableUpdatePlayer()) {
        player->setDisableUpdatePlayer(false);
        player->update();
    }
}

void ClipEditorHost::playerWillStart()
{
    // A running timer marks the wait after an edit. Playback starting 200 ms into it gets the
    // redraw back then instead of at 500 ms; with no wait pending, a hold is left in place.
    if (!_playerUpdateTimer.isActive())
        return;
    _playerUpdateTimer.stop();
    delayEnablePlayerUpdate();
}

void ClipEditorHost::someWindowWillClose(const QWidget* window)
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
    const bool mediaBrowser = window && window == _mediaBrowser.window();
    if (mediaBrowser)
        _mediaBrowser.updateButton();
    // The crop, power-tool and picture-in-picture editors are not listed because editDidEnd
    // already queues the same refresh for them.
    if (mediaBrowser || kind == EditorWindows::Caption || kind == EditorWindows::MediaEdit
        || kind == EditorWindows::Effect)
        updateButtonStateLater();
    if (window != _window)
        freeMainWindow();
}

void ClipEditorHost::PIPWindowWillClose()
{
    editDidEnd();
    _pipOverlay.checkIsNeedToAddPIP();
}

void ClipEditorHost::changeCaptionEditorOver()
{
    CommonTimeline::defaultCommonTimeline().setTrackEnable(true, {TrackType::Title, 0});
    _playerViewCtl->player()->update();
}
