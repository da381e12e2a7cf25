// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the editor: one Qt application on the main thread. A copy of the program that is
// already running for this user gets the documents of the command line and this start ends;
// otherwise the program takes the first launch steps (global data, skin slices, look), shows the
// start-up window and loads the rest of the editor from its module (EditorModule), whose
// application delegate goes on with the start-up sequence (engine, project object and resource
// library, main window); the global data go last. SIGTERM and SIGINT take the editor's own quit
// road. The program itself maps neither the engine, MLT nor FFmpeg.

#include "EditorModule.h"
#include "EditorProgram.h"
#include "dialogs/IMHostInfo.h"
#include "model/core/GlobalData.h"
#include "platform/AllocatorPolicy.h"
#include "platform/Bundle.h"
#include "platform/DesktopPortal.h"
#include "platform/DialogService.h"
#include "platform_widgets/WidgetDialogService.h"
#include "shell/FirstLaunchSteps.h"
#include "shell/SingleInstance.h"
#include "shell/TerminationSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

// The program's name and version, as --version and the desktop see them.
void nameProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));
    QCoreApplication::setApplicationVersion(IMHostInfo::shortVersion());
}

void describeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(IMHostInfo::productName());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("projects"), QStringLiteral("Project files to open."),
                                 QStringLiteral("[project...]"));
}

// Whether the command line asks only for the help or the version, which are answered without
// a display (the application proper needs one).
bool asksForHelpOrVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-v"
            || argument == "--version")
            return true;
    }
    return false;
}

// Prints the help or the version and ends the process.
[[noreturn]] void answerHelpOrVersion(int argc, char** argv)
{
    // The usage line names the program as it is typed, not the path it was started by.
    QByteArray name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    argv[0] = name.data();
    QCoreApplication app(argc, argv);
    nameProgram();
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app);  // exits after printing
    std::exit(0);
}

// The documents named on the command line, as absolute paths (file URLs are taken too).
QStringList documentPaths(const QApplication& app)
{
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app);
    QStringList paths;
    for (const QString& argument : parser.positionalArguments()) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        paths << QFileInfo(path).absoluteFilePath();
    }
    return paths;
}

}  // namespace

int runEditorProgram(int argc, char** argv)
{
    platform::useAllocatorPolicy();
    if (asksForHelpOrVersion(argc, argv))
        answerHelpOrVersion(argc, argv);
    platform::DesktopPortal::preferPortalFileDialogs();
    QApplication app(argc, argv);
    if (!platform::Bundle::mainBundle().isComplete()) {
        std::fprintf(stderr, "The editor cannot start: its resources folder %s is missing or unreadable.\n",
                     qUtf8Printable(platform::Bundle::mainBundle().resourcePath()));
        return 2;
    }
    nameProgram();
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList paths = documentPaths(app);

    SingleInstance instance(SingleInstance::defaultBasePath());
    switch (instance.claimOrHandOver(paths)) {
    case SingleInstance::Role::HandedOver: return 0;
    case SingleInstance::Role::Failed:
        std::fprintf(stderr, "The editor is already running but does not answer.\n");
        return 1;
    case SingleInstance::Role::First: break;
    }

    platform::WidgetDialogService dialogs;
    platform::DialogService::install(&dialogs);
    int status = 0;
    {
        runFirstLaunchSteps();
        // Before any window shows: a request to end is then always the editor's own quit.
        TerminationSignals termination;
        EditorModule editor(paths);
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &editor, [&editor] {
            if (EditorSession* session = editor.session())
                session->terminationRequestedFromOutside();
        });
        QObject::connect(&instance, &SingleInstance::pathsHandedOver, &editor,
                         [&editor](const QStringList& handedOver) {
                             if (EditorSession* session = editor.session())
                                 session->openFiles(handedOver);
                         });
        status = QApplication::exec();
    }
    ReleaseGlobalData();
    platform::DialogService::install(nullptr);
    return status;
}
