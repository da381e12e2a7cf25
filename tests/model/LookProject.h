// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starts the project a look program shows: the global data, the bundle's skins, a fresh
// timeline and the built-in resource library, with the library record of an earlier run
// forgotten. False when the library cannot be copied or loaded.
bool startLookProject();
