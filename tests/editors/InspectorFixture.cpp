#include "InspectorFixture.h"

#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

void InspectorFixture::SetUp()
{
    static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    ASSERT_TRUE(loaded);
    TimelineFixture::SetUp();
    mainWindow.resize(800, 600);
    mainWindow.show();
}

void InspectorFixture::TearDown()
{
    delete _inspector;
    TimelineFixture::TearDown();
}

MedieEditWndCtrl& InspectorFixture::open(const std::shared_ptr<CommonClip>& clip)
{
    timeline().resetAllFocusClips();
    if (clip)
        timeline().setClipFocus(clip, true, true);
    delete _inspector;
    _inspector = new MedieEditWndCtrl(&mainWindow);
    _inspector->show();
    // A window without a page has no size to be shown at.
    if (_inspector->pageView()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_inspector));
    }
    return *_inspector;
}

void InspectorFixture::closeWindow()
{
    EXPECT_TRUE(_inspector->close());
}

void InspectorFixture::click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void InspectorFixture::key(QWidget* slider, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(slider, key);
}

QString InspectorFixture::shown(const AdjustRow* row)
{
    return row->readOut()->text();
}
