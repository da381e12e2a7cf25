// SPDX-License-Identifier: GPL-3.0-or-later
#include "InspectorFixture.h"

#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <QTest>

namespace editorstest {

// Real mouse and key events are sent to the widgets, so a test sets off the same signals as a
// user. The slices load through a static local: later calls repeat the first result, a failure
// too.
bool loadSkinSlices()
{
    static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    return loaded;
}

void click(QAbstractButton* button)
{
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void key(QWidget* widget, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(widget, key);
}

QString shown(const AdjustRow* row)
{
    return row->readOut()->text();
}

}  // namespace editorstest
