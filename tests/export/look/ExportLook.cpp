// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the export's progress window and its end-of-export dialogs, for a person to
// look at (not a test): the progress window over a stand-in main window during a real export
// of a 2 s timeline (paused, so the picture holds still), the success alert that ends it, the
// task-list alert with a failed task and its support link, the sharing window, the
// shutdown countdown alert (cancelled; the power service is a fake that only logs), and the
// alerts of an export whose media files have gone (one, then several).
//
//   export_look [FOLDER]    writes FOLDER/progress-window.png, result-success.png,
//                           result-failed.png, sharing-window.png, countdown.png,
//                           media-file-missing.png and media-files-missing.png (FOLDER
//                           defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER export_look

#include "ExportFakes.h"
#include "PhotographingRunner.h"
#include "RenderFixtures.h"

#include "dialogs/IMHostInfo.h"
#include "dialogs/InfoAlertController.h"
#include "engine/render/StreamSource.h"
#include "export/ExportKeys.h"
#include "export/ExportMediaFiles.h"
#include "export/ExportPipeline.h"
#include "export/ExportPipelineHost.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportSharingWindow.h"
#include "export/ExportSizePage.h"
#include "export/ExportTaskRules.h"
#include "export/ShutDownCountDown.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "support/LookCamera.h"
#include "support/MainWindowStandIn.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

testsupport::LookCamera g_camera;

class LookPage : public ExportSizePage {
public:
    MediaParameter getEncodeParam() const override
    {
        return {"MP4 "_fcc, {"H264"_fcc, 640, 360, 25.0, 2'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    }
    QString getOutputFullPath() const override { return outputPath; }
    double estimatedSize() const override { return 1.0; }
    void setEstimatedSize(double) override {}
    ExportRequest::DVD getDVDParam() const override { return {}; }
    QString outputPath;
};

class LookHost : public ExportPipelineHost {
public:
    ExportType exportType() const override { return ExportType::Formats; }
    ExportSizePage* exportPage() override { return &page; }
    QWidget* exportWindow() override { return nullptr; }
    LookPage page;
};

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/export-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    platform::PropertyList::write(
        QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Dravonix Video Editor")},
                    {QStringLiteral("SupportURL"), QStringLiteral("https://example.com/support")}},
        home.filePath(QStringLiteral("Info.plist")));
    platform::Bundle bundle(home.path());
    IMHostInfo::setBundle(&bundle);
    exporttest::FakePower power;
    exporttest::FakeDesktop desktop;
    exporttest::FakeSound sound;
    PhotographingRunner runner(g_camera, 300, true);
    g_dicPreferences.insert(OutputPlistFilePathKey, home.filePath(QStringLiteral("Output.plist")));
    g_dicPreferences.insert(PreOpenOutputFolderKey, true);

    QWidget* window = testsupport::showMainWindowStandIn();
    buildLookTimeline(QStringLiteral("blue"));
    LookHost host;
    host.page.outputPath = home.filePath(QStringLiteral("out/My Video.mp4"));
    ExportPipeline pipeline(host, window);

    // During the export: paused, so the picture holds still.
    pipeline.ok();
    QTest::mouseClick(pipeline.progressWindow().btnPaused(), Qt::LeftButton);
    testsupport::waitUntil([&] { return pipeline.progressWindow().progress() > 0; }, 3000);
    g_camera.photograph(QStringLiteral("progress-window"));
    runner.names = {QStringLiteral("result-success")};
    QTest::mouseClick(pipeline.progressWindow().btnPaused(), Qt::LeftButton);
    testsupport::waitUntil([&] { return pipeline.isExportFinished(); }, 60'000);

    ExportProgressWndController& progress = pipeline.progressWindow();
    progress.initUI();
    progress.addTask(QStringLiteral("Creating DVD Folder is "), true);
    progress.addTask(QStringLiteral("Creating ISO is "), false);
    runner.names = {QStringLiteral("result-failed")};
    progress.allTaskDidFinished();

    progress.initUI();
    progress.setYoutubeFinishedDic({{WatchURLKey, QStringLiteral("https://video.example/watch?v=Xy12")},
                                    {WatchURLTitleKey, QStringLiteral("https://video.example/watch?v=Xy12")},
                                    {SuccessTitleInfoKey, QStringLiteral("Your video has been uploaded.")}});
    progress.setBYoutobeUpload(true);
    runner.names = {QStringLiteral("sharing-window")};
    progress.allTaskDidFinished();

    progress.initUI();
    progress.popFinishedActionName()->setCurrentIndex(ExportProgressWndController::ShutDown);
    runner.names = {QStringLiteral("countdown")};
    progress.allTaskDidFinished();

    const QString folder = QStringLiteral("/home/someone/Videos/Holidays 2026/From the camera");
    for (const auto& [name, count] : {std::pair{"media-file-missing", 1}, std::pair{"media-files-missing", 7}}) {
        QStringList missing;
        for (int file = 1; file <= count; ++file)
            missing.append(folder + QStringLiteral("/Beach walk at sunset, part %1.mp4").arg(file));
        progress.initUI();
        progress.popFinishedActionName()->setCurrentIndex(ExportProgressWndController::DoNothing);
        progress.setInformationAlert(ExportMediaFiles::missingAlert(missing));
        runner.names = {QString::fromLatin1(name)};
        progress.allTaskDidFinished();
    }

    delete window;
    return power.powerOffs == 0 ? g_camera.exitCode() : 1;
}
