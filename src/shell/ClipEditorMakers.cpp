#include "shell/ClipEditorMakers.h"

#include "editors/CropViewWndCtrl.h"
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

}  // namespace

void installClipEditorMakers(MainWndController& controller)
{
    controller.editorWindows().setMaker(EditorWindows::Crop, makeCropEditor);
}
