#pragma once

// Makes the library's self-drawn resource grids readable by assistive tools such as screen
// readers: each grid is a list of its tiles (AccessibleResourceGrid). Installing twice is
// harmless. Call before the grids are first asked for (the main window installs it when it is
// made).
void installLibraryAccessibility();
