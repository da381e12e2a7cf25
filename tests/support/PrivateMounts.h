// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace testsupport {

// Runs the rest of the current test again in a child of this test program that has a user and
// mount namespace of its own (util-linux's unshare maps this user to root there), where the
// test may mount a small file system (a tmpfs) whatever the user's rights on the machine, and
// nothing it mounts is seen outside. In this process: runs the child, adds a test failure
// unless the child ran that one test and passed it, and answers true (the test returns). In
// the child: answers false (the test goes on).
//
//   if (testsupport::rerunWithPrivateMounts())
//       return;
bool rerunWithPrivateMounts();

}  // namespace testsupport
