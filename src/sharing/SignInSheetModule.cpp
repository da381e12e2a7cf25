// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/SignInSheetModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace sharing {
namespace {

Q_LOGGING_CATEGORY(lcModule, "editor.sharing.module")

constexpr const char* kFileName = "libdravonix-sign-in.so";
SignInSheetModule::Maker g_maker = nullptr;

// The maker of the first module that loads.
SignInSheetModule::Maker loadModule()
{
    for (const QString& path : SignInSheetModule::paths()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        auto maker = reinterpret_cast<SignInSheetModule::Maker>(module.resolve("editorSignInSheet"));
        if (maker)
            return maker;
        qCWarning(lcModule) << "the sign-in module cannot be loaded:" << module.errorString();
    }
    qCWarning(lcModule) << "no sign-in module in" << SignInSheetModule::paths();
    return nullptr;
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

QStringList SignInSheetModule::paths()
{
    return {installedPath(QCoreApplication::applicationDirPath()),
            QStringLiteral(EDITOR_BUILT_MODULE_DIR "/") + QLatin1String(kFileName)};
}

QString SignInSheetModule::installedPath(const QString& programFolder)
{
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(EDITOR_INSTALLED_MODULE_DIR "/"))
                           + QLatin1String(kFileName));
}

}  // namespace sharing
