// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the library's self-drawn resource grids readable by assistive tools such as screen
// readers: each grid is a list of its tiles (AccessibleResourceGrid), each cell of a
// click-to-apply list an item named by its resource, which a press applies as a click does. Installing twice is
// harmless. Call before the grids are first asked for (the main window installs it when it is
// made).
void installLibraryAccessibility();
