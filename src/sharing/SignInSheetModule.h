// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/SignInSheet.h"

#include <QString>

namespace sharing {

// The sign-in sheet and the web engine under it live in a module of their own
// (libdravonix-sign-in.so), which the program loads when a sheet is first needed, so that it
// starts without the web engine. The module takes the rest of the editor from the program that
// loads it (the program's start-up library and the editor's module export theirs). A program that links the sheet in
// sets its maker instead (the tests).
class SignInSheetModule {
public:
    using Maker = SignInSheet* (*)();

    // The process's sheet: from the maker set, else from the module, loaded now if it was not
    // yet. Null, and logged, when the module cannot be loaded.
    static SignInSheet* sheet();
    static void setMaker(Maker maker);
    // Where it is installed for a program installed in `programFolder`.
    static QString installedPath(const QString& programFolder);
};

}  // namespace sharing
