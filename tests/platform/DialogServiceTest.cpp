// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogService.h"

#include <gtest/gtest.h>

// With no service installed, the current dialog service is headless: a folder chooser comes back
// at once with an empty path, as if cancelled, and an alert returns without waiting for its
// button.
TEST(DialogService, WithoutAnInstalledServiceChoosersAreCancelled)
{
    platform::DialogService& headless = platform::DialogService::current();
    EXPECT_TRUE(headless.chooseFolder({.folder = "/"}).isEmpty());
    headless.showAlert({.message = "message", .informative = "details", .button = "OK"});  // goes to the log only
}
