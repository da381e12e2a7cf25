// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the preview pane at work, for a person to look at (not a test): a generated clip
// on a timeline paused, then playing, a sound-only stream with its cover, and full screen with
// the control bar (paused).
//
//   preview_pane_look [FOLDER]    writes FOLDER/preview-pane-paused.png, -playing.png,
//                                 -sound.png and -fullscreen.png (FOLDER defaults to
//                                 $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER preview_pane_look

#include "LookTimeline.h"

#include "model/core/GlobalKeys.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerViewController.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A moving test picture with a tone, 6 s.
QVariantMap streams(IMediaStream* video, IMediaStream* audio)
{
    QVariantMap map{{kStreamTypeKey, 1}};
    if (video)
        map.insert(kVideoStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(video)));
    map.insert(kAudioStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(audio)));
    return map;
}

void load(PlayerViewController& pane, const QVariantMap& resource, double seek, bool play)
{
    bool loaded = false;
    const auto connection = QObject::connect(&pane, &PlayerViewController::resourceLoaded, [&] { loaded = true; });
    pane.setPlayerResource(resource, {.begin = 0, .length = -1, .seek = seek, .autoPlay = play});
    testsupport::waitUntil([&] { return loaded; });
    QObject::disconnect(connection);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/preview-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    LookTimeline timeline;

    PlayerViewController pane;
    pane.setWindowTitle(QStringLiteral("Preview"));
    pane.resize(720, 460);
    pane.move(80, 60);
    pane.show();

    load(pane, streams(timeline.video(), timeline.audio()), 2.0, false);
    QTest::qWait(1000);
    testsupport::LookCamera camera;
    camera.photograph(QStringLiteral("preview-pane-paused"), 300);

    pane.play(nullptr);
    QTest::qWait(1500);
    camera.photograph(QStringLiteral("preview-pane-playing"), 300);

    load(pane, streams(nullptr, timeline.audio()), 1.0, false);
    camera.photograph(QStringLiteral("preview-pane-sound"), 300);

    // Paused: a loaded machine may not keep up with playing at the screen's size.
    load(pane, streams(timeline.video(), timeline.audio()), 3.0, false);
    pane.fullscreen(nullptr);
    QTest::qWait(2000);
    camera.photograph(QStringLiteral("preview-pane-fullscreen"), 300);
    pane.exitscreen(nullptr);
    return camera.exitCode();
}
