// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"

#include <QTest>

namespace shelltest {

// Backs the window fixtures' set-up, where slices load before the window shows, and lets tests
// post edits.
bool loadSkinSlices()
{
    // The static keeps the first result, so a failed load is not retried and fails every later
    // SetUp too.
    static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    return loaded;
}

bool showMainWindow()
{
    MainWndController& controller = MainWndController::shareMainWndController();
    controller.showMainWndAfterStartWndClosed();
    // Runs the event loop until exposure; false on timeout.
    return QTest::qWaitForWindowExposed(controller.window());
}

void postProjectChanged(bool edited)
{
    notice::ProjectContentDidChanged.post({}, {edited});
}

}  // namespace shelltest
