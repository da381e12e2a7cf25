// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/SignInSheetModule.h"

#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <utility>

#include <unistd.h>

namespace sharing {
namespace {

// Hands out the process's sign-in sheet and puts off loading the web engine until a sheet is asked
// for. sheet() first checks the root and sandbox condition, then calls the maker in g_maker, which
// it resolves from the module when none is set. The setters replace that maker and the root check
// for the whole process.
Q_LOGGING_CATEGORY(lcModule, "editor.sharing.module")

SignInSheetModule::Maker g_maker = nullptr;
SignInSheetModule::RootCheck g_rootCheck = nullptr;

bool runsAsRoot()
{
    return g_rootCheck ? g_rootCheck() : geteuid() == 0;
}

bool sandboxTurnedOff()
{
    const QLatin1String noSandbox("--no-sandbox");
    // Only the variable's presence counts, so even "0" turns this true. The flags are split at
    // spaces so that --no-sandbox must stand as a whole word.
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
           || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' ')).contains(noSandbox)
           || QCoreApplication::arguments().contains(noSandbox);
}

const platform::ProgramModule& module()
{
    static const platform::ProgramModule instance(QStringLiteral("libdravonix-sign-in.so"),
                                                  QStringLiteral(EDITOR_MODULE_DIR_FROM_PROGRAM));
    return instance;
}

// The maker of the first module that loads.
SignInSheetModule::Maker loadModule()
{
    QString error;
    auto maker = reinterpret_cast<SignInSheetModule::Maker>(
        module().resolve("editorSignInSheet", QLibrary::ResolveAllSymbolsHint, &error));
    if (!maker)
        qCWarning(lcModule) << "the sign-in module cannot be loaded:" << error;
    return maker;
}

}  // namespace

SignInSheet* SignInSheetModule::sheet()
{
    if (webEngineRefusesToStart()) {
        qCWarning(lcModule) << "the sign-in sheet cannot be shown: the web engine does not run as root with its"
                               " sandbox on (QTWEBENGINE_DISABLE_SANDBOX=1 turns the sandbox off)";
        return nullptr;
    }
    // A failed load leaves g_maker null, so the next call tries again; once a maker is there, the
    // module is not resolved any more.
    if (!g_maker)
        g_maker = loadModule();
    return g_maker ? g_maker() : nullptr;
}

SignInSheetModule::Maker SignInSheetModule::setMaker(Maker maker)
{
    return std::exchange(g_maker, maker);
}

bool SignInSheetModule::webEngineRefusesToStart()
{
    return runsAsRoot() && !sandboxTurnedOff();
}

void SignInSheetModule::setRootCheck(RootCheck check)
{
    g_rootCheck = check;
}

QString SignInSheetModule::installedPath(const QString& programFolder)
{
    return module().installedPath(programFolder);
}

}  // namespace sharing
