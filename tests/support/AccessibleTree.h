// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QObjectList>
#include <QStringList>

class QObject;

namespace testsupport {

// Whether a user acts on a control of `role` (buttons, fields, lists' items, sliders...).
bool isInteractive(QAccessible::Role role);

// What assistive tools read of the window of `object` (its accessible tree, shown parts only):
// the controls a user acts on that have no name (neither their own nor a label's) or are named
// by their value alone, which says nothing of what they are, each as the path of classes, roles
// and names to it; `interactive` (when given) gets how many such controls there are, named or not.
QStringList unnamedControls(QObject* object, int* interactive = nullptr);

// The application's children as assistive tools find them (the desktop's accessibility bus
// exports them as the program's windows).
QObjectList applicationChildren();
// Those of them that are no window on screen (a hidden window, or a part of a window that
// became a window of its own), each as its class, role and name.
QStringList applicationChildrenNotShown();

}  // namespace testsupport
