// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace testsupport {

// Shows a plain dark window titled as the editor's main window, labelled "main window", at
// (80, 60) sized 960 × 600, for look programs that photograph windows over it. The caller owns it.
QWidget* showMainWindowStandIn();

}  // namespace testsupport
