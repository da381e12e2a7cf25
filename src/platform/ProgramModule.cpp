// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace platform {

ProgramModule::ProgramModule(QString fileName, QString installedFolder, QString builtFolder)
    : _fileName(std::move(fileName)), _installedFolder(std::move(installedFolder)), _builtFolder(std::move(builtFolder))
{
}

QStringList ProgramModule::paths() const
{
    return {installedPath(QCoreApplication::applicationDirPath()), QDir(_builtFolder).filePath(_fileName)};
}

QString ProgramModule::installedPath(const QString& programFolder) const
{
    return QDir::cleanPath(QDir(programFolder).filePath(_installedFolder + QLatin1Char('/') + _fileName));
}

QFunctionPointer ProgramModule::resolve(const char* symbol, QLibrary::LoadHints hints, QString* error) const
{
    const QStringList candidates = paths();
    *error = QStringLiteral("no %1 in %2").arg(_fileName, candidates.join(QStringLiteral(", ")));
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        module.setLoadHints(hints);
        if (QFunctionPointer function = module.resolve(symbol))
            return function;
        *error = module.errorString();
    }
    return nullptr;
}

}  // namespace platform
