// SPDX-License-Identifier: GPL-3.0-or-later
// The Share window's start button runs a real export of the project's 2 s timeline to the
// Formats page's file: the delegate is asked for the timeline's usage report as the conversion
// starts, the window hides and ends its modal session, the file is made, listed and shown in
// its folder, the success alert comes, and the delegate hears of the end once.

#include "ExportFakes.h"
#include "TimelineExportFixture.h"

#include "export/ConvertedFilesList.h"
#include "export/ExportDelegate.h"
#include "export/ExportPipeline.h"
#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QFileInfo>
#include <QTest>

using namespace exporttest;

namespace {

class Delegate : public ExportDelegate {
public:
    void timelineDataCollect() override { calls.append(QStringLiteral("report")); }
    void exportDidFinished() override { calls.append(QStringLiteral("finished")); }
    void endExportWndModalSession() override { calls.append(QStringLiteral("session ended")); }
    QStringList calls;
};

class ShareWindowExport : public TimelineExportFixture {
protected:
    void SetUp() override
    {
        TimelineExportFixture::SetUp();
        g_dicPreferences.insert(PreOpenOutputFolderKey, true);
    }

    FakePower power;
    FakeDesktop desktop;
    FakeSound sound;
    FakeModalRunner runner;
    Delegate delegate;
};

TEST_F(ShareWindowExport, StartButtonExportsTheTimelineToThePagesFile)
{
    ExportWndController window;
    window.setExportDelegate(&delegate);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString path = window.formatPage()->getOutputFullPath();
    ASSERT_FALSE(QFileInfo::exists(path));

    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isExportFinished());
    EXPECT_TRUE(window.exportPipeline().progressWindow().isVisible());
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("report"), QStringLiteral("session ended")}));

    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000));
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_EQ(ConvertedFilesList::read(g_dicPreferences.value(OutputPlistFilePathKey).toString()), QStringList{path});
    ASSERT_EQ(runner.shown.size(), 1);
    EXPECT_EQ(runner.shown.front().message, QStringLiteral("Conversion is successful!"));
    EXPECT_EQ(desktop.revealed, QStringList{path});
    EXPECT_EQ(delegate.calls,
              (QStringList{QStringLiteral("report"), QStringLiteral("session ended"), QStringLiteral("finished")}));
    EXPECT_FALSE(window.exportPipeline().progressWindow().isVisible());
}

}  // namespace
