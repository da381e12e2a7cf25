#include "MainWindowFixture.h"

#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"

#include <QTest>

void MainWindowFixture::SetUp()
{
    static const bool slicesLoaded =
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    ASSERT_TRUE(slicesLoaded);
    TimelineFixture::SetUp();
    controller().showMainWndAfterStartWndClosed();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
}

void MainWindowFixture::TearDown()
{
    MainWndController::releaseShareMainWndController();
    TimelineFixture::TearDown();
}

void MainWindowFixture::postProjectChanged(bool edited)
{
    platform::NotificationCenter::defaultCenter().postNotificationName(ProjectContentDidChangedNotification, edited);
}
