// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShareWindowFixture.h"

#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QWidget>

namespace exporttest {

void ShareWindowFixture::SetUp()
{
    static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    ASSERT_TRUE(loaded);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    _folder = testsupport::makeScratchFolder(QStringLiteral("share-%1").arg(test->name()));
    _defaults = std::make_unique<platform::UserDefaults>(_folder + "/defaults.plist");
    platform::UserDefaults::setStandardUserDefaults(_defaults.get());
    InitPreferencesData();
    InitAppSetting();
}

void ShareWindowFixture::TearDown()
{
    ReleaseAppSetting();
    ReleasePreferencesData();
    platform::UserDefaults::setStandardUserDefaults(nullptr);
}

QString ShareWindowFixture::folder(const QString& name) const
{
    QString path = _folder + "/" + name;
    QDir().mkpath(path);
    return path;
}

// A click opens the menu, the item is marked and Return picks it (a click on the list right
// after it opened would count as the release of the opening click).
void ShareWindowFixture::choose(QComboBox* popUp, int tag)
{
    const int index = popUp->findData(tag);
    ASSERT_GE(index, 0) << tag;
    QTest::mouseClick(popUp, Qt::LeftButton);
    QAbstractItemView* list = popUp->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    list->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list->window()->isVisible(); }));
}

QColor ShareWindowFixture::pixel(QWidget* widget, const QPoint& point)
{
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

}  // namespace exporttest
