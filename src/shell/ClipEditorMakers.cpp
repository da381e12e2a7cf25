#include "shell/ClipEditorMakers.h"

#include "editors/CropViewWndCtrl.h"
#include "editors/MedieEditWndCtrl.h"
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
    if (request.host)
        QObject::connect(editor, &CropViewWndCtrl::editDidEnd, request.host, &MainWndController::editDidEnd);
    return editor;
}

// The media inspector on the selected clip, with the main preview.
QWidget* makeMediaInspector(const EditorWindows::Request& request)
{
    auto* inspector = new MedieEditWndCtrl(request.mainWindow);
    inspector->setPlayerCtrl(request.preview);
    return inspector;
}

}  // namespace

void installClipEditorMakers(MainWndController& controller)
{
    controller.editorWindows().setMaker(EditorWindows::Crop, makeCropEditor);
    controller.editorWindows().setMaker(EditorWindows::MediaEdit, makeMediaInspector);
}
