// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The launch's steps before the start-up window, which need neither the engine nor the project:
// the first run's welcome link, the global data (settings, preferences and the log; the engine's
// set-up is left to the application delegate), the skin slices, and the look every window
// shares (ApplicationLook: the skin's palette and style, windows kept on screen) with the
// program's own window icon and the desktop entry that task bars and the launcher progress
// match the program's windows with (the bundle identifier). The program takes them before it
// loads the rest of the editor; the application delegate takes them when nothing did.
void runFirstLaunchSteps();
