// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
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

}  // namespace testsupport
