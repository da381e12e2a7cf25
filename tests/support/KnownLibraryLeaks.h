// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// In the test programs of the AddressSanitizer build (KnownLibraryLeaks.cpp).
//
// Lets MLT's caches go before the leak check at exit: MLT's cache of open media readers holds
// the last ones opened (MltRuntime sets how many) until MLT closes, which is after the check,
// so a media reader our code loses would otherwise still be held, and never reported.
extern "C" void editorReleaseLibraryCaches();
