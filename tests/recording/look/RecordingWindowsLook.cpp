// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the voice-over window (idle, counting down, recording) and the camera window
// (idle with its live picture, recording) on generated devices, of both windows with no
// device at all, and of the voice-over window saying why a microphone cannot be opened, for a
// person to look at (not a test).
//
//   recording_look [FOLDER]    writes FOLDER/voice-over-idle.png, voice-over-counting.png,
//                              voice-over-recording.png, camera-idle.png, camera-recording.png,
//                              voice-over-no-device.png, camera-no-device.png and
//                              voice-over-unopenable.png (FOLDER defaults to $SCREENSHOT_DIR,
//                              else the current folder)
//
// Run it on a display: scripts/recording-look.sh FOLDER

#include "dialogs/InfoAlertController.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "recording/AudioRecordWindowController.h"
#include "recording/CaptureView.h"
#include "recording/ManualDeviceProvider.h"
#include "recording/RecordVideoWindowController.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

using recording::CaptureDevice;
using recording::CaptureMediaType;

QString g_folder;
bool g_written = true;

// The window, and the alert over it when one shows.
void photograph(QWidget& window, const QString& name)
{
    QTest::qWait(300);
    QRect frame = window.frameGeometry();
    if (const InfoAlertController* alert = InfoAlertController::sharedAlertController(); alert->isVisible())
        frame = frame.united(alert->frameGeometry());
    const QString file = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    const QPixmap picture =
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    g_written = picture.save(file) && g_written;
    std::printf("%s\n", qPrintable(file));
}

bool waitForTime(recording::RecordingWindow& window, const QString& time)
{
    return testsupport::waitUntil([&] { return window.timeField()->text() == time; }, 15000);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/recording-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("SCREENSHOT_DIR", ".");
    QDir().mkpath(g_folder);
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    InitGlobalData();

    recording::ManualDeviceProvider devices(
        {CaptureDevice::lavfi(CaptureMediaType::Video, QStringLiteral("testsrc2=size=640x360:rate=25,realtime"),
                              QStringLiteral("Built-in Camera")),
         CaptureDevice::lavfi(CaptureMediaType::Sound, QStringLiteral("sine=frequency=440:sample_rate=48000,arealtime"),
                              QStringLiteral("Built-in Microphone"))});

    {
        recording::AudioRecordWindowController voiceOver(&devices);
        voiceOver.move(100, 100);
        voiceOver.show();
        photograph(voiceOver, QStringLiteral("voice-over-idle"));
        QTest::mouseClick(voiceOver.recordButton(), Qt::LeftButton);
        QTest::qWait(1200);
        photograph(voiceOver, QStringLiteral("voice-over-counting"));
        waitForTime(voiceOver, QStringLiteral("00:00:02"));
        photograph(voiceOver, QStringLiteral("voice-over-recording"));
        QTest::mouseClick(voiceOver.okButton(), Qt::LeftButton);
    }
    {
        recording::RecordVideoWindowController camera(&devices);
        camera.move(100, 100);
        camera.show();
        testsupport::waitUntil([&] { return camera.captureView()->picturesShown() > 5; });
        photograph(camera, QStringLiteral("camera-idle"));
        QTest::mouseClick(camera.recordButton(), Qt::LeftButton);
        waitForTime(camera, QStringLiteral("00:00:02"));
        photograph(camera, QStringLiteral("camera-recording"));
        QTest::mouseClick(camera.okButton(), Qt::LeftButton);
    }
    // Nothing plugged in: the menus say so and Record is off.
    recording::ManualDeviceProvider none;
    {
        recording::AudioRecordWindowController voiceOver(&none);
        voiceOver.move(100, 100);
        voiceOver.show();
        photograph(voiceOver, QStringLiteral("voice-over-no-device"));
    }
    {
        recording::RecordVideoWindowController camera(&none);
        camera.move(100, 100);
        camera.show();
        QTest::qWait(1000);  // the picture stays without a camera
        photograph(camera, QStringLiteral("camera-no-device"));
    }
    // A microphone that cannot be opened: Record counts down, then says why.
    recording::ManualDeviceProvider unopenable({CaptureDevice::lavfi(
        CaptureMediaType::Sound, QStringLiteral("no_such_source"), QStringLiteral("USB Microphone"))});
    {
        recording::AudioRecordWindowController voiceOver(&unopenable);
        voiceOver.move(100, 100);
        voiceOver.show();
        QTest::mouseClick(voiceOver.recordButton(), Qt::LeftButton);
        InfoAlertController* alert = InfoAlertController::sharedAlertController();
        testsupport::waitUntil([&] { return alert->isVisible(); }, 10000);
        photograph(voiceOver, QStringLiteral("voice-over-unopenable"));
        alert->done(0);
    }
    ReleaseGlobalData();
    return g_written ? 0 : 1;
}
