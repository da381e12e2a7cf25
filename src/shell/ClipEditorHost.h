// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/EditorWindows.h"
#include "timeline/TimelineClipEditorDelegate.h"

#include <QObject>
#include <QTimer>

class CommonClip;
class MainWindow;
class MainWindowState;
class MediaBrowserHost;
class PIPOverlayHost;
class PlayerViewController;
class PreviewHost;
class TimelineViewController;

// The clip editors over the main window, as its controller hosts them: which editor fits the
// selected clip, where each opens, and the main window blocked while one works and given
// back after it. The editor windows themselves come from the controller's EditorWindows.
// It serves the timeline's requests for an editor (TimelineClipEditorDelegate). Main thread
// only.
class ClipEditorHost : public QObject, public TimelineClipEditorDelegate {
    Q_OBJECT
public:
    // How long after a modal editor the preview redraws again.
    static constexpr int kEnablePlayerUpdateDelayMs = 500;

    // The parts of the main window the editors open over, and those their ends tell.
    struct Parts {
        MainWindow& window;
        MainWindowState& state;
        EditorWindows& editors;
        PlayerViewController& player;
        TimelineViewController& timeline;
        PreviewHost& preview;
        MediaBrowserHost& mediaBrowser;
        PIPOverlayHost& pipOverlay;
    };
    explicit ClipEditorHost(const Parts& parts);

    // The editor that opens for `clip` (KindCount: none).
    static EditorWindows::Kind editorKindFor(const CommonClip& clip);
    // The selected clip is itself focused (not its transition) and a video or picture clip.
    static bool selectedClipIsVideoOrImage();

    // Opens the editor that fits the selected clip, with the main window blocked: a video or
    // picture clip the media inspector (its transition selected: the transition chooser);
    // sound the media inspector; an effect the effect editor; a title the title editor; a
    // picture-in-picture clip its editor on the motion page. Nothing without a selected clip or
    // while the timeline may not be worked on; the window is freed again when the editor does
    // not open.
    void performEditClip() override;
    // Each opens its editor for the selected clip with the main window blocked: the media
    // inspector (for the rotation), the crop and power-tool editors, and the picture-in-picture
    // editor on its green screen page.
    void clipRotateAction();
    void beginCropEditAction() override;
    void clickPowertoolAction() override;
    void showPIPWndThenShowGreenScreen() override;
    // The title editor, beside the main window's left edge with its top under the main window's
    // menu bar (which stays in sight): as tall as it asks to be, but ending above the preview's
    // transport bar and the timeline's tool bar when it reaches across them, and on the screen.
    bool showCaptionEditorWindow();
    // The end of the modal editors' bracket (editDidBegin): the sound comes back, the preview
    // returns to the kept position and redraws again half a second later
    // (delayEnablePlayerUpdate).
    void editDidEnd();
    // Playing started within that half second shows its positions at once: the redraw is
    // given back now.
    void playerWillStart();
    double keptEditPosition() const { return _currentProgress; }
    // Any window closed: the inspectors it hosted are let go, and unless it was the main
    // window itself, the main window and the preview's sound are given back.
    void someWindowWillClose(const QWidget* window);
    void PIPWindowWillClose();
    void changeCaptionEditorOver();

private:
    // A request for the selected clip over the main window and its preview.
    EditorWindows::Request editorRequest();
    bool openEditor(const CommonClip& clip);
    // Each opens its editor for the selected clip and answers whether it opened. The media and
    // effect inspectors open centred on the screen a little above the middle, raised to end above
    // the preview's transport bar when they would cover it.
    bool showMediaEditWnd();
    bool showEffectEditAction();
    bool showTransitionEditAction();
    // The picture-in-picture editor, run modally, on the motion page or (false) the green
    // screen page.
    bool showPIPWnd(bool motion);
    // The start of the modal editors' bracket: the timeline position is kept.
    void editDidBegin();
    void delayEnablePlayerUpdate();
    // Runs the modal editor of `kind` inside the bracket; false when it did not open.
    bool runModalEditor(EditorWindows::Kind kind, const EditorWindows::Request& request);
    // The window's steps after an editor that did not open, or whose close went unannounced:
    // the main window and the sound are given back.
    void freeMainWindow();
    // The window weighs its tool buttons again on a later turn of the event loop.
    void updateButtonStateLater();

    MainWindowState& _state;
    EditorWindows& _editors;
    MainWindow* _window;
    PlayerViewController* _playerViewCtl;
    TimelineViewController* _timelineViewCtrl;
    PreviewHost& _preview;
    MediaBrowserHost& _mediaBrowser;
    PIPOverlayHost& _pipOverlay;
    double _currentProgress = 0;
    bool _editing = false;
    QTimer _playerUpdateTimer;
};
