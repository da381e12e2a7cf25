// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QStringList>

class QWidget;

namespace testsupport {

// Drags `files` onto `target` at `at` and drops them there, as a user does from a file
// manager; true when the target accepted the drag.
bool dropFiles(QWidget* target, const QStringList& files, QPoint at = QPoint(20, 20));

}  // namespace testsupport
