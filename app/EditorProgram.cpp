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
#include "toolkit/AccessibleApplication.h"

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

// The program's options; without the description, which is read from the bundle and so needs
// the application made first.
void describeOptions(QCommandLineParser& parser)
{
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("projects"), QStringLiteral("Project files to open."),
                                 QStringLiteral("[project...]"));
}

void describeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(IMHostInfo::productName());
    describeOptions(parser);
}

// The options Qt's application takes from the command line for itself (the application, the
// widgets and the X11 platform), and whether each takes a value; the application removes them
// before the program reads its own.
constexpr struct {
    const char* name;
    bool takesValue;
} kToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"ncols", true},
    {"cmap", false},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"qmljsdebugger", true},
    {"testability", false},
};

// The command line as it is before the application is made: the program's options and the
// toolkit's, each option one word after one or two dashes.
void describeWholeCommandLine(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    describeOptions(parser);
    for (const auto& toolkit : kToolkitOptions) {
        QCommandLineOption option(QString::fromLatin1(toolkit.name));
        if (toolkit.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Whether the command line is answered before the application is made, which needs no display:
// a request for the help or the version, or a mistake (an unknown option, a missing value).
bool answeredWithoutTheApplication(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describeWholeCommandLine(parser);
    return !parser.parse(arguments) || parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
           || parser.isSet(QStringLiteral("version"));
}

// Prints the help, the version or what is wrong with the command line, and ends the process.
[[noreturn]] void answerWithoutTheApplication(int argc, char** argv)
{
    // The usage line names the program as it is typed, not the path it was started by.
    QByteArray name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    argv[0] = name.data();
    QCoreApplication app(argc, argv);
    nameProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(IMHostInfo::productName());
    describeWholeCommandLine(parser);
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
    if (answeredWithoutTheApplication(argc, argv))
        answerWithoutTheApplication(argc, argv);
    platform::DesktopPortal::preferPortalFileDialogs();
    QApplication app(argc, argv);
    // Before assistive tools first ask: the program lists its shown windows only.
    AccessibleApplication::install();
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
