// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace platform {

// A shared library of the program's own that it loads when first needed, looked for in turn
// where it is installed (a folder relative to the program's) and where the build made it.
class ProgramModule {
public:
    ProgramModule(QString fileName, QString installedFolder, QString builtFolder);

    // Where the module is looked for, in turn.
    QStringList paths() const;
    // Where it is installed for a program installed in `programFolder`.
    QString installedPath(const QString& programFolder) const;
    // `symbol` of the first of paths() that exists and has it, the module staying loaded for the
    // rest of the process; null, with `error` saying why, when none has.
    QFunctionPointer resolve(const char* symbol, QLibrary::LoadHints hints, QString* error) const;

private:
    QString _fileName;
    QString _installedFolder;
    QString _builtFolder;
};

}  // namespace platform
