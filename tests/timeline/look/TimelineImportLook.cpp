// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of files being added to the timeline, for a person to look at (not a test): the
// timeline controller in a window over a short film, a drop of generated media files with the
// import progress sheet naming the second file, and the alert the import leaves for the file
// that failed.
//
//   timeline_import_look [FOLDER]   writes FOLDER/timeline-import-sheet.png and
//                                   timeline-import-failed.png (FOLDER defaults to
//                                   $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER timeline_import_look

#include "MediaFixtures.h"

#include "dialogs/ImportProgressWndController.h"
#include "dialogs/InfoAlertController.h"
#include "engine/EngineFactories.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineImport.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using enginetest::Media;
using enginetest::mediaFile;

namespace {

testsupport::LookCamera g_camera;

bool startProject()
{
    CommonTimeline::defaultCommonTimeline().initService();
    g_CommonUndoManager = new TQCustomUndoManager;
    CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
    CommonTimeline::defaultCommonTimeline().initNLEResourceLib();
    return CommonTimeline::defaultCommonTimeline().resource() != nullptr;
}

// Copies `media` under `name` into `folder`, so that the sheet names different files.
QString copyOf(Media media, const QString& folder, const QString& name)
{
    QString path = folder + QLatin1Char('/') + name;
    QFile::copy(mediaFile(media), path);
    return path;
}

void waitForImport(TimelineViewController& controller)
{
    for (int waited = 0; controller.importer().isImporting() && waited < 60'000; waited += 50)
        QTest::qWait(50);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/timeline-import-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    if (!SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()) || !startProject()) {
        std::fprintf(stderr, "the skins or the resource library did not load\n");
        return 1;
    }
    const QString videos = home.filePath(QStringLiteral("Videos"));
    QDir().mkpath(videos);
    const QStringList film = {copyOf(Media::Movie, videos, QStringLiteral("Beach walk.mp4")),
                              copyOf(Media::Picture, videos, QStringLiteral("Lighthouse.png")),
                              copyOf(Media::Movie, videos, QStringLiteral("Harbour at dusk.mp4"))};
    QStringList dropped = {copyOf(Media::Movie, videos, QStringLiteral("Sunset over the bay.mp4")),
                           copyOf(Media::Tone, videos, QStringLiteral("Seagulls.wav")),
                           videos + QStringLiteral("/Interview (damaged).mp4")};
    QFile damaged(dropped.last());
    if (!damaged.open(QIODevice::WriteOnly) || damaged.write(QByteArray(4096, 'x')) != 4096)
        return 1;
    damaged.close();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Untitled project"));
    window.setGeometry(80, 60, 1200, 420);
    auto* controller = new TimelineViewController(&window);
    controller->setGeometry(window.rect());
    controller->setTimelineScaleValue(700);
    window.show();
    controller->addFiles(film, {TrackType::Video, 0}, -1);
    waitForImport(*controller);

    // The sheet is photographed when it names the second of the dropped files: at once, for
    // the import goes on meanwhile (the observer is added after the sheet's own, which the
    // start made).
    const QVariant sender = platform::notificationObject(controller);
    QObject context;
    platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
    centre.addObserver(
        ImportFileDidStartNotification, sender,
        [&](const platform::Notification&) {
            notice::ImportingFile.observe(
                sender,
                [&](const ImportProgress& progress) {
                    if (progress.index != 1)
                        return;
                    window.repaint();
                    controller->importer().progressSheet()->repaint();
                    g_camera.photograph(QStringLiteral("timeline-import-sheet"), 0);
                },
                &context);
        },
        &context);
    controller->addFiles(dropped, {TrackType::PIP, 0}, 180);
    waitForImport(*controller);
    g_camera.photograph(QStringLiteral("timeline-import-failed"));
    InfoAlertController::sharedAlertController()->btnFirst()->click();
    delete controller;
    delete g_CommonUndoManager;
    return g_camera.exitCode();
}
