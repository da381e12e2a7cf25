// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ClipEditorMakers.h"

#include "editors/CropViewWndCtrl.h"
#include "editors/EffectViewWndCtrl.h"
#include "editors/MedieEditWndCtrl.h"
#include "editors/PowerToolWndCtrl.h"
#include "editors/TransitionEditViewCtrl.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "pip_title/PIPWndController.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "shell/ClipEditorHost.h"
#include "shell/EditorWindows.h"
#include "shell/MainWndController.h"

namespace {

// The crop editor on the selected clip, from its start; its end is the host's editDidEnd.
QWidget* makeCropEditor(const EditorWindows::Request& request)
{
    if (!request.clip)
        return nullptr;
    auto* editor = new CropViewWndCtrl(request.mainWindow);
    editor->setEditResource(request.clip, 0);
    if (request.editorHost)
        QObject::connect(editor, &CropViewWndCtrl::editDidEnd, request.editorHost, &ClipEditorHost::editDidEnd);
    return editor;
}

// The power tools window on the selected clip, from its start; its end is the host's editDidEnd.
QWidget* makePowerTool(const EditorWindows::Request& request)
{
    if (!request.clip)
        return nullptr;
    auto* editor = new PowerToolWndCtrl(request.mainWindow);
    editor->setEditResource(request.clip, 0);
    if (request.editorHost)
        QObject::connect(editor, &PowerToolWndCtrl::editDidEnd, request.editorHost, &ClipEditorHost::editDidEnd);
    return editor;
}

// The media inspector on the selected clip, with the main preview.
QWidget* makeMediaInspector(const EditorWindows::Request& request)
{
    auto* inspector = new MedieEditWndCtrl(request.mainWindow);
    inspector->setPlayerCtrl(request.preview);
    return inspector;
}

// The title inspector on the selected title clip, its line overlays on the preview's picture
// (the player's surface in the preview's player view); its close gives the title track back.
QWidget* makeCaptionEditor(const EditorWindows::Request& request)
{
    if (!request.preview)
        return nullptr;
    QWidget* picture =
        request.preview->playerView()->findChild<playback::PlayerSurface*>(QString(), Qt::FindDirectChildrenOnly);
    auto* editor = CaptionEditorWindowController::create(request.clip, picture, request.mainWindow);
    if (editor && request.editorHost)
        QObject::connect(editor, &CaptionEditorWindowController::captionEditorOver, request.editorHost,
                         &ClipEditorHost::changeCaptionEditorOver);
    return editor;
}

// The effect inspector on the selected effect clip.
QWidget* makeEffectEditor(const EditorWindows::Request& request)
{
    const auto clip = std::dynamic_pointer_cast<EffectClip>(request.clip);
    if (!clip || clip->clipType() != ClipType::Effect)
        return nullptr;
    return new EffectViewWndCtrl(clip, request.mainWindow);
}

// The transition chooser on the selected clip's transition, above its box. The window kept is
// the chooser's popover; the chooser goes with it.
QWidget* makeTransitionChooser(const EditorWindows::Request& request)
{
    auto* chooser = new TransitionEditViewCtrl(request.mainWindow);
    TQPopoverWindow* popover = chooser->popoverWindow();
    if (!chooser->initTransitionRes()) {
        delete popover;
        return nullptr;
    }
    chooser->openDurationWindow(request.anchor);
    return popover;
}

// The picture-in-picture inspector on the selected picture-in-picture clip, at the page asked
// for (the green screen page from its own command); the host ends the edit after its modal run.
QWidget* makePIPEditor(const EditorWindows::Request& request)
{
    const auto clip = std::dynamic_pointer_cast<PIPClip>(request.clip);
    if (!clip || (clip->clipType() != ClipType::PIPVideo && clip->clipType() != ClipType::PIPImage))
        return nullptr;
    auto* editor = new PIPWndController(request.mainWindow);
    editor->editPIP(clip);
    if (request.preview)
        editor->showFirstFrameFrom(*request.preview->player());
    if (request.page == EditorWindows::kPIPGreenScreenPage)
        editor->setTabViewDisplayIndex(request.page);
    return editor;
}

}  // namespace

void installClipEditorMakers(MainWndController& controller)
{
    controller.editorWindows().setMaker(EditorWindows::Crop, makeCropEditor);
    controller.editorWindows().setMaker(EditorWindows::MediaEdit, makeMediaInspector);
    controller.editorWindows().setMaker(EditorWindows::PowerTool, makePowerTool);
    controller.editorWindows().setMaker(EditorWindows::Caption, makeCaptionEditor);
    controller.editorWindows().setMaker(EditorWindows::Effect, makeEffectEditor);
    controller.editorWindows().setMaker(EditorWindows::Transition, makeTransitionChooser);
    controller.editorWindows().setMaker(EditorWindows::PIP, makePIPEditor);
}
