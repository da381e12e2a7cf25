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
    using RootCheck = bool (*)();

    // The process's sheet: from the maker set, else from the module, loaded now if it was not
    // yet. Null, and logged, when the module cannot be loaded or the web engine would refuse
    // to start (then neither the module nor the maker is touched).
    static SignInSheet* sheet();
    // Sets the maker; returns the one it replaces.
    static Maker setMaker(Maker maker);
    // The web engine ends the process when it starts as root with its sandbox on. The user
    // turns the sandbox off with QTWEBENGINE_DISABLE_SANDBOX or --no-sandbox (in the program's
    // arguments or QTWEBENGINE_CHROMIUM_FLAGS); the sandbox is never turned off here.
    static bool webEngineRefusesToStart();
    // Replaces the check that the process runs as root (tests); nullptr goes back to
    // geteuid() == 0.
    static void setRootCheck(RootCheck check);
    // Where it is installed for a program installed in `programFolder`.
    static QString installedPath(const QString& programFolder);
};

}  // namespace sharing
