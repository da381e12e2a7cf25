// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ClipEditorHost;
class CommonClip;
class PlayerViewController;
class RecorderHost;

// The editor and recorder windows the main window opens: one maker per kind and at most one
// window of each kind at a time. A kind without a maker is not available yet, and the
// commands that open it stay disabled; each editor registers its maker when it is built
// (MainWndController::editorWindows().setMaker). Windows of the modal kinds are QDialogs that
// the main window runs with exec(); the others it places and shows.
class EditorWindows {
public:
    enum Kind {
        MediaEdit,  // the media inspector (also rotation, speed, volume, duration)
        Crop,       // modal
        PowerTool,  // modal
        Effect,
        Transition,     // the transition chooser, next to the selected transition
        PIP,            // modal: the picture-in-picture editor
        Caption,        // the title editor
        VideoRecorder,  // modal
        AudioRecorder,  // modal: the voice-over recorder
        KindCount
    };

    // What a window is made for. The maker makes it a child of `mainWindow` and connects its
    // reports to the host that opens it: an editor's (editDidEnd, changeCaptionEditorOver) to
    // `editorHost`, a recorder's to `recorderHost` (null: nowhere).
    struct Request {
        ClipEditorHost* editorHost = nullptr;
        RecorderHost* recorderHost = nullptr;
        QWidget* mainWindow = nullptr;
        PlayerViewController* preview = nullptr;
        // The selected clip; null for the recorders.
        std::shared_ptr<CommonClip> clip;
        // The picture-in-picture editor's first page: 0 the motion, 2 the green screen.
        int page = 0;
        // The transition chooser's anchor: the selected transition's box, in screen coordinates.
        QRect anchor;
    };
    // The window for the request, or null when the editor refuses it (nothing opens then).
    using Maker = std::function<QWidget*(const Request& request)>;

    static constexpr int kPIPMotionPage = 0;
    static constexpr int kPIPGreenScreenPage = 2;

    ~EditorWindows();

    void setMaker(Kind kind, Maker maker) { _makers[kind] = std::move(maker); }
    bool hasMaker(Kind kind) const { return static_cast<bool>(_makers[kind]); }
    static bool isModal(Kind kind);

    // Releases the window of that kind, then makes a new one: null without a maker, when the
    // maker refuses, or when a modal kind's maker made something that is not a dialog.
    QWidget* open(Kind kind, const Request& request);
    QWidget* window(Kind kind) const { return _windows[kind]; }
    bool isVisible(Kind kind) const { return _windows[kind] && _windows[kind]->isVisible(); }
    // Lets go of the window of that kind; it is deleted on a later turn of the event loop, so a
    // window may be released from inside its own close.
    void release(Kind kind);
    // The kind whose window `window` is; KindCount for any other.
    Kind kindOf(const QObject* window) const;

private:
    std::array<Maker, KindCount> _makers;
    std::array<QPointer<QWidget>, KindCount> _windows;
};
