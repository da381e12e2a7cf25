// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QStringList>

class QWidget;

namespace testsupport {

// Drags `files` over `target` at `at` and, when it takes them, drops them there, as a user
// does from a file manager; answers whether it took them.
bool dropFiles(QWidget* target, const QStringList& files, QPoint at = QPoint(20, 20));

}  // namespace testsupport
