// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/SignInSheetModule.h"

#include "platform/ProgramModule.h"

#include <QLoggingCategory>

namespace sharing {
namespace {

Q_LOGGING_CATEGORY(lcModule, "editor.sharing.module")

SignInSheetModule::Maker g_maker = nullptr;

const platform::ProgramModule& module()
{
    static const platform::ProgramModule instance(QStringLiteral("libdravonix-sign-in.so"),
                                                  QStringLiteral(EDITOR_INSTALLED_MODULE_DIR),
                                                  QStringLiteral(EDITOR_BUILT_MODULE_DIR));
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
    if (!g_maker)
        g_maker = loadModule();
    return g_maker ? g_maker() : nullptr;
}

void SignInSheetModule::setMaker(Maker maker)
{
    g_maker = maker;
}

QString SignInSheetModule::installedPath(const QString& programFolder)
{
    return module().installedPath(programFolder);
}

}  // namespace sharing
