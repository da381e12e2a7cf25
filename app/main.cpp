// Starts the editor: one Qt application on the main thread, the desktop services, the global
// data (folders, preferences, settings, log), the project object with its resource library
// starting on a thread of its own, the skin slices, then the main window and the event loop.

#include "model/project/CommonTimeline.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/MultiMediaSetup.h"
#include "model/import/RepairedCopies.h"
#include "model/resources/ResourceFolderCopy.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform_widgets/WidgetDialogService.h"
#include "shell/MainWndController.h"

#include <QApplication>

#include <cstdio>

namespace {

void loadSkinSlices()
{
    if (!SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()))
        WriteLog(QStringLiteral("some skin slices could not be loaded"));
}

// The project object, and the resource library started on its thread once the bundle's
// library is in the support folder; nothing waits for it. Repaired copies of DVD titles that
// nothing refers to any more go first, before any import can make new ones.
void initTimeline()
{
    RepairedCopies::removeUnusedAtStartUp();
    CopyNLEPlatformResourceToResFolder();
    CommonTimeline::defaultCommonTimeline().startInitNLEResourceLib();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!platform::Bundle::mainBundle().isComplete()) {
        std::fprintf(stderr, "The editor cannot start: its resources folder %s is missing or unreadable.\n",
                     qUtf8Printable(platform::Bundle::mainBundle().resourcePath()));
        return 2;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));

    platform::WidgetDialogService dialogs;
    platform::DialogService::install(&dialogs);
    setInitMutilMediaHook(initMutilMedia);
    InitGlobalData();
    g_maclog->installAsMessageSink();
    WriteLog(QStringLiteral("application started"));
    initTimeline();
    loadSkinSlices();

    MainWndController::shareMainWndController().showMainWndAfterStartWndClosed();
    const int status = app.exec();
    WriteLog(QStringLiteral("application finished"));
    MainWndController::releaseShareMainWndController();
    CommonTimeline::defaultCommonTimeline().releaseObjects();
    ReleaseGlobalData();
    platform::DialogService::install(nullptr);
    return status;
}
