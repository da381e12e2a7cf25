// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

class QLabel;
class QWidget;

// Makes the toolkit's self-drawn controls readable by assistive tools such as screen readers
// (the time display, the play slider bar), and names a pop-up list by its accessible name when
// it has one (Qt names it by its value on this desktop); buttons and Qt's other controls need
// nothing more than their accessible names. The application lists its shown windows only
// (AccessibleApplication). Installing twice is harmless. Call before the controls are first
// asked for (the main window installs it when it is made).
void installToolkitAccessibility();

// Installs `factory` with Qt's accessibility once, however often it is asked to (main thread).
void installAccessibilityFactory(QAccessible::InterfaceFactory factory);

// A control that shows a value (a folder, a format, a choice of a pop-up list) is named by its
// caption rather than the value, which assistive tools read as its value or text: the caption
// becomes its label (the desktop's label-for relation) and its accessible name.
void nameByCaption(QWidget* control, QLabel* caption);
