// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

// Makes the toolkit's self-drawn controls readable by assistive tools such as screen readers
// (the time display, the play slider bar); buttons and Qt's own controls need nothing more
// than their accessible names. Installing twice is harmless. Call before the controls are
// first asked for (the main window installs it when it is made).
void installToolkitAccessibility();

// Installs `factory` with Qt's accessibility once, however often it is asked to (main thread).
void installAccessibilityFactory(QAccessible::InterfaceFactory factory);
