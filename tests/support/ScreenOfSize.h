// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QStringList>

namespace testsupport {

// Runs the rest of the current test again in a child of this test program whose offscreen
// platform has one screen of `size` (the tests' own is smaller than a user's), where windows
// are placed as on a user's screen of that size. In this process: runs the child, adds a test
// failure unless the child ran that one test and passed it, and answers true (the test
// returns). In the child: answers false (the test goes on).
//
//   if (testsupport::rerunOnScreenOfSize({1366, 768}))
//       return;
bool rerunOnScreenOfSize(const QSize& size);

}  // namespace testsupport
