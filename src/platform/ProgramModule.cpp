// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace platform {

// Works out where a library lies from the program's folder, a relative folder and a file name, and
// looks up symbols in it on request.
ProgramModule::ProgramModule(QString fileName, QString folderFromProgram)
    : _fileName(std::move(fileName)), _folderFromProgram(std::move(folderFromProgram))
{
}

QString ProgramModule::path() const
{
    return installedPath(QCoreApplication::applicationDirPath());
}

QString ProgramModule::installedPath(const QString& programFolder) const
{
    // For example "/opt/app/bin" with "../lib" and "m.so" gives "/opt/app/lib/m.so".
    return QDir::cleanPath(QDir(programFolder).filePath(_folderFromProgram + QLatin1Char('/') + _fileName));
}

QFunctionPointer ProgramModule::resolve(const char* symbol, QLibrary::LoadHints hints, QString* error) const
{
    const QString file = path();
    if (!QFileInfo::exists(file)) {
        *error = QStringLiteral("no %1").arg(file);
        return nullptr;
    }
    // Destroying this local QLibrary does not unload the module, so the returned pointer stays
    // valid.
    QLibrary module(file);
    module.setLoadHints(hints);
    QFunctionPointer function = module.resolve(symbol);
    if (!function)
        *error = module.errorString();
    return function;
}

}  // namespace platform
