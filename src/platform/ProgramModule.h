// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>

namespace platform {

// A shared library of the program's own that it loads when first needed, from where the
// program's libraries are installed: a folder given relative to the program's own folder. A
// program built in the build tree finds its modules the same way, as the build lays them out
// alike; nothing else is ever looked at.
class ProgramModule {
public:
    ProgramModule(QString fileName, QString folderFromProgram);

    // Where the module is, for the running program.
    QString path() const;
    // Where it is for a program in `programFolder`.
    QString installedPath(const QString& programFolder) const;
    // `symbol` of the module, which stays loaded for the rest of the process; null, with `error`
    // saying why, when it is missing, does not load or lacks the symbol.
    QFunctionPointer resolve(const char* symbol, QLibrary::LoadHints hints, QString* error) const;

private:
    QString _fileName;
    QString _folderFromProgram;
};

}  // namespace platform
