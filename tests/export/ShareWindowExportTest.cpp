// SPDX-License-Identifier: GPL-3.0-or-later
// The Share window's start button runs a real export of the project's 2 s timeline to the
// Formats page's file: the delegate is asked for the timeline's usage report as the conversion
// starts, the window hides and ends its modal session, the file is made, listed and shown in
// its folder, the success alert comes, and the delegate hears of the end once. A media file
// the timeline uses that has gone, before the start or during the conversion, fails the export
// with the file's name, leaves no output and keeps the project as it was.

#include "ExportFakes.h"
#include "RenderFixtures.h"
#include "TimelineExportFixture.h"

#include "engine/interfaces/IClip.h"
#include "engine/library/ResourceText.h"
#include "export/ConversionNotices.h"
#include "export/ConvertedFilesList.h"
#include "export/ExportDelegate.h"
#include "export/ExportPipeline.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "export/MediaConverterControl.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QDir>
#include <QFile>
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
        // The test's own output folder and list, so that no other test's export is seen.
        g_dicPreferences.insert(AppleFormatOutputFolderKey, folder(QStringLiteral("out")));
        g_dicPreferences.insert(OutputPlistFilePathKey, _folder + QStringLiteral("/Output.plist"));
    }

    // The files of the main track's clips and the timeline's length.
    static QStringList project()
    {
        const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
        QStringList files;
        for (const auto& clip : timeline.allClipByTrackType({TrackType::Video, 0})) {
            ComPtr<INLEResource> resource;
            clip->clipPointerValue()->GetResource(resource.put());
            files.append(engine::resourceText(resource.get(), &INLEResource::GetFilePath));
        }
        return files << QString::number(timeline.timelineLength());
    }
    // The Share window on screen, answering our delegate.
    void show(ExportWndController& window)
    {
        window.setExportDelegate(&delegate);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The one alert shown names the fixture's media file, with its path below.
    void expectMissingMediaAlert() const
    {
        ASSERT_EQ(runner.shown.size(), 1);
        EXPECT_EQ(runner.shown.front().message, QStringLiteral("The media file “red.mkv” cannot be found."));
        EXPECT_EQ(runner.shown.front().informative, mediaPath);
    }
    QStringList listed() const
    {
        return ConvertedFilesList(g_dicPreferences.value(OutputPlistFilePathKey).toString()).read();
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
    ASSERT_NO_FATAL_FAILURE(show(window));
    const QString path = window.formatPage()->getOutputFullPath();
    ASSERT_FALSE(QFileInfo::exists(path));

    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isExportFinished());
    EXPECT_TRUE(window.exportPipeline().progressWindow().isVisible());
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("report"), QStringLiteral("session ended")}));

    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000));
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_EQ(ConvertedFilesList(g_dicPreferences.value(OutputPlistFilePathKey).toString()).read(), QStringList{path});
    ASSERT_EQ(runner.shown.size(), 1);
    EXPECT_EQ(runner.shown.front().message, QStringLiteral("Conversion is successful!"));
    EXPECT_EQ(desktop.revealed, QStringList{path});
    EXPECT_EQ(delegate.calls,
              (QStringList{QStringLiteral("report"), QStringLiteral("session ended"), QStringLiteral("finished")}));
    EXPECT_FALSE(window.exportPipeline().progressWindow().isVisible());
}

TEST_F(ShareWindowExport, MediaFileGoneBeforeTheStartStopsItWithTheFilesName)
{
    ExportWndController window;
    ASSERT_NO_FATAL_FAILURE(show(window));
    const QString path = window.formatPage()->getOutputFullPath();
    const QStringList before = project();
    ASSERT_TRUE(QFile::remove(mediaPath));

    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    expectMissingMediaAlert();
    EXPECT_EQ(runner.shown.front().buttons, QStringList{QStringLiteral("OK")});
    // Nothing started: the window stays for another try, and nothing was made or listed.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isExportFinished());
    EXPECT_FALSE(window.exportPipeline().progressWindow().isVisible());
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(project(), before);

    // The file back in its place, the export runs.
    ASSERT_TRUE(QFile::copy(rendertest::mediaFile(QStringLiteral("red"), 440, 2000), mediaPath));
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000));
    EXPECT_EQ(runner.shown.last().message, QStringLiteral("Conversion is successful!"));
    EXPECT_EQ(listed(), QStringList{path});
}

TEST_F(ShareWindowExport, MediaFileGoneDuringTheConversionStopsItWithTheFilesName)
{
    ExportWndController window;
    ASSERT_NO_FATAL_FAILURE(show(window));
    const QString path = window.formatPage()->getOutputFullPath();
    const QStringList before = project();

    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    ASSERT_TRUE(window.exportPipeline().progressWindow().isVisible());
    // Gone before the converter's reports, which come through the event loop: the next one
    // (delivered here as the converter's queue would) stops the conversion at once.
    ASSERT_TRUE(QFile::remove(mediaPath));
    notice::ConvertProgress.post({}, {1, 0, {}, {}});
    EXPECT_TRUE(window.exportPipeline().isStopping());
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000));

    EXPECT_TRUE(window.exportPipeline().isExportTaskFailed());
    expectMissingMediaAlert();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(desktop.revealed.isEmpty());
    EXPECT_EQ(delegate.calls,
              (QStringList{QStringLiteral("report"), QStringLiteral("session ended"), QStringLiteral("finished")}));
    EXPECT_FALSE(window.exportPipeline().progressWindow().isVisible());
    EXPECT_EQ(project(), before);
}

}  // namespace
