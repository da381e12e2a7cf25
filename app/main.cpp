// Starts the editor: one Qt application on the main thread, the desktop services, the global
// data (folders, preferences, settings, log), the skin slices, then the event loop.

#include "model/GlobalData.h"
#include "model/MultiMediaSetup.h"
#include "model/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform_widgets/WidgetDialogService.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

// The skin slice sets, in the order later sets may rely on.
void loadSkinSlices()
{
    const QDir resources(platform::Bundle::mainBundle().resourcePath());
    QStringList paths;
    for (const char* set : {"mainform", "MultiImage", "exportWnd", "EditImage"})
        paths.append(resources.filePath(QLatin1String(set) + QStringLiteral(".xml")));
    if (!SlicesManager::defaultManager().addConfigFiles(paths))
        WriteLog(QStringLiteral("some skin slices could not be loaded"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));

    platform::WidgetDialogService dialogs;
    platform::DialogService::install(&dialogs);
    setInitMutilMediaHook(initMutilMedia);
    InitGlobalData();
    g_maclog->installAsMessageSink();
    WriteLog(QStringLiteral("application started"));
    loadSkinSlices();

    // No window exists yet: the program initialises and ends its event loop at once.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int status = app.exec();
    WriteLog(QStringLiteral("application finished"));
    ReleaseGlobalData();
    platform::DialogService::install(nullptr);
    return status;
}
