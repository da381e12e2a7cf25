// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the preview's self-drawn controls readable by assistive tools such as screen readers:
// the position sliders (value and length in milliseconds, read out as HH:MM:SS:FF, set as a
// click would) and the time display. The transport buttons are named by their tool tips.
// Installing twice is harmless. Call before the controls are first asked for (the main window
// installs it when it is made).
void installPlayerAccessibility();
